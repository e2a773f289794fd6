// Cancelling an issued document: the record, and for an invoice its whole registration with the
// collection's movement and balance effect, in one transaction after the question; the
// counters stay; a proforma loses only its record.
#include "documentiemessi.h"
#include "documents/ANNDOC.h"
#include "documents/rimozionedocumento.h"
#include "support/annosuccessivo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test issues documents through the inherited helpers, selects one in the ANNDOC window and
// presses command1, or calls registrazionedocumento and rimuovidocumento directly. It then
// compares the archives with copies taken beforehand, so a refusal must leave the records equal
// and a success must remove only what belongs to that document. The answer to a question has to be
// queued before the click, because the question is asked and closed before click() returns.
class Annullamento : public DocumentiEmessi {
protected:
    // Calls the window's search directly instead of moving the focus, so these tests work without
    // an active window; the keyboard test covers the path through Tab.
    void cerca(ANNDOC& w, const char* numero) {
        w.scelta->text3->setText(numero);
        w.cerca();
    }
};

TEST_F(Annullamento, ACollectedInvoiceGoesWithItsMovementAndItsOwnDueDates) {
    const QString chiave = fatturaemessa("12", true);
    const QString altra = fatturaemessa("13", false);
    // A due date carried over with the same client and number, of no registration here.
    aprisd();
    // The fixed key 00000900 lets the last checks recognise this row: it shares the number 00012
    // with the invoice being cancelled, so a removal that matched on client and number alone would
    // take it too.
    ASSERT_EQ(scrivirecord(hsd, "00000900",
                           testsupport::scadenzacliente("00012", "20251130", "09001", 50,
                                                        "20261231", "", "rb"),
                           vmx::PutInsert),
              0);
    chiudisd();
    const auto prima = tutti<RecIv>("iv");
    const Contatori contati = contatori();
    const int32_t xx = contatore("xx");
    // The collection's effect on the cash balance, checked here so that the 0.0 expected at the
    // end proves a reversal and not a balance that never moved.
    ASSERT_DOUBLE_EQ(saldo(cassa), 1168.80);

    ANNDOC w;
    cerca(w, "12");
    EXPECT_EQ(w.Label3->text(), rossi);
    EXPECT_EQ(w.Label4->text(), chiave);
    // First round answers No: the registration must be unchanged and the document still selected,
    // which is what allows the second click without a new search.
    messaggiotest::accoda(RispostaNo);
    w.command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    const auto domanda = messaggiotest::mostrati()[0];
    EXPECT_TRUE(domanda.testo.startsWith("Annullare il documento?"));
    EXPECT_TRUE(domanda.testo.contains("movimento di cassa o banca"))
        << domanda.testo.toStdString();
    EXPECT_EQ(domanda.stile, 292);
    EXPECT_EQ(tutti<RecIv>("iv"), prima);
    EXPECT_EQ(w.Label4->text(), chiave);

    // Empties the list of shown messages, so that the count of 1 below refers to the second
    // question alone.
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    w.command1->click();
    EXPECT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(w.Label4->text().isEmpty());
    EXPECT_TRUE(w.scelta->text3->text().isEmpty());
    const auto docs = documenti();
    EXPECT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs.count(altra));
    for (const auto& [k, r] : tutti<RecIv>("iv"))
        EXPECT_EQ(r.numero_documento, "00013");
    EXPECT_TRUE(tutti<RecPp>("pp").empty());
    EXPECT_TRUE(tutti<RecCx>("cx").empty());
    EXPECT_DOUBLE_EQ(saldo(cassa), 0.0);
    // Rossi's due dates of the invoice 13 stay, and the carried-over one of number 12.
    for (const auto& [k, s] : tutti<RecSd>("sd"))
        EXPECT_TRUE(s.scd_num_fatt == "00013" || k == "00000900") << k.toStdString();
    EXPECT_EQ(tutti<RecSd>("sd").count("00000900"), 1u);
    // Cancelling number 12 does not hand its number back: the counters read the same as before,
    // although 13 is now the only invoice left.
    EXPECT_EQ(contatori(), contati);
    EXPECT_EQ(contatore("xx"), xx);
    // After the transaction no lock may remain and the xx archive must be closed again, otherwise
    // the next operation could find it busy.
    nessunblocco();
    EXPECT_EQ(apertearchivio("xx"), 0);

    // The same number is no longer found.
    cerca(w, "12");
    EXPECT_TRUE(w.Label4->text().isEmpty());
}

