// The collection window driven by the keys alone: the due date chosen with the arrows or Space
// fills the window as a click does, and "Registra" with none chosen says what is missing.
#include "cashbook/REGPF.h"
#include "cassa.h"
#include "support/tastiera.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class RegpfTastiera : public cassatest::Cassa {
protected:
    // Tab on to "Registra" and press it with Space.
    static void registra(REGPF& w) {
        for (int i = 0; i < 20 && Tastiera::fuoco() != w.command1; ++i)
            Tastiera::tasto(Qt::Key_Tab);
        ASSERT_EQ(Tastiera::fuoco(), w.command1);
        Tastiera::tasto(Qt::Key_Space);
    }
};

TEST_F(RegpfTastiera, ADueDateChosenByKeysFillsTheWindowAndRegisters) {
    cassatest::Fattura f;
    f.registrazione = "00000005";
    f.numero = "00012";
    f.data = "10/03/2026";
    f.cliente = "90010";
    f.compensi = 1000;
    f.totale = 1220;
    registravendita(f, {{1000, 220}});
    f.registrazione = "00000006";
    f.numero = "00013";
    f.totale = 610;
    registravendita(f, {{500, 110}});
    scadenza("00000001", "00012", "90010", 1220, "20260410", "00000005");
    scadenza("00000002", "00013", "90010", 610, "20260510", "00000006");

    REGPF w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.text1->setFocus();
    Tastiera::scrivi("Rossi & Figli");
    // "Registra" before any due date is chosen: told, nothing written.
    Tastiera::tasto(Qt::Key_Tab);
    ASSERT_EQ(w.List1->count(), 2);
    ASSERT_EQ(Tastiera::fuoco(), w.List1);
    EXPECT_EQ(w.text4->text(), "0,00");
    registra(w);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Nessuna scadenza selezionata: scegliere dall'elenco la scadenza da "
                          "registrare."});
    EXPECT_TRUE(voci().empty());
    ASSERT_EQ(Tastiera::fuoco(), w.List1);

    // The first arrow chooses the first line, the next ones move on.
    Tastiera::tasto(Qt::Key_Down);
    ASSERT_TRUE(w.List1->currentItem());
    EXPECT_TRUE(w.List1->currentItem()->isSelected());
    EXPECT_EQ(w.List1->currentRow(), 0);
    EXPECT_EQ(w.text4->text(), "1.220,00");
    Tastiera::tasto(Qt::Key_Down);
    EXPECT_EQ(w.text4->text(), "610,00");
    Tastiera::tasto(Qt::Key_Up);
    EXPECT_EQ(w.text4->text(), "1.220,00");
    Tastiera::tasto(Qt::Key_End);
    Tastiera::tasto(Qt::Key_Home);
    EXPECT_EQ(w.List1->currentRow(), 0);
    EXPECT_EQ(w.text4->text(), "1.220,00");
    EXPECT_EQ(w.text5->text(), "Incasso fattura 12 10/03/2026");
    // Space on the current line chooses it again after the boxes were cleared.
    w.List1->clearSelection();
    w.text4->clear();
    Tastiera::tasto(Qt::Key_Space);
    EXPECT_EQ(w.text4->text(), "1.220,00");

    registra(w);
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    const auto registro = voci();
    ASSERT_EQ(registro.size(), 1u);
    EXPECT_DOUBLE_EQ(registro.begin()->second.importo_pagato, 1220);
    EXPECT_EQ(scadenze()["00000001"].scd_movimento, "00000001");
    EXPECT_TRUE(scadenze()["00000002"].scd_movimento.isEmpty());
    EXPECT_EQ(w.text4->text(), "0,00");

    // The one due date left is chosen by the first arrow, Up or Down, as by Space.
    for (const Qt::Key primo : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Space}) {
        SCOPED_TRACE(primo);
        w.text1->setFocus();
        Tastiera::casella("text1", "Rossi & Figli");
        ASSERT_EQ(w.List1->count(), 1);
        ASSERT_EQ(Tastiera::fuoco(), w.List1);
        EXPECT_EQ(w.text4->text(), "0,00");
        Tastiera::tasto(primo);
        ASSERT_TRUE(w.List1->currentItem());
        EXPECT_TRUE(w.List1->currentItem()->isSelected());
        EXPECT_EQ(w.text4->text(), "610,00");
    }
}

} // namespace
