// The revision window: an issued document loaded without deleting anything, then replaced
// with its registration in one transaction, or left as it was when the window is closed.
#include "documentiemessi.h"
#include "documents/ANNDOC.h"
#include "documents/REVERV.h"
#include "printing/cartelladocumenti.h"
#include "salesreg/grigliavendita.h"
#include "support/annosuccessivo.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Adds to the issued documents a print layout named "Prova", which the window can then find and
// select when it loads a document, and the two helpers the tests share.
class Revisione : public DocumentiEmessi {
protected:
    void SetUp() override {
        DocumentiEmessi::SetUp();
        aprimodulo2();
        ASSERT_EQ(scrivimodulo(QStringLiteral("Prova"), moduloprova(10)), 0);
        chiudimodulo2();
    }
    // Text set by code does not leave the box, which is what loads the document for a user, so the
    // load is called directly. The tests with the keyboard go through the Tab key instead.
    void carica(REVERV& w, const char* numero) {
        w.documento->text1->setText(numero);
        w.carica();
    }
    // Gathers the VAT rows of one registration with their keys, so that two results compare equal
    // only if neither a key nor a field has changed.
    std::map<QString, RecIv> righedi(const QString& registrazione) const {
        std::map<QString, RecIv> v;
        for (const auto& [k, r] : tutti<RecIv>("iv"))
            if (r.numero_registrazione == registrazione) v[k] = r;
        return v;
    }
};

// Loading must be free of effects on the archives: the rows and documents are read before the
// window exists and compared after it is destroyed, so whatever its closing might write is caught
// too.
TEST_F(Revisione, LoadingChangesNothingAndClosingLeavesItSo) {
    const QString chiave = fatturaemessa("12", false);
    const auto iv = tutti<RecIv>("iv");
    const auto xx = documenti();
    {
        REVERV w;
        // The layout box starts empty, so the "Prova" found after the load can only come from the
        // document.
        EXPECT_TRUE(w.documento->Combo66->currentText().isEmpty());
        carica(w, "12");
        // Label13 shows the key of the loaded document. An empty one means that nothing is loaded,
        // and the other tests rely on this.
        EXPECT_EQ(w.Label13->text(), chiave);
        EXPECT_EQ(w.documento->text3->text(), rossi);
        EXPECT_EQ(w.documento->text2->text(), "16/12/2026");
        EXPECT_EQ(w.documento->Des[1]->text(), "Onorari");
        EXPECT_EQ(w.documento->righe->controp[0]->text(), onorari);
        EXPECT_EQ(w.documento->righe->importoRA[4]->text(), "200,00");
        EXPECT_EQ(w.documento->text6->text(), "1.168,80");
        EXPECT_EQ(w.documento->Combo66->currentText(), "Prova");
        // The kind, the series and the number stay while the document is loaded.
        for (QWidget* c : {static_cast<QWidget*>(w.documento->Option2),
                           static_cast<QWidget*>(w.documento->Option4),
                           static_cast<QWidget*>(w.documento->text1),
                           static_cast<QWidget*>(w.documento->Check15)})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        // The two buttons swap with the state: Command2 is off while a document is loaded and
        // comes back after a save, when there is a last document saved.
        EXPECT_FALSE(w.Command2->isEnabled());
        EXPECT_TRUE(w.Command3->isEnabled());
        w.Command4->click();
    }
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(documenti(), xx);
}

