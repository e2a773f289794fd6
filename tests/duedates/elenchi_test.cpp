/*
 * Checks the lists of open and changeable due dates, first as plain data and then through the two
 * windows that show them. A small fixed set of client and supplier records is written before each
 * test, and the expected lines are rebuilt column by column. The window tests type a start date,
 * leave the box so that the list is filled, then act on a chosen row and compare both the messages
 * and the stored records. Some change the table behind an open window, so that its list is out of
 * date when the button is pressed.
 */
#include "cartellascadenze.h"
#include "duedates/VARSCA.h"
#include "duedates/VISSCA.h"
#include "support/lettureguaste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace {

using testsupport::scadenzacliente;
using testsupport::scadenzafornitore;

QStringList testi(const Elenco& e) {
    QStringList righe;
    for (const RigaElenco& r : e.righe)
        righe.append(r.testo);
    return righe;
}

// Gives the same type as testi(), so the lines on screen can be compared with the same expected
// texts as the plain lists.
QStringList righe(const QListWidget* lista) {
    QStringList testi;
    for (int i = 0; i < lista->count(); ++i)
        testi.append(lista->item(i)->text());
    return testi;
}

// The records sit around 15/03/2026, the start date used most: one client date falls the day
// before, two on the day itself and two later. Key 00000003 and supplier key 00000002 are already
// paid, and client 00999 has no account. Changing a date, a kind or a payment here shifts the line
// counts in the tests below.
class Elenchi : public CartellaScadenze {
protected:
    void SetUp() override {
        CartellaScadenze::SetUp();
        sd("00000001", scadenzacliente("00012", "20260110", "00101", 1234.5, "20260315", "", "rd"));
        sd("00000002", scadenzacliente("7", "20260111", "00102", 100, "20260314", "", "rd"));
        sd("00000003", scadenzacliente("8", "20260112", "00101", 50, "20260315", "20260320", "rd"));
        sd("00000004", scadenzacliente("9", "20260113", "00102", 200, "20260401", "", "rb"));
        sd("00000005", scadenzacliente("10", "20260114", "00999", 10, "20260402", "", "rd"));
        sf("00000001", scadenzafornitore("A/0001", "20260201", "00201", 300, "20260316", "", "rb"));
        sf("00000002",
           scadenzafornitore("A/0002", "20260202", "00201", 30, "20260317", "20260318", "rd"));
    }
    // Builds the 83 characters both lists share: number 16, blank, date 10, blank, name 30, amount
    // 14, blank, due date 10. "1.234,50" thus gets six blanks in front. Padding comes before the
    // doubling, so a name with "&" makes the line one character longer.
    static QString base(const char* numero, const char* data, const QString& nome,
                        const char* importo, const char* scadenza) {
        // The positions are those of the text before its "&" are doubled.
        QString riga = QString(numero).leftJustified(16) + " " + data + " " +
                       nome.leftJustified(30) + QString(importo).rightJustified(14) + " " +
                       scadenza;
        return riga.replace("&", "&&");
    }
    // ASSERT_TRUE leaves only this helper; its value is the wait, since the focus changes that
    // follow need an active window.
    static void attiva(QWidget& f) {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
};

TEST_F(Elenchi, OpenDueDatesByKindFromTheStartDate) {
    // Of the four "rd" client records, one is due on 14/03 and one is paid, so two remain. The
    // number "00012" is shown as "12", and the party without an account keeps its line with a
    // blank name.
    const QStringList rd = testi(elencoaperte(ElencoAperte::RimesseDirette, "20260315"));
    EXPECT_EQ(rd, (QStringList{base("12", "10/01/2026", "Rossi & Figli", "1.234,50", "15/03/2026"),
                               base("10", "14/01/2026", "", "10,00", "02/04/2026")}));
    EXPECT_EQ(rd[0].size(), 83 + 1); // the doubled "&"
    EXPECT_EQ(testi(elencoaperte(ElencoAperte::RicevuteBancarie, "20260315")),
              QStringList{base("9", "13/01/2026", "Bianchi srl", "200,00", "01/04/2026")});
    // Suppliers are listed whatever their kind, which is why the kind is added at the end of the
    // line.
    EXPECT_EQ(
        testi(elencoaperte(ElencoAperte::Fornitori, "20260301")),
        QStringList{base("A/0001", "01/02/2026", "Verdi spa", "300,00", "16/03/2026") + " rb"});
}

TEST_F(Elenchi, ChangeListShowsPaidOnesWithTheirDateAndKey) {
    const Elenco e = elencovariazione(TipoScadenza::Clienti, "20260315");
    ASSERT_EQ(e.righe.size(), 4u);
    // An unpaid line keeps ten blanks where the payment date would stand, so the key stays in the
    // same column as on paid lines.
    EXPECT_EQ(e.righe[0].testo,
              base("12", "10/01/2026", "Rossi & Figli", "1.234,50", "15/03/2026") + " " +
                  QString(10, ' ') + QString(9, ' ') + "00000001");
    EXPECT_EQ(e.righe[1].testo, base("8", "12/01/2026", "Rossi & Figli", "50,00", "15/03/2026") +
                                    " 20/03/2026" + QString(9, ' ') + "00000003");
    EXPECT_EQ(e.righe[1].pagamento, "20260320");
    EXPECT_EQ(e.righe[1].importo, "50,00");
    EXPECT_EQ(e.righe[1].scadenza, "15/03/2026");
    EXPECT_FALSE(e.troncato);
    const Elenco f = elencovariazione(TipoScadenza::Fornitori, "20260101");
    ASSERT_EQ(f.righe.size(), 2u);
    EXPECT_TRUE(f.righe[1].testo.endsWith(" 18/03/2026" + QString(7, ' ') + "00000002"));
    // 83 shared characters, a blank, the payment date of 10, 7 blanks and the key of 8 make 109.
    // Client lines have 9 blanks there instead of 7.
    EXPECT_EQ(f.righe[1].testo.size(), 109);
}

// Each read of a list failing in turn (the due dates, the parties' names): the lines of the
// sound run, or the disk's error told once and no line, never a line with its name left blank.
TEST_F(Elenchi, AListFromAReadThatFailedIsToldAndHasNoLine) {
    const struct {
        const char* nome;
        std::function<Elenco()> leggi;
    } casi[] = {
        {"aperte", [] { return elencoaperte(ElencoAperte::RimesseDirette, "20260101"); }},
        {"variazione", [] { return elencovariazione(TipoScadenza::Clienti, "20260101"); }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // More than one line is needed so that a failure can also strike after some lines have
        // been gathered. From 01/01/2026 the open list has three and the change list five.
        ASSERT_GT(testi(caso.leggi()).size(), 1);
        testsupport::rapportoconletture(folder(), [&]() -> std::optional<QStringList> {
            const Elenco e = caso.leggi();
            // A failed run must already have dropped its lines; it answers nullopt, while any
            // other run hands its lines over for comparison.
            if (!e.fallita) return testi(e);
            EXPECT_TRUE(e.righe.empty());
            return std::nullopt;
        });
    }
}

TEST_F(Elenchi, ACutListSaysSoInTheStatusLine) {
    // The first 501 records are "rd" and the other 599 "rb", all due on 01/05/2026.
    moltesd(1100, [](int i) {
        return scadenzacliente("1", "20260101", "00102", 1, "20260501", "", i < 501 ? "rd" : "rb");
    });
    // The first found on the start date and 500 more: 501 "rd" due dates fill the list.
    Elenco e = elencoaperte(ElencoAperte::RimesseDirette, "20260501");
    EXPECT_EQ(e.righe.size(), 501u);
    EXPECT_FALSE(e.troncato);
    // From 15/03 the fixture's two open "rd" dates come on top of the 501, so 503 match and the
    // list is cut.
    e = elencoaperte(ElencoAperte::RimesseDirette, "20260315");
    EXPECT_EQ(e.righe.size(), 501u);
    EXPECT_TRUE(e.troncato);
    // The change list takes both kinds and paid dates too: 5 from the fixture and 1100 more make
    // 1105, cut at 1001.
    e = elencovariazione(TipoScadenza::Clienti, "20260314");
    EXPECT_EQ(e.righe.size(), 1001u);
    EXPECT_TRUE(e.troncato);

    VISSCA f;
    attiva(f);
    f.text1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.text1->displayText(), mascheradata);
    f.text1->setText("15/03/2026");
    f.Option2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.List1->count(), 501);
    EXPECT_EQ(stato, avvisoelencotroncato(501));
    // A whole list clears the notice.
    scrividata(f.text1, "01/05/2026", f.Option2);
    EXPECT_EQ(f.List1->count(), 501);
    EXPECT_EQ(stato, "");
}

