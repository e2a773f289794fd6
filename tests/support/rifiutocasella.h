// A save refused for what one box of the window holds, told in one message that names the box.
#pragma once

#include "common/messaggio.h"
#include "support/tastiera.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// Runs salva, which must refuse the text the box holds: one message shown, answered in detto,
// and the focus put on the box with its text kept. Callers wrap it in ASSERT_NO_FATAL_FAILURE.
inline void rifiutatasullacasella(const QLineEdit* casella, const QString& testo,
                                  const std::function<void()>& salva, QString& detto) {
    messaggiotest::pulisci();
    salva();
    if (::testing::Test::HasFatalFailure()) return;
    const QStringList detti = messaggiotest::prendi();
    ASSERT_EQ(detti.size(), 1);
    detto = detti[0];
    EXPECT_EQ(Tastiera::nomefuoco(), casella->objectName());
    EXPECT_EQ(casella->text(), testo);
}

} // namespace testsupport