// The revised invoice 12 gets a new document key and a new registration but keeps its number.
// Invoice 13 stands beside it to show that the deletion is limited to the rows of the old
// registration.
TEST_F(Revisione, SavingReplacesTheRowsAndTheRecordInOneGo) {
    const QString chiave = fatturaemessa("12", false);
    const QString vicina = fatturaemessa("13", false);
    // The old registration number is read before the save, because the record that holds it is
    // deleted with it.
    const QString vecchia = documenti()[chiave].numero_registrazione;
    const auto altre = righedi(documenti()[vicina].numero_registrazione);
    const int32_t fv1 = contatore("fv1");
    REVERV w;
    carica(w, "12");
    w.documento->Des[1]->setText("Onorari rivisti");
    w.Command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    EXPECT_TRUE(righedi(vecchia).empty());
    EXPECT_EQ(righedi(documenti()[vicina].numero_registrazione), altre);
    const auto docs = documenti();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_FALSE(docs.count(chiave));
    // Keys are digits padded to a fixed width, so the last of the map is the highest and therefore
    // the newest document.
    EXPECT_EQ(w.chiaveultimodocumento, docs.rbegin()->first);
    const RecXx& nuovo = docs.rbegin()->second;
    EXPECT_EQ(nuovo.numero_fattura, "00012");
    EXPECT_EQ(nuovo.righe_descrizione[1], "Onorari rivisti");
    EXPECT_TRUE(nuovo.chiave_pp.isEmpty());
    EXPECT_NE(nuovo.numero_registrazione, vecchia);
    const auto nuove = righedi(nuovo.numero_registrazione);
    EXPECT_EQ(nuove.size(), 3u);
    for (const auto& [k, r] : nuove) {
        EXPECT_EQ(r.numero_documento, "00012");
        EXPECT_TRUE(r.chiave_pp.isEmpty());
    }
    // The counter of the invoices stays at the value left by invoice 13. Storing the revised
    // number in it would bring it back to 12 and offer 13 a second time.
    EXPECT_EQ(contatore("fv1"), fv1);
    EXPECT_TRUE(w.Command2->isEnabled());
    EXPECT_TRUE(w.Label13->text().isEmpty());
    nessunblocco();
}

// The same save is tried twice. Answering No leaves the document loaded and the collection in
// place, so the second click asks again; answering Yes deletes the collection and its movement,
// and the cash balance goes from 1168.80 back to zero.
TEST_F(Revisione, ACollectedInvoiceTakesItsMovementAlongAfterTheQuestion) {
    fatturaemessa("12", true);
    ASSERT_DOUBLE_EQ(saldo(cassa), 1168.80);
    REVERV w;
    carica(w, "12");
    messaggiotest::accoda(RispostaNo);
    w.Command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.contains("movimento di cassa o banca"));
    EXPECT_EQ(tutti<RecPp>("pp").size(), 1u);
    // The messages are cleared so that the count of one below refers to the second click alone.
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    w.Command1->click();
    EXPECT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(tutti<RecPp>("pp").empty());
    EXPECT_TRUE(tutti<RecCx>("cx").empty());
    EXPECT_DOUBLE_EQ(saldo(cassa), 0.0);
    // The new due dates are all open.
    const auto sd = tutti<RecSd>("sd");
    EXPECT_EQ(sd.size(), 3u);
    for (const auto& [k, s] : sd)
        EXPECT_TRUE(s.scd_data_pag.isEmpty()) << k.toStdString();
    nessunblocco();
}

// Invoice 7 and proforma 7 share the number on purpose: the revision must pick the record by its
// kind, and leave alone the VAT rows and due dates of the invoice.
TEST_F(Revisione, AProformaReplacesOnlyItsRecord) {
    fatturaemessa("7", false);
    RecXx p = parcellaesempio(TipoDocumento::Proforma, "00007");
    const QString chiave = memorizza(p);
    const auto iv = tutti<RecIv>("iv");
    const auto sd = tutti<RecSd>("sd");
    REVERV w;
    // The kind has to be chosen before the load, which looks for the number among the documents of
    // that kind.
    w.documento->Option3->click();
    carica(w, "7");
    EXPECT_EQ(w.Label13->text(), chiave);
    w.Command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(tutti<RecSd>("sd"), sd);
    const auto docs = documenti();
    EXPECT_EQ(docs.size(), 2u);
    EXPECT_FALSE(docs.count(chiave));
    EXPECT_EQ(docs.rbegin()->second.numero_proforma, "00007");
    EXPECT_TRUE(docs.rbegin()->second.numero_registrazione.isEmpty());
}