TEST_F(Elenchi, ListWindowStartsTodayWhenTheDateIsLeftEmpty) {
    sd("00000006", scadenzacliente("11", "20260101", "00101", 5, "20261216", "", "rd"));
    sd("00000007", scadenzacliente("12", "20260101", "00101", 5, "20261215", "", "rd"));
    VISSCA f;
    attiva(f);
    f.text1->setFocus(Qt::TabFocusReason);
    // Moving the focus does not select the button, so the list filled here is still the clients'
    // one; the click further down switches to suppliers.
    f.Option3->setFocus(Qt::TabFocusReason);
    // The empty box is filled with the current date, which this test expects to be 16/12/2026. The
    // record due on 15/12 is therefore left out.
    EXPECT_EQ(f.text1->text(), "16/12/2026");
    EXPECT_EQ(righe(f.List1),
              QStringList{base("11", "01/01/2026", "Rossi & Figli", "5,00", "16/12/2026")});
    // Switching kind changes the heading, empties the list and resets the date, so lines of one
    // kind never stand under the other's heading.
    f.Option3->click();
    EXPECT_EQ(f.Label2->text(), "N. fatt.         Data fatt. Fornitore                           "
                                "Importo  Scadenza  ");
    EXPECT_EQ(f.List1->count(), 0);
    EXPECT_EQ(f.text1->text(), "//");
}