// Follows the focus from start to end: Tab out of the number runs the search and lands on
// command1, Space presses it, and after the cancellation the focus is back on the number, ready
// for another one.
TEST_F(Annullamento, TheWholeCancellationGoesByKeyboard) {
    fatturaemessa("12", false);
    ANNDOC w;
    w.show();
    w.activateWindow();
    // Key presses reach the focused widget only in an active window, so the test stops here if
    // activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.scelta->text3->setFocus(Qt::TabFocusReason);
    Tastiera::scrivi("12");
    Tastiera::tasto(Qt::Key_Tab);
    EXPECT_EQ(w.Label3->text(), rossi);
    messaggiotest::accoda(RispostaSi);
    EXPECT_EQ(Tastiera::nomefuoco(), "command1");
    Tastiera::tasto(Qt::Key_Space);
    EXPECT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(documenti().empty());
    EXPECT_TRUE(tutti<RecIv>("iv").empty());
    EXPECT_EQ(Tastiera::nomefuoco(), "text3");
}

TEST_F(Annullamento, AProformaLosesOnlyItsRecord) {
    const QString fattura = fatturaemessa("7", false);
    // Same number 7 and same client as the invoice, so only the kind chosen in the window tells
    // the two apart.
    const QString proforma =
        memorizza(documento(TipoDocumento::Proforma, "00007", "20260301", codicerossi, 100));
    const auto iv = tutti<RecIv>("iv");
    const auto sd = tutti<RecSd>("sd");
    ANNDOC w;
    // The kind is chosen before searching, since changing it afterwards would drop the selection.
    w.scelta->Option3->click();
    cerca(w, "7");
    EXPECT_EQ(w.Label4->text(), proforma);
    messaggiotest::accoda(RispostaSi);
    w.command1->click();
    // Compared as a whole, unlike the collected invoice's question, which goes on to mention the
    // movement: a proforma has no further effects to announce.
    EXPECT_EQ(messaggiotest::mostrati().at(0).testo, "Annullare il documento?");
    EXPECT_EQ(documenti().size(), 1u);
    EXPECT_TRUE(documenti().count(fattura));
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(tutti<RecSd>("sd"), sd);
}

TEST_F(Annullamento, NothingIsSelectedWithoutADocument) {
    // The separate series shows in the stored number: 20012 is found by typing 12 with Check15
    // ticked, while 12 without the tick looks for 00012 and finds nothing.
    memorizza(documento(TipoDocumento::Fattura, "20012", "20260301", "09999", 100));
    ANNDOC w;
    // Number 0: leaving does nothing, "&Elimina" only beeps.
    cerca(w, "0");
    w.command1->click();
    // No invoice 12 in the main series; the separate-series one has a client gone from the
    // chart: told, still selected.
    cerca(w, "12");
    EXPECT_TRUE(w.Label4->text().isEmpty());
    w.command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    w.scelta->Check15->click();
    cerca(w, "12");
    // Taking the messages also empties the list, so the check after the last click sees only what
    // that click shows.
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Il nominativo non risulta registrato nel piano dei conti"});
    EXPECT_FALSE(w.Label4->text().isEmpty());
    // Another kind drops the selection.
    w.scelta->Option2->click();
    EXPECT_TRUE(w.Label4->text().isEmpty());
    w.command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(documenti().size(), 1u);
}

TEST_F(Annullamento, ACollectionWithoutItsMovementIsRefused) {
    fatturaemessa("12", true);
    // The movement went another way: the collection can no longer be taken back with it.
    apricx();
    // Deletes the movement straight from the archive and leaves the pp record, so the invoice
    // still counts as collected but its movement cannot be found.
    for (const auto& [k, m] : tutti<RecCx>("cx"))
        ASSERT_EQ(cancellarecord(hcx, k), 0);
    chiudicx();
    const auto iv = tutti<RecIv>("iv");
    ANNDOC w;
    cerca(w, "12");
    w.command1->click();
    // No answer was queued: the single message is the refusal, which comes in place of the
    // question.
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.contains("annullare prima l'incasso"));
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(documenti().size(), 1u);
    EXPECT_EQ(tutti<RecPp>("pp").size(), 1u);
}

TEST_F(Annullamento, ADueDateCollectedApartKeepsTheInvoice) {
    fatturaemessa("12", false);
    // One due date collected later from the cash book, by a movement of its own.
    aprisd();
    auto sd = tutti<RecSd>("sd");
    ASSERT_FALSE(sd.empty());
    // Starts from the stored record and changes only the payment date and the movement, so the row
    // still belongs to the invoice's registration; PutReplace writes it back under the same key.
    RecSd pagata = sd.begin()->second;
    pagata.scd_data_pag = "20261220";
    pagata.scd_movimento = "00000077";
    ASSERT_EQ(scrivirecord(hsd, sd.begin()->first, pagata, vmx::PutReplace), 0);
    chiudisd();
    const auto iv = tutti<RecIv>("iv");
    ANNDOC w;
    cerca(w, "12");
    w.command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    // The stored date 20261220 appears in the message as 20/12/2026.
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.contains("risulta incassata il 20/12/2026"))
        << messaggiotest::mostrati()[0].testo.toStdString();
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(tutti<RecSd>("sd").size(), sd.size());
    EXPECT_EQ(documenti().size(), 1u);
}