// The revision window on one workstation and the cancellation window on another load the same
// document; one saves, then the other: the late one is refused with the message and writes
// nothing, for an invoice collected with its issue and for a proforma.
TEST_F(Revisione, ARevisionAndACancellationRacingEachOtherOnlyTheFirstCounts) {
    // Both orders for both kinds. The numbers differ because a document revised first is still in
    // the archive when the next case begins.
    const struct {
        const char* numero;
        bool proforma, revisioneprima;
    } casi[] = {{"12", false, true}, {"13", false, false}, {"7", true, true}, {"8", true, false}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.numero);
        if (caso.proforma)
            memorizza(parcellaesempio(TipoDocumento::Proforma,
                                      QString::fromLatin1(caso.numero).rightJustified(5, u'0')));
        else
            fatturaemessa(caso.numero, true);
        REVERV revisione;
        if (caso.proforma) revisione.documento->Option3->click();
        carica(revisione, caso.numero);
        ANNDOC annullamento;
        if (caso.proforma) annullamento.scelta->Option3->click();
        annullamento.scelta->text3->setText(caso.numero);
        annullamento.cerca();
        ASSERT_FALSE(revisione.Label13->text().isEmpty());
        // Both windows hold the same key before either of them saves; without this the second save
        // would not be working on data gone stale.
        ASSERT_EQ(annullamento.Label4->text(), revisione.Label13->text());
        // Every question answered Yes.
        const auto salva = [&](bool rivedi) {
            // Clears the messages and queues more answers than may be needed, so that no question
            // stops the click. Answers left over go away at the next call only if clearing covers
            // them, so the queue is kept short.
            messaggiotest::pulisci();
            for (int i = 0; i < 3; ++i)
                messaggiotest::accoda(RispostaSi);
            (rivedi ? revisione.Command1 : annullamento.command1)->click();
        };
        salva(caso.revisioneprima);
        // The state is read between the two saves: what the second must leave untouched is the
        // result of the first, not the original document.
        const auto iv = tutti<RecIv>("iv");
        const auto pp = tutti<RecPp>("pp");
        const auto sd = tutti<RecSd>("sd");
        const auto cx = tutti<RecCx>("cx");
        const auto xx = documenti();
        ASSERT_FALSE(messaggiotest::testi().contains(registrazionemodificata));
        salva(!caso.revisioneprima);
        ASSERT_FALSE(messaggiotest::testi().isEmpty());
        EXPECT_EQ(messaggiotest::testi().back(), registrazionemodificata);
        EXPECT_EQ(tutti<RecIv>("iv"), iv);
        EXPECT_EQ(tutti<RecPp>("pp"), pp);
        EXPECT_EQ(tutti<RecSd>("sd"), sd);
        EXPECT_EQ(tutti<RecCx>("cx"), cx);
        EXPECT_EQ(documenti(), xx);
        nessunblocco();
    }
}

// Choosing a client normally fills the rows with what is remembered for it. On a loaded document
// that would replace the accounts issued with others, so the same client named again must bring in
// nothing.
TEST_F(Revisione, TheRememberedRowsStayOffTheLoadedDocument) {
    fatturaemessa("12", false);
    aprinx();
    RecNx r;
    // The remembered row differs from the document in both account and VAT code, 10 against 22, so
    // a row brought in by mistake would show.
    r.conto = codicerimborsi;
    r.codice_iva = "10";
    // Row 0 is written under the company's key and the client's own. Inserting or replacing works
    // whether or not the keys are already there.
    for (const QString& chiave : {QString("FV00"), QString("FV") + codicerossi})
        ASSERT_EQ(scrivirecord(hnx, chiave, r, vmx::PutInsertOrReplace), 0);
    chiudinx();
    REVERV w;
    carica(w, "12");
    // The client box passed through, or the window activated, with the same client.
    w.documento->controllacliente();
    w.documento->controllacliente(false);
    EXPECT_EQ(w.documento->righe->controp[0]->text(), onorari);
    EXPECT_EQ(w.documento->righe->codiva[0]->text(), "22");
    // Another client named: its remembered rows come in, as anywhere.
    w.documento->text3->setText(bianchi);
    w.documento->controllacliente();
    // Nothing is written here under Bianchi's code, so the account comes from the row kept for the
    // company.
    EXPECT_EQ(w.documento->righe->controp[0]->text(), rimborsi);
}