TEST_F(Elenchi, ChangeKeepsEveryOtherFieldAndRebuildsTheList) {
    RecSd pagata = scadenzacliente("8", "20260112", "00101", 50, "20260315", "20260320", "rd");
    // These three fields have no box in the window. Filling them shows whether a change writes
    // back the whole stored record or only what the window knows.
    pagata.scd_movimento = "00000077";
    pagata.scd_registrazione = "00000012";
    pagata.scd_riportatada = "x";
    aprisd();
    ASSERT_EQ(scrivirecord(hsd, QStringLiteral("00000003"), pagata, vmx::PutReplace), 0);
    chiudisd();

    VARSCA f;
    attiva(f);
    scrividata(f.text1, "15/03/2026", f.Option1);
    ASSERT_EQ(f.List1->count(), 4);
    f.List1->setCurrentRow(1);
    EXPECT_EQ(f.text2->text(), "50,00");
    EXPECT_EQ(f.text3->text(), "15/03/2026");
    f.text2->setText("75,5");
    f.text3->setText("10/03/2026"); // before the start: the rebuilt list no longer shows it
    f.command1->click();
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
    RecSd atteso = pagata;
    atteso.scd_importo = 75.5;
    atteso.scd_scadenza = "20260310";
    // This field joins client and due date, "00101" and "20260310", so it has to follow when the
    // date changes.
    atteso.scd_cliente_scadenza = "0010120260310";
    EXPECT_EQ(tuttesd().at("00000003"), atteso);
    EXPECT_EQ(f.List1->count(), 3);
    EXPECT_EQ(f.text2->text(), "");
}

TEST_F(Elenchi, ChangeRefusesWhatAnotherStationChanged) {
    VARSCA f;
    attiva(f);
    scrividata(f.text1, "15/03/2026", f.Option1);
    ASSERT_EQ(f.List1->count(), 4);

    // Paid meanwhile: not changed, the list read again.
    f.List1->setCurrentRow(0);
    // The list was read while this payment was still empty. The stored record now has one, so the
    // change must be refused and the new line must show it.
    RecSd pagata = tuttesd().at("00000001");
    pagata.scd_data_pag = "20260316";
    aprisd();
    ASSERT_EQ(scrivirecord(hsd, QStringLiteral("00000001"), pagata, vmx::PutReplace), 0);
    chiudisd();
    f.text2->setText("1");
    f.command1->click();
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{messaggiovariazione(EsitoVariazione::PagamentoCambiato)});
    EXPECT_EQ(tuttesd().at("00000001"), pagata);
    EXPECT_TRUE(f.List1->item(0)->text().contains("16/03/2026"));

    // Deleted meanwhile.
    f.List1->setCurrentRow(3);
    aprisd();
    ASSERT_EQ(cancellarecord(hsd, QStringLiteral("00000005")), 0);
    chiudisd();
    f.command1->click();
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{messaggiovariazione(EsitoVariazione::NonTrovata)});
    EXPECT_EQ(tuttesd().count("00000005"), 0u);
    EXPECT_EQ(f.List1->count(), 3);

    // The window's own checks.
    f.List1->setCurrentRow(0);
    f.text2->setText("0");
    f.command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non è stato inserito l'importo"});
    // A negative amount passes the check that refuses zero, so the message that follows is about
    // the date alone.
    f.text2->setText("-3");
    f.text3->setText("__/__/____");
    f.command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non è stata inserita la data"});
    EXPECT_EQ(tuttesd().at("00000001"), pagata);
}

TEST_F(Elenchi, DeletionAsksFirst) {
    VARSCA f;
    attiva(f);
    f.Option3->click();
    scrividata(f.text1, "01/01/2026", f.Option1);
    ASSERT_EQ(f.List1->count(), 2);
    f.Command2->click(); // nothing chosen: only a beep
    EXPECT_TRUE(messaggiotest::testi().isEmpty());

    f.List1->setCurrentRow(0);
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    messaggiotest::accoda(RispostaNo);
    f.Command2->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Confermare l'operazione?"});
    EXPECT_EQ(messaggiotest::mostrati().size(), 0u);
    // After a No both supplier records must still be stored; the paid one counts here too.
    EXPECT_EQ(tuttesf().size(), 2u);

    messaggiotest::accoda(RispostaSi);
    f.Command2->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Confermare l'operazione?"});
    EXPECT_EQ(tuttesf().count("00000001"), 0u);
    EXPECT_EQ(righe(f.List1).size(), 1);
    EXPECT_TRUE(f.List1->item(0)->text().endsWith("00000002"));
    EXPECT_EQ(f.text2->text(), "");

    // Gone meanwhile: the deletion says it was not done, the line stays.
    f.List1->setCurrentRow(0);
    aprisf();
    ASSERT_EQ(cancellarecord(hsf, QStringLiteral("00000002")), 0);
    chiudisf();
    messaggiotest::accoda(RispostaSi);
    f.Command2->click();
    EXPECT_EQ(messaggiotest::prendi(),
              (QStringList{"Confermare l'operazione?", "L'operazione non è stata effettuata"}));
    // Unlike a refused change, a failed deletion does not read the list again, so the line remains
    // though its record is gone.
    EXPECT_EQ(f.List1->count(), 1);
}

} // namespace