TEST_F(Annullamento, AFailingStepLeavesEverythingInPlace) {
    const QString chiave = fatturaemessa("12", true);
    // The revision is taken while the document still exists; it is the state rimuovidocumento
    // later compares with the archives, so it must come before the deletion below.
    const auto revisione = registrazionedocumento(documenti()[chiave], chiave, true);
    ASSERT_TRUE(revisione.has_value());
    const auto iv = tutti<RecIv>("iv");
    // The record was cancelled meanwhile elsewhere: refused, and nothing else goes either.
    aprixx();
    ASSERT_EQ(cancellarecord(hxx, chiave), 0);
    chiudixx();
    // Called without the window, hence no question: the only message is the one saying the
    // registration was modified.
    EXPECT_FALSE(rimuovidocumento(chiave, *revisione));
    EXPECT_EQ(messaggiotest::testi(), QStringList{registrazionemodificata});
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(tutti<RecPp>("pp").size(), 1u);
    EXPECT_EQ(tutti<RecCx>("cx").size(), 1u);
    // The balance is checked along with the records, since a partial removal could have reversed
    // the amount and left the rows in place.
    EXPECT_DOUBLE_EQ(saldo(cassa), 1168.80);
    nessunblocco();
}

// Opened after the next year: its due dates' copies there go with it, or, one collected or
// changed there, the document stays whole in both years.
TEST_F(Annullamento, AnInvoiceTakesItsCopiesInTheNextYearAlong) {
    using testsupport::copiesuccessive;
    using testsupport::diregistrazione;
    const QString aperta = fatturaemessa("12", false);
    const QString riscossa = fatturaemessa("13", false);
    const QString variata = fatturaemessa("14", false);
    // Runs after the three invoices are issued, so that their due dates are there to be copied
    // into the next year.
    testsupport::apriannosuccessivo();
    // A fatal assertion inside a helper only leaves the helper, so the test has to check and stop
    // by itself.
    if (HasFatalFailure()) return;
    // The two refused invoices come first and the removable one last; each round takes its own
    // copies, so it is judged only on its own effect.
    for (const QString& chiave : {riscossa, variata, aperta}) {
        const bool pagata = chiave == riscossa;
        SCOPED_TRACE(pagata              ? "collected there"
                     : chiave == variata ? "changed there"
                                         : "open there");
        const QString registrazione = documenti()[chiave].numero_registrazione;
        ASSERT_EQ(diregistrazione(copiesuccessive<RecSd>(), registrazione).size(), 3u);
        if (pagata) testsupport::pagatanelsuccessivo<RecSd>(registrazione);
        if (chiave == variata)
            testsupport::variatanelsuccessivo<RecSd>(registrazione, 150, "20270228");
        if (HasFatalFailure()) return;
        // Taken after the change made in the next year, so the comparison covers that change as
        // well: a refusal must not undo it.
        const auto sd = tutti<RecSd>("sd");
        const auto copie = copiesuccessive<RecSd>();
        const auto revisione = registrazionedocumento(documenti()[chiave], chiave, true);
        ASSERT_TRUE(revisione.has_value());
        EXPECT_EQ(rimuovidocumento(chiave, *revisione), chiave == aperta);
        if (chiave != aperta) {
            // The refusal names the cause: a collection in the next year, or the changed values,
            // where 150 and 20270228 read as 150,00 and 28/02/2027.
            EXPECT_EQ(messaggiotest::prendi(),
                      QStringList{pagata ? testsupport::pagataannosuccessivo
                                         : testsupport::copiavariata("150,00", "28/02/2027")});
            EXPECT_EQ(tutti<RecSd>("sd"), sd);
            EXPECT_EQ(copiesuccessive<RecSd>(), copie);
            EXPECT_TRUE(documenti().contains(chiave));
        } else {
            EXPECT_TRUE(messaggiotest::prendi().isEmpty());
            EXPECT_TRUE(diregistrazione(tutti<RecSd>("sd"), registrazione).empty());
            EXPECT_TRUE(diregistrazione(copiesuccessive<RecSd>(), registrazione).empty());
            // Exactly the three copies counted at the start of the round are gone, so those of the
            // other two invoices are still there.
            EXPECT_EQ(copiesuccessive<RecSd>().size(), copie.size() - 3);
        }
    }
    nessunblocco();
}

} // namespace