// The invoice is collected, so a Yes is queued for the question about its movement. The date
// belongs to another year and is refused, and even after that Yes the old rows, due dates and
// collection must still be there.
TEST_F(Revisione, ARefusedRevisionDeletesNothing) {
    const QString chiave = fatturaemessa("12", true);
    const auto iv = tutti<RecIv>("iv");
    const auto sd = tutti<RecSd>("sd");
    REVERV w;
    carica(w, "12");
    w.documento->text2->setText("16/12/2025");
    messaggiotest::accoda(RispostaSi);
    w.Command1->click();
    EXPECT_EQ(messaggiotest::testi().back(), "La data inserita non è valida");
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(tutti<RecSd>("sd"), sd);
    EXPECT_EQ(tutti<RecPp>("pp").size(), 1u);
    EXPECT_TRUE(documenti().count(chiave));
    // The document stays loaded, as typed.
    EXPECT_EQ(w.Label13->text(), chiave);
    EXPECT_EQ(w.documento->text2->text(), "16/12/2025");
    nessunblocco();
}

// A document stored with a withholding percentage and no base, as the window once let it be:
// its revision is refused, naming the box, rather than saved again as no withholding.
TEST_F(Revisione, APercentageStoredWithNoBaseIsNotSavedAgainAsNoWithholding) {
    const QString chiave = fatturaemessa("12", false);
    RecXx d = documenti()[chiave];
    // The base and the amount are set to zero while the percentage keeps its 20, and the record is
    // put back under its own key. The VAT rows are not touched.
    d.imponibile4 = 0;
    d.importo_ritenuta = 0;
    aprixx();
    ASSERT_EQ(scrivirecord(hxx, chiave, d, vmx::PutReplace), 0);
    chiudixx();
    const auto iv = tutti<RecIv>("iv");
    const auto xx = documenti();
    REVERV w;
    carica(w, "12");
    // The percentage must be loaded as stored. If the window dropped it for want of a base, the
    // save would go through and the contradiction would be lost.
    ASSERT_EQ(w.documento->righe->PercRA[4]->text(), "20");
    w.Command1->click();
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"E' stata inserita la percentuale ma il campo \"Ritenuta acconto "
                          "Imponibile\" è vuoto"});
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(documenti(), xx);
    EXPECT_EQ(w.Label13->text(), chiave);
}

// A fee line changed by a click into it and "Registra" by its key: the welfare-fund and
// withholding bases loaded as the window offers them follow the fees, as in a new document,
// and the document and its registration store what the window shows.
TEST_F(Revisione, TheBasesLoadedAsOfferedFollowALineChangedByAClick) {
    fatturaemessa("12", false);
    REVERV w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.documento->text1->setFocus(Qt::TabFocusReason);
    // Lets the events of the focus change be handled before the typing starts.
    QApplication::processEvents();
    Tastiera::scrivi("12");
    Tastiera::tasto(Qt::Key_Tab);
    ASSERT_EQ(w.documento->text6->text(), "1.168,80");
    QTest::mouseClick(w.documento->Importo[1], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w.documento->Importo[1]);
    // Selects the old amount so that the digits typed replace it instead of being added to it.
    Tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
    Tastiera::scrivi("2000");
    const GrigliaVendita& g = *w.documento->righe;
    EXPECT_EQ(g.importoPrev[2]->text(), "80,00");
    EXPECT_EQ(g.importoRA[4]->text(), "400,00");
    // The fees go from 1000 to 2000: with 100 of expenses, 80 of fund and 457.60 of VAT, 22% of
    // 2080, the sum is 2637.60, and less the 400 withheld it gives 2237.60. The boxes show it
    // while the cursor is still in the fee line.
    EXPECT_EQ(w.documento->text6->text(), "2.237,60");
    QSignalSpy premuto(w.Command1, &QPushButton::clicked);
    Tastiera::tasto(Qt::Key_R, Qt::AltModifier);
    // A button pressed by its shortcut is clicked by Qt after a short delay. The count is looked
    // at first because wait() sees only signals that arrive after it is called.
    ASSERT_TRUE(premuto.count() > 0 || premuto.wait());
    ASSERT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    const auto xx = documenti();
    ASSERT_EQ(xx.size(), 1u);
    const RecXx& d = xx.begin()->second;
    EXPECT_EQ(std::vector<double>({d.imponibile2, d.importo_cassa2, d.imponibile4,
                                   d.importo_ritenuta, d.totale_documento}),
              std::vector<double>({2000, 80, 2000, 400, 2237.6}));
    // The fund and the withholding belong to the whole document, so the three rows carry the same
    // 80 and 400. The count below makes sure that the loop has found rows to check.
    for (const auto& [chiave, r] : righedi(d.numero_registrazione)) {
        EXPECT_DOUBLE_EQ(r.cassa_previdenza, 80);
        EXPECT_DOUBLE_EQ(r.ritenuta, 400);
    }
    EXPECT_EQ(righedi(d.numero_registrazione).size(), 3u);
}

