/*
 * Drives the revision and deletion of registered purchases, mostly through the chooser and the
 * revision windows and in places through the functions beneath them, then checks the stored
 * records. A typical test registers a purchase, fills the chooser with elenca(), opens a row with
 * rivedi() and acts on the window that appears. The archives are the shared state: tutti() reads
 * one back as a map by record key, and a map taken before a step and compared after it shows that
 * a refused step wrote nothing. Registration comes before elenca(), elenca() before rivedi(), and
 * an answer is queued before the click that asks for it.
 */
#include "acquisti.h"
#include "common/messaggio.h"
#include "common/stato.h"
#include "purchasereg/MCFA.h"
#include "purchasereg/autofattura.h"
#include "purchasereg/indetraibile.h"
#include "salesreg/ann.h"
#include "support/clic.h"
#include "support/modale.h"
#include "support/salvataggioguasto.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <set>

namespace {

using testsupport::rispondimodale;

// The purchase revisions as the user reaches them: the chooser ANN, its list from a date, a
// row chosen and "&Varia", the revision window shown modally, its buttons, its questions
// answered through the message hook.
class RevisioniAcquisto : public Acquisti {
protected:
    void SetUp() override {
        Acquisti::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the fixture would go on over an archive that was not prepared.
        if (HasFatalFailure()) return;
        letturaparam.pg_completamento_automatico = 0;
        // As the window registry does: made by name, shown modally.
        impostariapertura([](const QString& nome) {
            // The pointer is typed on the common base, so one exec() serves all three windows. A
            // name outside the three leaves it null and the assertion reports that name. exec()
            // returns when the window closes, and the window is destroyed right after, so a test
            // must not keep the pointer beyond its action.
            std::unique_ptr<MCFA> w;
            if (nome == QLatin1String("MCFA2")) w = std::make_unique<MCFA2>();
            if (nome == QLatin1String("MCCA2")) w = std::make_unique<MCCA2>();
            if (nome == QLatin1String("MCFAW2")) w = std::make_unique<MCFAW2>();
            ASSERT_TRUE(w) << nome.toStdString();
            w->exec();
        });
    }
    void TearDown() override {
        // The hook is removed and the chooser destroyed before the base class takes down what it
        // set up, so no window outlives the data it was listing.
        impostariapertura(nullptr);
        scelta.reset();
        Acquisti::TearDown();
    }
    RisultatoAcquisto registra(const FatturaAcquisto& f) {
        // A refused registration is a non-fatal failure that prints the messages shown, and the
        // result is still returned; a test that depends on more than the outcome asserts it
        // itself.
        const RisultatoAcquisto r = registraacquisto(f);
        EXPECT_EQ(r.esito, EsitoAcquisto::Registrata)
            << messaggiotest::testi().join("|").toStdString();
        return r;
    }
    // The chooser, listing the purchases from the registration date.
    void elenca() {
        // The chooser is created at the first call and reused by later ones, so a loop over
        // several cases refills the same list. It has to be the active window before keys are sent
        // to it.
        if (!scelta) {
            scelta = std::make_unique<ANN>();
            scelta->show();
            scelta->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(scelta.get()));
        }
        // The date is entered as a user would leave it: focus, text, then Tab out of the box, with
        // the events processed so that the list is ready on return. 01/12/2026 comes before the
        // 16/12/2026 on which the example is registered, so its rows fall inside the list.
        scelta->text1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        scelta->text1->setText(QStringLiteral("01/12/2026"));
        QTest::keyClick(scelta->text1, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The rows of the list that belong to the registration.
    int righe(const QString& registrazione) const {
        // A row's text ends with its registration number, and the boolean of endsWith adds 0 or 1.
        // A purchase has one list row for each of its VAT rows, so the example, with two rates,
        // counts 2.
        int n = 0;
        for (int i = 0; i < scelta->List1->count(); ++i)
            n += scelta->List1->item(i)->text().endsWith(registrazione);
        return n;
    }
    // Chooses the registration's first row and presses "&Varia"; azione runs on the window.
    template <typename W>
    void rivedi(const QString& registrazione, std::function<void(W*)> azione) {
        for (int i = 0; i < scelta->List1->count(); ++i)
            if (scelta->List1->item(i)->text().endsWith(registrazione)) {
                scelta->List1->setCurrentRow(i);
                break;
            }
        ASSERT_TRUE(scelta->List1->currentItem());
        // The click does not return until the modal window has closed, which is why the work on
        // the window is handed over as a function. The action therefore has to end in something
        // that closes it: an accepted save, a confirmed deletion or close().
        rispondimodale<W>([&] { scelta->command1->click(); }, std::move(azione));
    }
    FatturaAcquisto pagata() const {
        FatturaAcquisto f = esempio();
        // The example paid at once through the bank rather than in cash, so registering it also
        // writes a payment and a movement and lowers the balance of that bank account by the
        // total, 183,00.
        f.pagamento = true;
        f.contanti = false;
        f.testobanca = bancaa;
        f.banca = codicebancaa;
        return f;
    }
    // The example's non-deductible VAT, 11,00, posted after it on that account.
    RisultatoIndetraibile indetraibile(const RisultatoAcquisto& fattura, const QString& conto,
                                       const char* causale) const {
        PostaIndetraibile posta;
        posta.conto = conto;
        posta.importo = QStringLiteral("11,00");
        posta.causale = QString::fromUtf8(causale);
        // The posting carries the unchanged example as its invoice, so this helper fits only a
        // purchase registered from esempio() as it stands. The 11,00 is the VAT of the example's
        // second row, 22 % of 50,00.
        posta.fattura = esempio();
        posta.registrata = fattura;
        return registraindetraibile(posta);
    }
    // Reads the whole archive again at each call, so the value is the stored one at that moment.
    // An account that is not there gives a default-constructed record instead of an error, because
    // operator[] inserts it in the temporary map.
    double saldo(const QString& conto) const { return tutti<RecCc>("cc")[conto].saldo; }
    static void scadenza(const QString& chiave, const RecSf& s) {
        aprisf();
        // A non-fatal check, so that the archive is closed again even when the insertion fails.
        EXPECT_EQ(scrivirecord(hsf, chiave, s, vmx::PutInsert), 0);
        chiudisf();
    }
    // The registration numbers of the VAT rows.
    std::set<QString> registrazioni() const {
        std::set<QString> n;
        for (const auto& [chiave, r] : tutti<RecIa>("ia"))
            n.insert(r.numero_registrazione);
        return n;
    }

    // A reverse-charge purchase: the invoice of the example and its self-invoice number 12 for
    // Rossi Mario at 22 %, written together. Answers the two registration numbers.
    std::pair<QString, QString> coppia() {
        // The purchase is registered first because the self-invoice needs its registration number
        // to be linked to it. The sums agree with the example: 100,00 and 50,00 make 150,00
        // taxable, and 22 % of that is 33,00.
        const RisultatoAcquisto r = registra(esempio());
        BlocchiContatori blocchi;
        EXPECT_TRUE(blocchi.prendi(QStringLiteral("iv"), 244));
        ArchiviAperti archivi({{apriia, chiudiia}, {apriiv, chiudiiv}, {apritt, chiuditt}});
        // Declared after the archives and the counter locks, the transaction is destroyed before
        // them; whatever path leaves this function, it ends while the files are still open and the
        // locks still held.
        vmx::Transaction transazione(hpr);
        const Autofattura a{
            QStringLiteral("16/12/2026"), QStringLiteral("12"),        rossi,
            QStringLiteral("22"),         Importo::dacentesimi(15000), Importo::dacentesimi(3300)};
        const RisultatoAutofattura s = scriviautofattura(a, r.registrazione);
        EXPECT_EQ(s.esito, EsitoAcquisto::Registrata);
        EXPECT_EQ(transazione.commit(), 0);
        return {r.registrazione, s.registrazione};
    }

    // Empty until elenca() creates it, so rivedi() and righe() need elenca() to have run first.
    std::unique_ptr<ANN> scelta;
};

TEST_F(RevisioniAcquisto, APaidInvoiceIsRevisedWithItsPaymentMovementAndBalance) {
    // Read before the registration, so the same figure serves twice: the balance is 183 below it
    // while the payment stands, and back to it once the revision has undone the payment.
    const double saldoprima = saldo(codicebancaa);
    const RisultatoAcquisto r = registra(pagata());
    // Another registration of the supplier with the same number keeps its due date.
    RecSf altra =
        testsupport::scadenzafornitore("A/15", "20251110", "09201", 50, "20260110", "", "rd");
    altra.sfd_registrazione = QStringLiteral("00000999");
    scadenza(QStringLiteral("99999999"), altra);
    // Both maps are taken after the foreign due date has been added, so the comparisons made
    // inside the window also cover that record.
    const auto ia = tutti<RecIa>("ia");
    const auto sf = tutti<RecSf>("sf");
    elenca();
    ASSERT_EQ(righe(r.registrazione), 2);

    rivedi<MCFA2>(r.registrazione, [&](MCFA2* w) {
        EXPECT_EQ(w->windowTitle(), "Revisione fattura acquisto");
        EXPECT_EQ(w->Command2->text(), "&Elimina");
        EXPECT_EQ(w->Check9, nullptr);
        EXPECT_EQ(w->text1->text(), "16/12/2026");
        EXPECT_EQ(w->text2->text(), "A/15");
        EXPECT_EQ(w->text3->text(), "10/12/2026");
        EXPECT_EQ(w->text5->text(), fornitore);
        EXPECT_EQ(w->text7->text(), "7");
        EXPECT_EQ(w->controp[1]->text(), rimborsi);
        EXPECT_EQ(w->importoiva[1]->text(), "11,00");
        EXPECT_EQ(w->text6->text(), "183,00");
        // Opening deleted nothing.
        EXPECT_EQ(tutti<RecIa>("ia"), ia);
        EXPECT_EQ(tutti<RecSf>("sf"), sf);

        // The question names the payment; No changes nothing.
        messaggiotest::accoda(RispostaNo);
        w->command1->click();
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
        EXPECT_TRUE(messaggiotest::prendi()[0].contains("il pagamento del 16/12/2026 di 183,00"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(tutti<RecIa>("ia"), ia);
        EXPECT_DOUBLE_EQ(saldo(codicebancaa), saldoprima - 183);

        // Yes, with the protocol of its own rows.
        messaggiotest::accoda(RispostaSi);
        w->command1->click();
        EXPECT_EQ(messaggiotest::prendi().size(), 1);
    });
    const auto dopo = tutti<RecIa>("ia");
    // Still two rows, all under one new number: the revision replaces the old registration rather
    // than adding to it. The protocol stays 00007, and the payment fields are blank because the
    // revised invoice is saved as unpaid.
    ASSERT_EQ(dopo.size(), 2u);
    const QString nuova = dopo.begin()->second.numero_registrazione;
    EXPECT_NE(nuova, r.registrazione);
    for (const auto& [chiave, riga] : dopo) {
        EXPECT_EQ(riga.numero_registrazione, nuova);
        EXPECT_EQ(riga.protocollo, "00007");
        EXPECT_EQ(riga.pagamento_contestuale, 0);
        EXPECT_EQ(riga.chiave_pp, "");
        EXPECT_EQ(riga.totale_documento, 183);
    }
    EXPECT_TRUE(tutti<RecPp>("pp").empty());
    EXPECT_TRUE(tutti<RecCx>("cx").empty());
    EXPECT_DOUBLE_EQ(saldo(codicebancaa), saldoprima);
    // Its own due dates written anew, open; the other registration's stays.
    const auto scadenze = tutti<RecSf>("sf");
    // Three due dates of the revised invoice plus the foreign one, which has the same supplier and
    // document number but another date and registration.
    ASSERT_EQ(scadenze.size(), 4u);
    EXPECT_EQ(scadenze.at("99999999"), altra);
    for (const auto& [chiave, s] : scadenze)
        if (chiave != "99999999") {
            EXPECT_EQ(s.sfd_registrazione, nuova);
            EXPECT_EQ(s.sfd_data_pag, "");
            EXPECT_EQ(s.sfd_movimento, "");
        }
    // The typed rows follow the registration.
    for (const auto& [chiave, t] : tutti<RecTt>("tt"))
        EXPECT_EQ(t.numero_registrazione, nuova);
    // The counter stays at 7 because the revision reuses the protocol of the rows it replaces;
    // taking a fresh one would leave a gap in the numbering.
    EXPECT_EQ(contatore("prot1"), 7);
    // The list is rebuilt under the new number.
    EXPECT_EQ(righe(r.registrazione), 0);
    // elenca() is not called again here: the chooser has refreshed its own list after the window
    // closed.
    EXPECT_EQ(righe(nuova), 2);
    nessunblocco();
}

TEST_F(RevisioniAcquisto, DeletingAsksFirstAndTheCloseBoxChangesNothing) {
    letturaparam.pg_test_indetraibile = 1;
    const RisultatoAcquisto r = registra(esempio());
    const RisultatoIndetraibile p = indetraibile(r, rimborsi, "Iva indetraibile");
    ASSERT_EQ(p.esito, EsitoAcquisto::Registrata);
    const auto ia = tutti<RecIa>("ia");
    // Two VAT rows of the invoice and one of the non-deductible posting, which is a registration
    // of its own with its own number.
    ASSERT_EQ(ia.size(), 3u);
    elenca();

    // The posting alone is refused.
    for (int i = 0; i < scelta->List1->count(); ++i)
        if (scelta->List1->item(i)->text().endsWith(p.registrazione))
            scelta->List1->setCurrentRow(i);
    ASSERT_TRUE(scelta->List1->currentItem());
    // An empty name means that no modal window opened: the refusal comes from the chooser, before
    // any revision window is made.
    EXPECT_EQ(testsupport::nomemodale([&] { scelta->command1->click(); }), "");
    EXPECT_TRUE(messaggiotest::prendi()[0].contains("insieme alla sua fattura"));

    // Closing without a choice has to be harmless, and the purchase is opened a second time
    // afterwards, which also shows that the first opening left it available.
    rivedi<MCFA2>(r.registrazione, [](MCFA2* w) { w->close(); });
    EXPECT_EQ(tutti<RecIa>("ia"), ia);
    rivedi<MCFA2>(r.registrazione, [&](MCFA2* w) {
        messaggiotest::accoda(RispostaNo);
        w->Command2->click();
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
        EXPECT_EQ(messaggiotest::prendi()[0],
                  "Confermi l'eliminazione della registrazione, con la registrazione della sua "
                  "iva indetraibile?");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(tutti<RecIa>("ia"), ia);
        messaggiotest::accoda(RispostaSi);
        w->Command2->click();
    });
    // All five counts are back to zero, so the deletion took the linked posting along with the
    // invoice and its other records.
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(scelta->List1->count(), 0);
    nessunblocco();
}

TEST_F(RevisioniAcquisto, ARevisedInvoiceRepostsItsNonDeductibleVat) {
    const RisultatoAcquisto r = registra(esempio());
    const RisultatoIndetraibile p = indetraibile(r, onorari, "Iva non detraibile");
    ASSERT_EQ(p.esito, EsitoAcquisto::Registrata);
    elenca();
    // The non-deductible row doubled: 100,00 at "2I".
    rivedi<MCFA2>(r.registrazione, [](MCFA2* w) {
        // Row 1 goes from 50,00 to 100,00 and its VAT from 11,00 to 22,00. With the untouched
        // first row of 100,00 plus 22,00 the total becomes 244,00.
        scriviimponibile(w, 1, "100");
        EXPECT_EQ(w->importoiva[1]->text(), "22,00");
        EXPECT_EQ(w->text6->text(), "244,00");
        // Clears whatever the typing may have produced, so the check after the click concerns the
        // messages of the save alone.
        messaggiotest::pulisci();
        w->command1->click();
        EXPECT_TRUE(messaggiotest::testi().isEmpty())
            << messaggiotest::testi().join("|").toStdString();
    });
    const auto ia = tutti<RecIa>("ia");
    ASSERT_EQ(ia.size(), 3u);
    QString nuova;
    std::vector<RecIa> poste;
    for (const auto& [chiave, riga] : ia) {
        // The posting is told from the invoice rows by its empty VAT code. Both kinds sit in the
        // same archive, and their order by key is not relied upon.
        if (riga.codice_iva.isEmpty())
            poste.push_back(riga);
        else
            nuova = riga.numero_registrazione;
    }
    ASSERT_EQ(poste.size(), 1u);
    // The posting is written anew under its own new number and linked to the invoice's new one.
    // Account and description are those first given, while the amount follows the revised VAT, 22
    // instead of 11.
    EXPECT_NE(poste[0].numero_registrazione, p.registrazione);
    EXPECT_EQ(poste[0].registrazione_collegata, nuova);
    EXPECT_EQ(poste[0].importo_indetraibile, 22);
    EXPECT_EQ(poste[0].conto, codiceonorari);
    EXPECT_EQ(poste[0].causale, "Iva non detraibile");
    EXPECT_EQ(poste[0].totale_documento, 244);
    // The registration date 16/12/2026 as 20261216, followed by the five-digit protocol 00007: the
    // posting shares the protocol of its invoice.
    EXPECT_EQ(poste[0].data_protocollo, "2026121600007");
}

// In a revision too a code typed over is the row's VAT at once: saved by its Alt key before
// the box is left, the new registration keeps the code with the VAT shown.
TEST_F(RevisioniAcquisto, ACodeTypedOverIsStoredWithTheVatShown) {
    const RisultatoAcquisto r = registra(esempio());
    elenca();
    rivedi<MCFA2>(r.registrazione, [](MCFA2* w) {
        w->codiva[0]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Selecting everything makes the typed digits replace the old code instead of being added
        // to it. The box is not left afterwards, so the VAT checked next must come from the typing
        // itself: 10 % of 100,00 is 10,00, and with 50,00 and its 11,00 the total is 171,00.
        w->codiva[0]->selectAll();
        QTest::keyClicks(w->codiva[0], QStringLiteral("10"));
        EXPECT_EQ(w->importoiva[0]->text(), "10,00");
        EXPECT_EQ(w->text6->text(), "171,00");
        messaggiotest::pulisci();
        testsupport::premi(w->command1, Qt::Key_R, false);
        EXPECT_TRUE(messaggiotest::testi().isEmpty())
            << messaggiotest::testi().join("|").toStdString();
    });
    const auto ia = tutti<RecIa>("ia");
    ASSERT_EQ(ia.size(), 2u);
    EXPECT_EQ(ia.begin()->second.codice_iva, "10");
    EXPECT_EQ(ia.begin()->second.iva, 10);
    EXPECT_EQ(ia.begin()->second.totale_documento, 171);
}

// The description kept for the next posting, not saved, is told; the posting stands.
TEST_F(RevisioniAcquisto, ADescriptionTheDiskRefusesIsTold) {
    letturaparam.pg_test_indetraibile = 1;
    const RisultatoAcquisto r = registra(esempio());
    RisultatoIndetraibile p;
    // The registration runs inside the helper, so its result is assigned to a variable declared
    // outside. The macro ends the test if the helper fails fatally; otherwise the values checked
    // below would mean nothing.
    ASSERT_NO_FATAL_FAILURE(testsupport::nonsalvatodetto(
        cartelladati + "des.dat", [&] { p = indetraibile(r, rimborsi, "Iva indetraibile"); }));
    // The two outcomes are independent: the posting is registered although the description could
    // not be kept, and no description is offered for the next one.
    EXPECT_EQ(p.esito, EsitoAcquisto::Registrata);
    EXPECT_EQ(causaleindetraibile(), QString());
}

TEST_F(RevisioniAcquisto, AnotherRegistrationsProtocolIsRefused) {
    registra(esempio());
    FatturaAcquisto seconda = esempio();
    // Number and protocol differ from those of the first invoice, so both registrations stand and
    // protocol 7 belongs to the other one when it is typed here.
    seconda.numero = QStringLiteral("A/16");
    seconda.protocollo = QStringLiteral("9");
    const RisultatoAcquisto r = registra(seconda);
    const auto ia = tutti<RecIa>("ia");
    elenca();
    rivedi<MCFA2>(r.registrazione, [&](MCFA2* w) {
        w->text7->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(w->text7->text(), "9"); // nothing proposed
        w->text7->setText(QStringLiteral("7"));
        QTest::keyClick(w->text7, Qt::Key_Tab);
        QApplication::processEvents();
        // The check runs on leaving the box and once more on saving. The first message does not
        // stop the user from pressing the button with the same protocol still in place, so the
        // save has to refuse it by itself.
        EXPECT_EQ(messaggiotest::prendi(),
                  QStringList{QStringLiteral("Protocollo già registrato")});
        w->command1->click();
        EXPECT_EQ(messaggiotest::prendi(),
                  QStringList{QStringLiteral("Protocollo già registrato")});
        EXPECT_EQ(tutti<RecIa>("ia"), ia);
        w->close();
    });
    EXPECT_EQ(tutti<RecIa>("ia"), ia);
}

TEST_F(RevisioniAcquisto, ACreditNoteRevisedStaysNegatedWithItsDueDate) {
    // With this parameter set the credit note gets a due date of its own, a single one, which the
    // revision then has to replace.
    letturaparam.pg_registra_nota_credito_scad = 1;
    const FatturaAcquisto n = nota();
    const RisultatoAcquisto r = registra(n);
    ASSERT_EQ(tutti<RecSf>("sf").size(), 1u);
    elenca();
    rivedi<MCCA2>(r.registrazione, [](MCCA2* w) {
        EXPECT_EQ(w->windowTitle(), "Revisione nota di credito fornitore");
        // The window shows positive amounts while the archive holds them negated. A save with
        // nothing changed must turn the sign exactly once: 100,00 and 122,00 go back as -100 and
        // -122, and the due date as -122 too.
        EXPECT_EQ(w->imponibile[0]->text(), "100,00");
        EXPECT_EQ(w->text6->text(), "122,00");
        w->command1->click();
        EXPECT_TRUE(messaggiotest::testi().isEmpty())
            << messaggiotest::testi().join("|").toStdString();
    });
    const auto ia = tutti<RecIa>("ia");
    ASSERT_EQ(ia.size(), 1u);
    const RecIa& riga = ia.begin()->second;
    EXPECT_NE(riga.numero_registrazione, r.registrazione);
    EXPECT_EQ(riga.imponibile, -100);
    EXPECT_EQ(riga.totale_documento, -122);
    const auto sf = tutti<RecSf>("sf");
    ASSERT_EQ(sf.size(), 1u);
    EXPECT_EQ(sf.begin()->second.sfd_importo, -122);
    EXPECT_EQ(sf.begin()->second.sfd_tipo, "rd");
    EXPECT_EQ(sf.begin()->second.sfd_registrazione, riga.numero_registrazione);
    nessunblocco();
}

TEST_F(RevisioniAcquisto, AnInvoiceByVatCodeOnlyTakesItsDueDatesByNumberAndDate) {
    FatturaAcquisto f = senzaconto();
    f.protocollo = QStringLiteral("12");
    const RisultatoAcquisto r = registra(f);
    ASSERT_EQ(tutti<RecSf>("sf").size(), 3u);
    // Last year's invoice of the same number keeps its due date.
    const RecSf vecchia =
        testsupport::scadenzafornitore("B-44", "20251111", "09201", 70, "20260111", "", "rd");
    scadenza(QStringLiteral("99999999"), vecchia);
    elenca();
    rivedi<MCFAW2>(r.registrazione, [](MCFAW2* w) {
        EXPECT_EQ(w->windowTitle(), "Revisione fattura acquisto senza indicazione del conto");
        // This window has no account boxes, so the pointers are null and code shared with the
        // other windows has to test them before use.
        EXPECT_EQ(w->controp[0], nullptr);
        EXPECT_EQ(w->text7->text(), "12");
        EXPECT_EQ(w->codiva[1]->text(), "E");
        EXPECT_EQ(w->text6->text(), "172,00");
        messaggiotest::accoda(RispostaSi);
        w->Command2->click();
    });
    EXPECT_TRUE(tutti<RecIa>("ia").empty());
    EXPECT_TRUE(tutti<RecTt>("tt").empty());
    const auto sf = tutti<RecSf>("sf");
    // The three due dates of the deleted invoice are gone. What is left has the same number but is
    // dated 11/11/2025, so matching by number alone would have removed it as well.
    ASSERT_EQ(sf.size(), 1u);
    EXPECT_EQ(sf.begin()->second, vecchia);
}

// A due date names its document as whoever wrote it did: a number of digits with or without
// its leading zeros, the date as yyyymmdd or dd/mm/yyyy. The revision takes every one of its
// document and number, and leaves another document's or registration's.
TEST_F(RevisioniAcquisto, ItsDueDatesAreFoundWhicheverFormTheirDocumentTakes) {
    FatturaAcquisto f = esempio();
    f.numero = QStringLiteral("0015");
    const RisultatoAcquisto r = registra(f);
    const auto registrata = tutti<RecSf>("sf");
    ASSERT_FALSE(registrata.empty());
    const QString altra = QStringLiteral("00000099");
    // The registration and the supplier are pointers because their values are known only at run
    // time. The first four cases differ from the registered document in form alone: 0015, 15 and
    // 00015 are the same number without leading zeros. Each of the other five differs in one real
    // respect: number, a letter in the number, date, registration or supplier.
    const struct {
        const char* numero;
        const char* data;
        const QString* registrazione;
        const QString* fornitore;
        bool sua;
    } casi[] = {
        {"0015", "20261210", &r.registrazione, &codicefornitore, true},
        {"15", "20261210", &r.registrazione, &codicefornitore, true},
        {"00015", "10/12/2026", &r.registrazione, &codicefornitore, true},
        {"0015", "10/12/2026", &r.registrazione, &codicefornitore, true},
        {"16", "20261210", &r.registrazione, &codicefornitore, false},
        {"A15", "20261210", &r.registrazione, &codicefornitore, false},
        {"0015", "11/12/2026", &r.registrazione, &codicefornitore, false},
        {"0015", "20261210", &altra, &codicefornitore, false},
        {"0015", "20261210", &r.registrazione, &codicerossi, false},
    };
    std::map<QString, RecSf> aggiunte;
    for (size_t i = 0; i < std::size(casi); ++i) {
        RecSf s = testsupport::scadenzafornitore(casi[i].numero, casi[i].data, "", 10, "20270110",
                                                 "", "rd");
        s.sfd_forn = *casi[i].fornitore;
        // This field joins supplier and due date, so it is built again after the supplier has been
        // replaced; otherwise the record would contradict itself.
        s.sfd_forn_scadenza = s.sfd_forn + s.sfd_scadenza;
        s.sfd_registrazione = *casi[i].registrazione;
        // One digit is appended to the key, so the nine cases get 90000000 to 90000008, in the
        // order of the table. A tenth case would still fit; an eleventh would lengthen the key.
        const QString chiave = QStringLiteral("9000000%1").arg(i);
        scadenza(chiave, s);
        aggiunte.emplace(chiave, s);
    }
    const auto letta = leggiacquisto(r.registrazione);
    ASSERT_TRUE(letta);
    for (size_t i = 0; i < std::size(casi); ++i) {
        SCOPED_TRACE(i);
        // The matching rule is tried by itself first, so a failure names the case at fault; the
        // deletion below then shows that the same rule decides what is really removed.
        EXPECT_EQ(
            scadenzadellarevisione(letta->revisione, aggiunte[QStringLiteral("9000000%1").arg(i)]),
            casi[i].sua);
    }

    // Deleting the purchase takes its own with it, whatever their form, and nothing else.
    ASSERT_TRUE(eliminaacquisto(letta->revisione));
    // The two lists are compared in order. The map yields its keys ascending and the expected ones
    // are built with a rising index, so both should read 90000004 to 90000008. The due dates
    // written by the registration itself must be gone as well.
    QStringList rimaste, attese;
    for (const auto& [chiave, s] : tutti<RecSf>("sf"))
        rimaste << chiave;
    for (size_t i = 0; i < std::size(casi); ++i)
        if (!casi[i].sua) attese << QStringLiteral("9000000%1").arg(i);
    EXPECT_EQ(rimaste, attese);
    EXPECT_TRUE(tutti<RecIa>("ia").empty());
}

TEST_F(RevisioniAcquisto, MoneyThatCannotBeTakenBackRefusesTheRevision) {
    const struct {
        const char* caso;
        void (*guasta)(const QString& registrazione);
        const char* testo;
    } casi[] = {
        {"the payment's movement deleted meanwhile",
         [](const QString&) {
             apricx();
             // Positions at the start of the archive so that the next read gives its first
             // movement, the one written by the payment just registered.
             VmxBOF(hcx, 0);
             RecCx m;
             QString chiave;
             ASSERT_EQ(leggirecord(hcx, 0, vmx::ModeNext, QString(), m, nullptr, &chiave), 0);
             ASSERT_EQ(cancellarecord(hcx, chiave), 0);
             chiudicx();
         },
         "non ha un movimento di cassa o banca riconoscibile"},
        {"a due date paid later from the cash book",
         [](const QString& registrazione) {
             aprisf();
             RecSf s;
             QString chiave;
             // Finds the supplier's first due date, then walks forward until one belongs to the
             // wanted registration, since the supplier may have others. Reaching the end gives a
             // non-zero state, which the assertion below catches.
             int16_t stato =
                 leggirecord(hsf, 3, vmx::ModeEqual, QStringLiteral("09201"), s, nullptr, &chiave);
             while (stato == 0 && s.sfd_registrazione != registrazione)
                 stato = leggirecord(hsf, 3, vmx::ModeNext, QString(), s, nullptr, &chiave);
             ASSERT_EQ(stato, 0);
             s.sfd_data_pag = QStringLiteral("20261220");
             s.sfd_movimento = QStringLiteral("00000077");
             ASSERT_EQ(scrivirecord(hsf, chiave, s, vmx::PutReplace), 0);
             chiudisf();
         },
         "risulta pagata il 20/12/2026"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // The opening words of the description choose the invoice to register, paid or not, so
        // rewording a case can change what it tests.
        const bool pagamento = std::string(c.caso).starts_with("the payment");
        FatturaAcquisto f = pagamento ? pagata() : esempio();
        // The first case leaves its purchase in the archive, so the second needs another protocol
        // and document number to be accepted.
        f.protocollo = pagamento ? QStringLiteral("21") : QStringLiteral("22");
        f.numero = f.protocollo;
        const RisultatoAcquisto r = registra(f);
        c.guasta(r.registrazione);
        const auto ia = tutti<RecIa>("ia");
        const auto sf = tutti<RecSf>("sf");
        elenca();
        for (int i = 0; i < scelta->List1->count(); ++i)
            if (scelta->List1->item(i)->text().endsWith(r.registrazione))
                scelta->List1->setCurrentRow(i);
        messaggiotest::pulisci();
        // The refusal comes before any window opens, and a single message gives the reason. The
        // stored payment date 20261220 appears in it as 20/12/2026.
        EXPECT_EQ(testsupport::nomemodale([&] { scelta->command1->click(); }), "");
        ASSERT_EQ(messaggiotest::testi().size(), 1);
        EXPECT_TRUE(messaggiotest::testi()[0].contains(QString::fromUtf8(c.testo)))
            << messaggiotest::testi()[0].toStdString();
        EXPECT_EQ(tutti<RecIa>("ia"), ia);
        EXPECT_EQ(tutti<RecSf>("sf"), sf);
    }
}

TEST_F(RevisioniAcquisto, AReverseChargePurchaseIsRevisedTogetherWithItsSelfInvoice) {
    const auto [acquisto, autofattura] = coppia();
    elenca();
    // The first row raised to 200,00: the self-invoice follows the new sums.
    rivedi<MCFA2>(acquisto, [](MCFA2* w) {
        scriviimponibile(w, 0, "200");
        // 200,00 and 50,00 taxable with 44,00 and 11,00 of VAT give 305,00. The self-invoice is
        // expected to carry the same sums on one row, 250 and 55.
        EXPECT_EQ(w->text6->text(), "305,00");
        w->command1->click();
        EXPECT_TRUE(messaggiotest::testi().isEmpty())
            << messaggiotest::testi().join("|").toStdString();
    });
    const auto ia = tutti<RecIa>("ia");
    ASSERT_EQ(ia.size(), 2u);
    const QString nuovo = ia.begin()->second.numero_registrazione;
    const auto iv = tutti<RecIv>("iv");
    ASSERT_EQ(iv.size(), 1u);
    const RecIv& vendita = iv.begin()->second;
    // The self-invoice is also written anew, under a new registration number, but keeps its
    // document number 12. The link has to hold both ways: its row names the new purchase, and each
    // purchase row names it.
    EXPECT_NE(vendita.numero_registrazione, autofattura);
    EXPECT_EQ(vendita.numero_documento, "00012");
    EXPECT_EQ(vendita.cliente, codicerossi);
    EXPECT_EQ(vendita.codice_iva, "22");
    EXPECT_EQ(vendita.imponibile, 250);
    EXPECT_EQ(vendita.iva, 55);
    EXPECT_EQ(vendita.registrazione_collegata, nuovo);
    for (const auto& [chiave, riga] : ia)
        EXPECT_EQ(riga.registrazione_collegata, vendita.numero_registrazione);
    // The typed rows: the purchase's two and the self-invoice's one, all new.
    const auto tt = tutti<RecTt>("tt");
    ASSERT_EQ(tt.size(), 3u);
    for (const auto& [chiave, t] : tt)
        EXPECT_TRUE(t.numero_registrazione == nuovo ||
                    t.numero_registrazione == vendita.numero_registrazione);
    // The supplier is owed the new taxable, as at the first save: the VAT is the buyer's own.
    double dovuto = 0;
    for (const auto& [chiave, sf] : tutti<RecSf>("sf"))
        if (sf.sfd_registrazione == nuovo) dovuto += sf.sfd_importo;
    EXPECT_DOUBLE_EQ(dovuto, 250);
    nessunblocco();
}

TEST_F(RevisioniAcquisto, DeletingAReverseChargePurchaseDeletesBothHalves) {
    const auto [acquisto, autofattura] = coppia();
    elenca();
    rivedi<MCFA2>(acquisto, [&](MCFA2* w) {
        messaggiotest::accoda(RispostaSi);
        w->Command2->click();
        EXPECT_EQ(messaggiotest::prendi(),
                  QStringList{QStringLiteral("Confermi l'eliminazione della registrazione, con la "
                                             "sua autofattura (registrazione ") +
                              autofattura + QStringLiteral(")?")});
    });
    // One confirmation covers both halves: purchase rows, self-invoice, typed rows and due dates
    // all go together.
    EXPECT_TRUE(tutti<RecIa>("ia").empty());
    EXPECT_TRUE(tutti<RecIv>("iv").empty());
    EXPECT_TRUE(tutti<RecTt>("tt").empty());
    EXPECT_TRUE(tutti<RecSf>("sf").empty());
}

TEST_F(RevisioniAcquisto, AFailingSelfInvoiceLeavesBothHalvesAsTheyWere) {
    const auto [acquisto, autofattura] = coppia();
    // Another workstation registers a sales invoice under the self-invoice's number meanwhile.
    apriiv();
    // A copy of the self-invoice, so the document number clashes. With another registration
    // number, no origin and no link it counts as an ordinary sales invoice, not as the half that
    // the revision is about to replace.
    RecIv altra = tutti<RecIv>("iv").begin()->second;
    altra.numero_registrazione = QStringLiteral("00000999");
    altra.origine = 0;
    altra.registrazione_collegata.clear();
    ASSERT_EQ(scrivirecord(hiv, QStringLiteral(" 999"), altra, vmx::PutInsert), 0);
    chiudiiv();
    const auto ia = tutti<RecIa>("ia");
    const auto iv = tutti<RecIv>("iv");
    const auto tt = tutti<RecTt>("tt");
    const auto sf = tutti<RecSf>("sf");
    // Taken after the foreign invoice is in place and together with the four archives: a failure
    // in the second half must undo what was done for the first, counters included.
    const Contatori prima = contatori();
    elenca();
    rivedi<MCFA2>(acquisto, [](MCFA2* w) {
        w->command1->click();
        EXPECT_EQ(messaggiotest::prendi(),
                  QStringList{QStringLiteral("Fattura vendita già registrata")});
        EXPECT_TRUE(w->isVisible());
        w->close();
    });
    EXPECT_EQ(tutti<RecIa>("ia"), ia);
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(tutti<RecTt>("tt"), tt);
    EXPECT_EQ(tutti<RecSf>("sf"), sf);
    EXPECT_EQ(contatori(), prima);
    nessunblocco();
}

TEST_F(RevisioniAcquisto, ARegistrationDeletedMeanwhileIsNotWrittenAgain) {
    const RisultatoAcquisto r = registra(esempio());
    const Contatori prima = contatori();
    elenca();
    rivedi<MCFA2>(r.registrazione, [&](MCFA2* w) {
        // Esc closes nothing.
        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        // Another workstation deletes the registration.
        apriia();
        // tutti() returns a copy, so deleting from the archive does not disturb the loop.
        for (const auto& [chiave, riga] : tutti<RecIa>("ia"))
            ASSERT_EQ(cancellarecord(hia, chiave), 0);
        chiudiia();
        w->command1->click();
        ASSERT_EQ(messaggiotest::testi().size(), 1);
        EXPECT_TRUE(messaggiotest::prendi()[0].contains("eliminata da un'altra postazione"));
        EXPECT_TRUE(w->isVisible());
        w->close();
    });
    EXPECT_TRUE(tutti<RecIa>("ia").empty());
    // Only the VAT rows were deleted above, so the two typed rows are still there. Had the late
    // save gone through, there would be VAT rows again and the counters would have moved.
    EXPECT_EQ(tutti<RecTt>("tt").size(), 2u);
    EXPECT_EQ(contatori(), prima);
    nessunblocco();
}

// Two workstations read the same purchase; one saves its revision or deletes it, then the other
// does the opposite: the late one is refused with the message and writes nothing, also when a
// payment went with it.
TEST_F(RevisioniAcquisto, ARevisionAndACancellationRacingEachOtherOnlyTheFirstCounts) {
    const struct {
        // The four cases combine unpaid or paid with revision first or deletion first. Each has
        // its own protocol and document number, because a revision that wins leaves its purchase
        // in the archive for the cases that follow.
        const char* protocollo;
        bool pagata, revisioneprima;
    } casi[] = {{"7", false, true}, {"8", false, false}, {"9", true, true}, {"10", true, false}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.protocollo);
        FatturaAcquisto f = caso.pagata ? pagata() : esempio();
        f.protocollo = caso.protocollo;
        f.numero = QStringLiteral("A/") + caso.protocollo;
        const RisultatoAcquisto prima = registra(f);
        // Both copies are read before either is used, so the loser acts on what the purchase was
        // before the winner changed it. The second argument of registraacquisto() is what makes
        // the call a revision instead of a new registration.
        const auto qui = leggiacquisto(prima.registrazione);
        const auto altrove = leggiacquisto(prima.registrazione);
        ASSERT_TRUE(qui && altrove);
        const auto rivedi = [&] {
            return registraacquisto(qui->fattura, &qui->revisione).esito ==
                   EsitoAcquisto::Registrata;
        };
        const auto elimina = [&] { return eliminaacquisto(altrove->revisione); };
        ASSERT_TRUE(caso.revisioneprima ? rivedi() : elimina())
            << messaggiotest::testi().join("|").toStdString();
        // Taken after the winner has finished, not before the race: the winner's changes must
        // stand and the loser must add none, in the bank balance either.
        const auto ia = tutti<RecIa>("ia");
        const auto pp = tutti<RecPp>("pp");
        const auto sf = tutti<RecSf>("sf");
        const auto cx = tutti<RecCx>("cx");
        const double saldoprima = saldo(codicebancaa);
        messaggiotest::pulisci();
        EXPECT_FALSE(caso.revisioneprima ? elimina() : rivedi());
        EXPECT_EQ(messaggiotest::testi(), QStringList{registrazionemodificata});
        EXPECT_EQ(tutti<RecIa>("ia"), ia);
        EXPECT_EQ(tutti<RecPp>("pp"), pp);
        EXPECT_EQ(tutti<RecSf>("sf"), sf);
        EXPECT_EQ(tutti<RecCx>("cx"), cx);
        EXPECT_DOUBLE_EQ(saldo(codicebancaa), saldoprima);
        nessunblocco();
    }
}

TEST_F(RevisioniAcquisto, ARevisionEmptiedOfItsAmountsIsRefusedNotDeleted) {
    const RisultatoAcquisto n = registra(nota());
    FatturaAcquisto f = senzaconto();
    f.protocollo = QStringLiteral("9");
    const RisultatoAcquisto s = registra(f);
    const auto ia = tutti<RecIa>("ia");
    elenca();
    // Takes the base window, so the same steps serve both kinds. The account boxes are missing in
    // one of them, hence the null test, and the totals are recomputed by hand after the boxes have
    // been cleared from code.
    const auto svuota = [](MCFA* w) {
        for (size_t i = 0; i < righeacquisto; ++i)
            for (QLineEdit* c : {w->controp[i], w->imponibile[i], w->codiva[i], w->importoiva[i]})
                if (c) c->clear();
        w->calcolatotali();
        w->command1->click();
        EXPECT_EQ(messaggiotest::prendi(),
                  QStringList{QStringLiteral("NON E' STATO INSERITO L'IMPORTO DELLA FATTURA")});
        // The refusal also brings the user back to the total. An emptied form must not be taken as
        // a request to delete, so the rows are compared at the end.
        EXPECT_EQ(w->focusWidget(), w->text6);
        w->close();
    };
    rivedi<MCCA2>(n.registrazione, svuota);
    rivedi<MCFAW2>(s.registrazione, svuota);
    EXPECT_EQ(tutti<RecIa>("ia"), ia);
}

TEST_F(RevisioniAcquisto, APurchaseWhoseSelfInvoiceIsGoneCanOnlyBeDeleted) {
    const auto [acquisto, autofattura] = coppia();
    apriiv();
    // Removes the self-invoice's VAT rows alone, leaving the purchase with a link to a
    // registration that no longer exists.
    for (const auto& [chiave, riga] : tutti<RecIv>("iv"))
        ASSERT_EQ(cancellarecord(hiv, chiave), 0);
    chiudiiv();
    const auto ia = tutti<RecIa>("ia");
    elenca();
    rivedi<MCFA2>(acquisto, [&](MCFA2* w) {
        // Saving is refused because there is no self-invoice left to write anew with the purchase.
        // The window stays open, and the deletion tried next in the same window is accepted.
        w->command1->click();
        ASSERT_EQ(messaggiotest::testi().size(), 1);
        EXPECT_TRUE(messaggiotest::prendi()[0].startsWith(
            "L'autofattura collegata non risulta nel registro iva vendite"));
        EXPECT_EQ(tutti<RecIa>("ia"), ia);
        messaggiotest::accoda(RispostaSi);
        w->Command2->click();
    });
    EXPECT_TRUE(tutti<RecIa>("ia").empty());
    // The purchase's typed rows and the self-invoice's went with it.
    EXPECT_TRUE(tutti<RecTt>("tt").empty());
}

} // namespace
