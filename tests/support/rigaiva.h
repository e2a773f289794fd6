// A purchase row typed as the user types it, from its taxable box: 1.000 and code 22, which
// shows a VAT of 220,00, then the code box entered again and its code selected for typing over.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

inline void rigaventidue(QLineEdit* imponibile, QLineEdit* codiva, const QLineEdit* iva) {
    QTest::keyClicks(imponibile, QStringLiteral("1.000"));
    QTest::keyClick(imponibile, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), codiva);
    QTest::keyClicks(codiva, QStringLiteral("22"));
    QTest::keyClick(codiva, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(iva->text(), "220,00");
    codiva->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    codiva->selectAll();
}

} // namespace testsupport