TEST_F(Revisione, AnotherClientTakesTheRegistrationsDueDatesAway) {
    fatturaemessa("12", false);
    fatturaemessa("13", false);
    // Three due dates for each invoice. The three left after the save must then be those of
    // invoice 13.
    ASSERT_EQ(tutti<RecSd>("sd").size(), 6u);
    REVERV w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // By keyboard: the number typed and left loads the document.
    w.documento->text1->setFocus(Qt::TabFocusReason);
    Tastiera::scrivi("12");
    Tastiera::tasto(Qt::Key_Tab);
    ASSERT_FALSE(w.Label13->text().isEmpty());
    // The load moves the focus to Command4 although Tab was pressed in the number box, which is
    // disabled once the document is loaded.
    EXPECT_EQ(Tastiera::nomefuoco(), "Command4");
    // Bianchi has no payment term: invoice 12 is left without due dates, 13 keeps its own.
    w.documento->text3->setText(bianchi);
    w.Command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    const auto sd = tutti<RecSd>("sd");
    EXPECT_EQ(sd.size(), 3u);
    for (const auto& [k, s] : sd)
        EXPECT_EQ(s.scd_num_fatt, "00013");
    for (const auto& [k, r] : tutti<RecIv>("iv"))
        if (r.numero_documento == "00012") {
            EXPECT_EQ(r.cliente, codicebianchi);
        }
}

// Saved after the next year was opened: the copies there are of the new registration's due
// dates, the other document's kept.
TEST_F(Revisione, SavingAfterTheNextYearIsOpenedReplacesItsCopiesThere) {
    using testsupport::copiesuccessive;
    using testsupport::diregistrazione;
    const QString chiave = fatturaemessa("12", false);
    fatturaemessa("13", false);
    const QString vecchia = documenti()[chiave].numero_registrazione;
    testsupport::apriannosuccessivo();
    // A fatal assertion inside a helper ends only the helper, so the test has to look for it and
    // stop by itself.
    if (HasFatalFailure()) return;
    const auto prima = copiesuccessive<RecSd>();
    // The three copies of the old registration are confirmed first, or finding none after the save
    // would prove nothing.
    ASSERT_EQ(diregistrazione(prima, vecchia).size(), 3u);
    REVERV w;
    carica(w, "12");
    w.Command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    const QString nuova = documenti().rbegin()->second.numero_registrazione;
    ASSERT_NE(nuova, vecchia);
    EXPECT_TRUE(diregistrazione(copiesuccessive<RecSd>(), vecchia).empty());
    const auto riportate = diregistrazione(tutti<RecSd>("sd"), nuova, true);
    ASSERT_EQ(riportate.size(), 3u);
    EXPECT_EQ(diregistrazione(copiesuccessive<RecSd>(), nuova), riportate);
    // Three copies have gone and three have come, while those of invoice 13 have stayed, so the
    // total is the same as before.
    EXPECT_EQ(copiesuccessive<RecSd>().size(), prima.size());
    nessunblocco();
}

