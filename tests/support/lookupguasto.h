// A box that looks up what it names, left while the reads of the data folder fail in turn.
#pragma once

#include "common/messaggio.h"
#include "engine/faultvfs.h"
#include "support/guastomostrato.h"
#include "support/tastiera.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

// Types testo over the box b and leaves it by Tab, once with each read of cartella failing
// (faultvfs::sweepReads), each run begun by entra, which puts the focus back in the box. A run
// the box went through shows the messages trovato and, when those are none, moves the focus
// on; one that did not must tell the disk's error, never a fact about the data, and with
// fuocoresta must keep the focus in the box. Some reads must fail, and some runs go through.
inline void lasciaconletture(const std::string& cartella, QWidget* b, const QString& testo,
                             const std::function<void()>& entra, const QStringList& trovato = {},
                             bool fuocoresta = false) {
    const auto torna = [&] {
        entra();
        messaggiotest::prendi();
    };
    torna();
    QStringList mostrati;
    int trovati = 0;
    const int punti = faultvfs::sweepReads(
        cartella,
        [&] {
            Tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
            Tastiera::tasto(Qt::Key_Backspace);
            Tastiera::scrivi(testo);
            Tastiera::tasto(Qt::Key_Tab);
            mostrati = messaggiotest::prendi();
            return mostrati == trovato && (!trovato.isEmpty() || Tastiera::fuoco() != b);
        },
        [&](bool fatto) {
            if (fatto) {
                ++trovati;
            } else {
                mostratidopoguasto(mostrati, false);
                if (fuocoresta) {
                    EXPECT_EQ(Tastiera::fuoco(), b) << Tastiera::nomefuoco().toStdString();
                }
            }
            torna();
        });
    EXPECT_GT(punti, 0);
    EXPECT_GT(trovati, 0);
}

} // namespace testsupport