// One of its copies changed there first: the save would take that change away, so it is
// refused naming the copy, the document and both years as they were.
TEST_F(Revisione, ACopyChangedInTheNextYearRefusesTheSave) {
    using testsupport::copiesuccessive;
    const QString chiave = fatturaemessa("12", false);
    const QString vecchia = documenti()[chiave].numero_registrazione;
    testsupport::apriannosuccessivo();
    if (HasFatalFailure()) return;
    // One copy is given another amount and date in the next year. The two values come back in the
    // message, written as 150,00 and 28/02/2027.
    testsupport::variatanelsuccessivo<RecSd>(vecchia, 150, "20270228");
    if (HasFatalFailure()) return;
    const auto documentiprima = documenti();
    const auto sd = tutti<RecSd>("sd");
    const auto prima = copiesuccessive<RecSd>();
    REVERV w;
    carica(w, "12");
    w.Command1->click();
    EXPECT_EQ(messaggiotest::testi(),
              QStringList{testsupport::copiavariata("150,00", "28/02/2027")});
    EXPECT_EQ(documenti(), documentiprima);
    EXPECT_EQ(tutti<RecSd>("sd"), sd);
    EXPECT_EQ(copiesuccessive<RecSd>(), prima);
    nessunblocco();
}

// With no document loaded the window registers what is typed as a new document. Unlike an ordinary
// issue it leaves the invoice counter alone and remembers no rows for the client.
TEST_F(Revisione, ADocumentTypedByHandIsANewOneThatRemembersNothing) {
    fatturaemessa("12", false);
    const int32_t fv1 = contatore("fv1");
    REVERV w;
    carica(w, "13");
    ASSERT_TRUE(w.Label13->text().isEmpty());
    DocumentoVideo& d = *w.documento;
    // A fee of 100,00 for Bianchi typed by hand under the number given, then registered.
    const auto registraamano = [&](const char* numero) {
        d.text1->setEnabled(true);
        d.text1->setText(numero);
        d.text2->setText("16/12/2026");
        d.text3->setText(bianchi);
        d.Des[1]->setText("Parere");
        d.Importo[1]->setText("100");
        d.righe->controp[0]->setText(onorari);
        d.righe->codiva[0]->setText("22");
        // Setting text by code is not typing, so the sums are asked for explicitly before saving.
        d.sommarighe();
        d.Combo66->setCurrentIndex(0);
        w.Command1->click();
    };
    registraamano("13");
    EXPECT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    EXPECT_EQ(documenti().size(), 2u);
    // Invoice 13 is higher than the last number issued, 12, and the counter still does not follow
    // it.
    EXPECT_EQ(contatore("fv1"), fv1);
    aprinx();
    RecNx r;
    // A result other than zero means that the key was not found, as it must be here for Bianchi.
    EXPECT_NE(leggirecord(hnx, 0, vmx::ModeEqual, QString("FV") + codicebianchi, r), 0);
    chiudinx();
    // Typed again with a number already registered, it is refused.
    carica(w, "0");
    // The number 0 has just emptied the window, so 12 is typed as a new document and not loaded as
    // a revision. That makes it a duplicate in the VAT register.
    registraamano("12");
    EXPECT_EQ(messaggiotest::testi(),
              QStringList{"Fattura già registrata nel registro iva vendite"});
    EXPECT_EQ(documenti().size(), 2u);
}

TEST_F(Revisione, NothingIsLoadedWithoutADocument) {
    fatturaemessa("12", false);
    REVERV w;
    // Text typed by hand is put in first to show that a load which finds nothing still empties the
    // boxes, so that old lines cannot end up under another number.
    w.documento->Des[1]->setText("scritto a mano");
    carica(w, "0");
    EXPECT_TRUE(w.documento->Des[1]->text().isEmpty());
    for (const char* numero : {"99"}) {
        carica(w, numero);
        EXPECT_TRUE(w.Label13->text().isEmpty());
    }
    // A credit note is looked up among the credit notes, a delivery note never.
    w.documento->Option2->click();
    carica(w, "12");
    EXPECT_TRUE(w.Label13->text().isEmpty());
    w.documento->Option4->click();
    carica(w, "12");
    EXPECT_TRUE(w.Label13->text().isEmpty());
    // A number that is not found is no error: the window stays empty without a message.
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // A change of series empties the whole document.
    w.documento->Option1->click();
    w.documento->Des[2]->setText("scritto a mano");
    // The same number means another document in the other series, so the number is emptied
    // together with the lines.
    w.documento->Check15->click();
    EXPECT_TRUE(w.documento->Des[2]->text().isEmpty());
    EXPECT_TRUE(w.documento->text1->text().isEmpty());
}

} // namespace
