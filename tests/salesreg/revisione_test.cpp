/*
 * Reads a saved registration back, saves it again or deletes it, and checks that the old records
 * go away together and that nothing else is touched. leggiregistrazione returns two parts:
 * fattura, which may be edited, and revisione, which goes back as it was read to registrafattura
 * or eliminaregistrazione, so that a registration changed in the meantime is recognised. The first
 * tests call these functions directly. The others go through the windows mcfv2 and mccv2, which
 * take the registration to load from chiavericerca, and drive them with clicks, keys and answers
 * queued for the messages.
 */
#include "common/contatori.h"
#include "common/messaggio.h"
#include "salesreg/mcfv.h"
#include "salesreg/revisione.h"
#include "vendite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

class Revisioni : public Vendite {
protected:
    // A failed registration is reported with EXPECT because an ASSERT cannot be used in a function
    // that returns a value. The test therefore goes on with whatever result came back.
    RisultatoFattura registra(const FatturaVendita& f) {
        const RisultatoFattura r = registrafattura(f);
        EXPECT_EQ(r.esito, EsitoFattura::Registrata)
            << messaggiotest::testi().join("|").toStdString();
        return r;
    }
    // Puts a due date straight into the table, without a registration behind it. The key must be
    // one that the counters will not reach during the test, because the record is inserted and not
    // replaced.
    void scadenza(const QString& chiave, const RecSd& s) {
        aprisd();
        EXPECT_EQ(scrivirecord(hsd, chiave, s, vmx::PutInsert), 0);
        chiudisd();
    }
    // Gives one entry per due date, repetitions included, so that a single comparison checks both
    // how many there are and which registration they point to.
    std::vector<QString> registrazioni() const {
        std::vector<QString> n;
        for (const auto& [chiave, s] : tutti<RecSd>("sd"))
            n.push_back(s.scd_registrazione);
        return n;
    }
};

TEST_F(Revisioni, ReadingDeletesNothingAndAnUnchangedSaveReplacesTheRegistration) {
    const RisultatoFattura prima = registra(esempio());
    const auto iv = tutti<RecIv>("iv");
    const auto tt = tutti<RecTt>("tt");
    const auto sd = tutti<RecSd>("sd");
    const auto letta = leggiregistrazione(prima.registrazione);
    ASSERT_TRUE(letta);
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(tutti<RecTt>("tt"), tt);
    EXPECT_EQ(tutti<RecSd>("sd"), sd);
    // A reference into letta, which has to outlive it. The copy made further down is the one that
    // gets changed.
    const FatturaVendita& f = letta->fattura;
    const FatturaVendita e = esempio();
    EXPECT_EQ(f.numero, "12");
    EXPECT_EQ(f.cliente, rossi);
    EXPECT_EQ(f.dataregistrazione, e.dataregistrazione);
    EXPECT_FALSE(f.notacredito);
    for (size_t i = 0; i < righeimporti; ++i) {
        EXPECT_EQ(f.righe[i].conto, e.righe[i].conto) << i;
        EXPECT_EQ(f.righe[i].imponibile, e.righe[i].imponibile) << i;
        EXPECT_EQ(f.righe[i].importo, e.righe[i].importo) << i;
    }
    // The totals are taken from the invoice as it was first entered, while the rest is what was
    // read back.
    FatturaVendita salvata = f;
    salvata.totale = e.totale;
    salvata.totaleiva = e.totaleiva;
    // The second argument makes this a replacement. Without it number 12 would be refused as
    // already registered, since the old rows are still in the table when the save begins.
    const RisultatoFattura dopo = registrafattura(salvata, &letta->revisione);
    ASSERT_EQ(dopo.esito, EsitoFattura::Registrata)
        << messaggiotest::testi().join("|").toStdString();
    // A revision does not write over the old records: it removes them and registers again under a
    // new number. The row counts equal to those of one invoice prove the removal, and the loops
    // prove that no row still has the old number.
    EXPECT_NE(dopo.registrazione, prima.registrazione);
    EXPECT_EQ(quanti(), (std::vector<size_t>{3, 0, 5, 3, 0}));
    for (const auto& [chiave, r] : tutti<RecIv>("iv"))
        EXPECT_EQ(r.numero_registrazione, dopo.registrazione);
    for (const auto& [chiave, r] : tutti<RecTt>("tt"))
        EXPECT_EQ(r.numero_registrazione, dopo.registrazione);
    EXPECT_EQ(registrazioni(), std::vector<QString>(3, dopo.registrazione));
    nessunblocco();
}

// Revising a collected invoice undoes its collection: the collection record and the movement go,
// the cash balance falls from 1168.80 to 0 and the new due dates are open. The user has to collect
// it again.
TEST_F(Revisioni, ACollectedFeeNoteTakesItsCollectionMovementAndBalanceAlong) {
    FatturaVendita f = esempio();
    f.incasso = true;
    const RisultatoFattura prima = registra(f);
    ASSERT_DOUBLE_EQ(saldo(cassa), 1168.8);
    // Last year's document of the same client and number keeps its due date.
    RecSd vecchia =
        testsupport::scadenzacliente("00012", "20251110", "09001", 50, "20260110", "", "rd");
    // This record has the same client and number but a date in the year before. A removal that
    // looked for due dates by client and number alone would take it away too.
    scadenza("99999999", vecchia);

    auto letta = leggiregistrazione(prima.registrazione);
    ASSERT_TRUE(letta);
    EXPECT_FALSE(letta->revisione.movimento.isEmpty());
    letta->fattura.totale = f.totale;
    letta->fattura.totaleiva = f.totaleiva;
    const RisultatoFattura dopo = registrafattura(letta->fattura, &letta->revisione);
    ASSERT_EQ(dopo.esito, EsitoFattura::Registrata)
        << messaggiotest::testi().join("|").toStdString();
    // Four due dates: three from the revised invoice and the one from last year.
    EXPECT_EQ(quanti(), (std::vector<size_t>{3, 0, 5, 4, 0}));
    EXPECT_DOUBLE_EQ(saldo(cassa), 0.0);
    for (const auto& [chiave, s] : tutti<RecSd>("sd"))
        if (chiave != "99999999") {
            EXPECT_EQ(s.scd_data_pag, "");
            EXPECT_EQ(s.scd_registrazione, dopo.registrazione);
        }
    EXPECT_EQ(tutti<RecSd>("sd").at("99999999"), vecchia);

    // Deleted: nothing of it stays, last year's due date does.
    auto ancora = leggiregistrazione(dopo.registrazione);
    ASSERT_TRUE(ancora);
    ASSERT_TRUE(eliminaregistrazione(ancora->revisione));
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 1, 0}));
    nessunblocco();
}

// Two workstations read the same registration; one saves its revision or deletes it, then the
// other does the opposite. The late one finds it changed or gone after its lock: refused with
// the message, nothing written, also when a collection went with it.
TEST_F(Revisioni, ARevisionAndACancellationRacingEachOtherOnlyTheFirstCounts) {
    // The cases cover both orders, each with and without a collection. Every case has its own
    // number because what an earlier one leaves in the tables stays there for the next.
    const struct {
        const char* numero;
        bool incasso, revisioneprima;
    } casi[] = {{"12", false, true}, {"13", false, false}, {"14", true, true}, {"15", true, false}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.numero);
        FatturaVendita f = esempio();
        f.numero = caso.numero;
        f.incasso = caso.incasso;
        const RisultatoFattura prima = registra(f);
        // Both readings are made before either operation, so each holds the same picture of the
        // registration, as two workstations would.
        auto qui = leggiregistrazione(prima.registrazione);
        const auto altrove = leggiregistrazione(prima.registrazione);
        ASSERT_TRUE(qui && altrove);
        qui->fattura.totale = f.totale;
        qui->fattura.totaleiva = f.totaleiva;
        const auto rivedi = [&] {
            return registrafattura(qui->fattura, &qui->revisione).esito == EsitoFattura::Registrata;
        };
        const auto elimina = [&] { return eliminaregistrazione(altrove->revisione); };
        ASSERT_TRUE(caso.revisioneprima ? rivedi() : elimina())
            << messaggiotest::testi().join("|").toStdString();
        // The tables are copied after the first operation and not before it: what must stay
        // unchanged is the winner's result.
        const auto iv = tutti<RecIv>("iv");
        const auto pp = tutti<RecPp>("pp");
        const auto sd = tutti<RecSd>("sd");
        const auto cx = tutti<RecCx>("cx");
        const double saldoprima = saldo(cassa);
        messaggiotest::pulisci();
        EXPECT_FALSE(caso.revisioneprima ? elimina() : rivedi());
        EXPECT_EQ(messaggiotest::testi(), QStringList{registrazionemodificata});
        EXPECT_EQ(tutti<RecIv>("iv"), iv);
        EXPECT_EQ(tutti<RecPp>("pp"), pp);
        EXPECT_EQ(tutti<RecSd>("sd"), sd);
        EXPECT_EQ(tutti<RecCx>("cx"), cx);
        EXPECT_DOUBLE_EQ(saldo(cassa), saldoprima);
        nessunblocco();
    }
}

// The due date is marked as paid with a movement that the test never writes. Revising would have
// to undo a payment that cannot be traced, so the reading itself is refused, with a message giving
// the payment date, and the VAT rows stay as they were.
TEST_F(Revisioni, ACollectionWhoseMoneyCannotBeFoundIsRefused) {
    const RisultatoFattura r = registra(esempio());
    // A due date paid later from the cash book.
    aprisd();
    RecSd s;
    QString chiave;
    // Looks up a due date by client code and also fetches its key, which the replacement below
    // needs to write back to the same record.
    ASSERT_EQ(leggirecord(hsd, 3, vmx::ModeEqual, codicerossi, s, nullptr, &chiave), 0);
    s.scd_data_pag = "20261220";
    s.scd_movimento = "00000077";
    ASSERT_EQ(scrivirecord(hsd, chiave, s, vmx::PutReplace), 0);
    chiudisd();
    const auto iv = tutti<RecIv>("iv");
    EXPECT_FALSE(leggiregistrazione(r.registrazione));
    ASSERT_EQ(messaggiotest::testi().size(), 1);
    EXPECT_TRUE(messaggiotest::testi()[0].contains("incassata il 20/12/2026"));
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
}

// The signs and the number are turned back on reading: the taxable amount is "100" as typed
// although a credit note is stored with negative totals, and the number is 15 with the separate
// register marked, not the stored 20015.
TEST_F(Revisioni, ACreditNoteReadsBackAsACreditNote) {
    FatturaVendita n;
    n.notacredito = true;
    n.dataregistrazione = "16/12/2026";
    n.numero = "15";
    n.sezionale = true;
    n.cliente = rossi;
    n.totale = "122,00";
    n.righe[0] = {onorari, "100", "22", "22,00", "", ""};
    const RisultatoFattura r = registra(n);
    const auto letta = leggiregistrazione(r.registrazione);
    ASSERT_TRUE(letta);
    EXPECT_TRUE(letta->fattura.notacredito);
    EXPECT_TRUE(letta->fattura.sezionale);
    EXPECT_EQ(letta->fattura.numero, "15");
    EXPECT_EQ(letta->fattura.righe[0].imponibile, "100");
    ASSERT_TRUE(eliminaregistrazione(letta->revisione));
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
}

} // namespace

namespace {

// Keeps one window at a time in w, held through the base type so that the same helpers serve
// invoices and credit notes.
class FinestraRevisione : public Revisioni {
protected:
    void TearDown() override {
        // The window is destroyed before the base fixture takes down what the window may still be
        // using.
        w.reset();
        Revisioni::TearDown();
    }
    template <typename W> void apri(const QString& registrazione) {
        // The key must be set before the window is built. The new window is complete before the
        // assignment destroys the one held so far.
        chiavericerca = registrazione;
        w = std::make_unique<W>();
        w->show();
    }
    // Finds a box by its object name, index included. A name that does not exist gives a null
    // pointer, which the tests would then use directly.
    QLineEdit* box(const char* nome) const {
        return w->findChild<QLineEdit*>(QString::fromLatin1(nome));
    }
    std::unique_ptr<mcfv> w;
};

TEST_F(FinestraRevisione, OpeningLoadsTheRowsAndClosingChangesNothing) {
    FatturaVendita f = esempio();
    f.sezionale = true;
    const RisultatoFattura r = registra(f);
    const auto iv = tutti<RecIv>("iv");
    const auto sd = tutti<RecSd>("sd");
    apri<mcfv2>(r.registrazione);
    EXPECT_FALSE(w->rifiutata());
    EXPECT_EQ(w->windowTitle(), "Revisione fattura/parcella");
    EXPECT_EQ(w->Command2->text(), "&Elimina");
    EXPECT_EQ(w->Check99, nullptr);
    EXPECT_EQ(w->text1->text(), "16/12/2026");
    // The document is stored as 20012; the window splits it again into the number 12 and the tick
    // for the separate register.
    EXPECT_EQ(w->text2->text(), "12");
    EXPECT_TRUE(w->Check15->isChecked());
    EXPECT_EQ(w->text5->text(), rossi);
    EXPECT_EQ(box("controp(0)")->text(), onorari);
    EXPECT_EQ(box("imponibile(0)")->text(), "1.000,00"); // typed "1000", shown as once left
    EXPECT_EQ(box("PercPrev(2)")->text(), "4");
    EXPECT_EQ(box("PercRA(4)")->text(), "20");
    EXPECT_EQ(w->text6->text(), "1.168,80");
    w->close();
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(tutti<RecSd>("sd"), sd);

    // "&Elimina" answered No leaves it too.
    apri<mcfv2>(r.registrazione);
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    messaggiotest::accoda(RispostaNo);
    w->Command2->click();
    EXPECT_EQ(messaggiotest::prendi().size(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(tutti<RecIv>("iv"), iv);

    // Saved unchanged: a new registration, the window closed.
    w->command1->click();
    // An invoice without a collection is saved with no question; only deleting it asks for one.
    EXPECT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    EXPECT_FALSE(w->isVisible());
    const auto dopo = tutti<RecIv>("iv");
    ASSERT_EQ(dopo.size(), 3u);
    EXPECT_NE(dopo.begin()->second.numero_registrazione, r.registrazione);
    EXPECT_EQ(dopo.begin()->second.numero_documento, "20012");
    EXPECT_DOUBLE_EQ(dopo.begin()->second.totale_documento, 1168.8);
    QStringList imponibili;
    for (const auto& [chiave, t] : tutti<RecTt>("tt"))
        imponibili.append(t.imponibile);
    // Sorting removes any dependence on the order of the rows. The three equal values are the
    // fees, the contribution base and the withholding base, and the empty one is the row left
    // blank.
    imponibili.sort();
    // Saved as the boxes showed them, without the thousands point.
    EXPECT_EQ(imponibili, (QStringList{"", "100,00", "1000,00", "1000,00", "1000,00"}));
}

// Both saving and deleting would undo the collection, so each asks first. Answering No to the save
// keeps the money in cash; answering Yes to the deletion removes the registration, the collection
// and the movement, and brings the balance back to 0.
TEST_F(FinestraRevisione, ACollectedFeeNoteAsksNamingItsCollection) {
    FatturaVendita f = esempio();
    f.incasso = true;
    const RisultatoFattura r = registra(f);
    apri<mcfv2>(r.registrazione);
    messaggiotest::accoda(RispostaNo);
    w->command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    EXPECT_TRUE(messaggiotest::prendi()[0].contains("l'incasso del 16/12/2026 di 1.168,80"));
    EXPECT_DOUBLE_EQ(saldo(cassa), 1168.8);

    messaggiotest::accoda(RispostaSi);
    w->Command2->click();
    EXPECT_EQ(messaggiotest::prendi().size(), 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(saldo(cassa), 0.0);
}

// The window shows the total as a positive 122,00 and the records hold -122. The sign has to be
// turned exactly once in each direction: a slip in loading or saving would turn the credit note
// into an invoice.
TEST_F(FinestraRevisione, ACreditNoteRevisedStaysACreditNote) {
    FatturaVendita n;
    n.notacredito = true;
    n.dataregistrazione = "16/12/2026";
    n.numero = "7";
    n.cliente = rossi;
    n.totale = "122,00";
    n.righe[0] = {onorari, "100", "22", "22,00", "", ""};
    const RisultatoFattura r = registra(n);
    apri<mccv2>(r.registrazione);
    EXPECT_EQ(w->windowTitle(), "Revisione nota credito");
    EXPECT_EQ(w->text6->text(), "122,00");
    w->command1->click();
    EXPECT_FALSE(w->isVisible());
    const auto iv = tutti<RecIv>("iv");
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_DOUBLE_EQ(iv.begin()->second.totale_documento, -122.0);
    const auto sd = tutti<RecSd>("sd");
    ASSERT_EQ(sd.size(), 1u);
    EXPECT_DOUBLE_EQ(sd.begin()->second.scd_importo, -122.0);
    EXPECT_EQ(sd.begin()->second.scd_registrazione, iv.begin()->second.numero_registrazione);
}

// The fees changed by a click into them and "Registra" by its key: a welfare-fund or withholding
// base loaded as the one the window offers follows the fees as in a new document, whichever way
// the focus moves; one typed apart from the fees stays as typed.
TEST_F(FinestraRevisione, TheBasesLoadedAsOfferedFollowTheFees) {
    // With fees of 2000 the contribution is 80 and the VAT 440 + 17.60 = 457.60. If the
    // withholding base follows, 20% is 400 and the total 2000 + 100 + 80 + 457.60 - 400 = 2237.60.
    // If the base was typed as 800, the withholding stays 160 and the total is 2477.60.
    struct Caso {
        const char *numero, *baseritenuta;
        const char *importoprev, *importora, *totale;
        double cassa, ritenuta;
    } const casi[] = {
        {"12", "1000", "80,00", "400,00", "2.237,60", 80, 400},
        {"13", "800", "80,00", "160,00", "2.477,60", 80, 160},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.baseritenuta);
        FatturaVendita f = esempio();
        f.numero = QString::fromLatin1(c.numero);
        f.righe[4].imponibile = QString::fromLatin1(c.baseritenuta);
        // The withholding must agree with its base: 20% of 800 is 160, which is 40 less than in
        // the example and raises the total from 1168.80 to 1208.80.
        f.righe[4].importo = c.baseritenuta == QLatin1String("800") ? "160,00" : "200,00";
        f.totale = c.baseritenuta == QLatin1String("800") ? "1208,80" : "1168,80";
        const RisultatoFattura r = registra(f);
        apri<mcfv2>(r.registrazione);
        w->activateWindow();
        // The keys below go to the box that has the focus, and a window that is not yet active
        // would not give it reliably.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QTest::mouseClick(box("imponibile(0)"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box("imponibile(0)"));
        // Selects the loaded amount so that the typing replaces it instead of being added to it.
        Tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
        Tastiera::scrivi("2000");
        // Checked while the cursor is still in the fees box: the amounts must follow the typing
        // and not wait for the focus to leave.
        EXPECT_EQ(box("importoPrev(2)")->text(), c.importoprev);
        EXPECT_EQ(box("importoRA(4)")->text(), c.importora);
        EXPECT_EQ(w->text6->text(), c.totale);
        // The spy is set up before the key is pressed, so it also catches a click that arrives at
        // once; the line after the key waits just when none has come yet.
        QSignalSpy premuto(w->command1, &QPushButton::clicked);
        Tastiera::tasto(Qt::Key_R, Qt::AltModifier);
        ASSERT_TRUE(premuto.count() > 0 || premuto.wait());
        ASSERT_TRUE(messaggiotest::mostrati().empty())
            << messaggiotest::testi().join("|").toStdString();
        size_t righe = 0;
        for (const auto& [chiave, riga] : tutti<RecIv>("iv")) {
            // The second case finds the rows of the first still in the table, so they are told
            // apart by number. Counting the matches keeps the loop from passing when no row was
            // found.
            if (riga.numero_documento != QStringLiteral("000") + c.numero) continue;
            ++righe;
            EXPECT_DOUBLE_EQ(riga.cassa_previdenza, c.cassa);
            EXPECT_DOUBLE_EQ(riga.ritenuta, c.ritenuta);
            EXPECT_EQ(Importo::dadouble(riga.totale_documento), importocasella(c.totale));
        }
        EXPECT_EQ(righe, 3u);
        // Closes the case with its window gone, so that the next one starts without a second
        // window competing for the focus.
        w.reset();
    }
}

} // namespace
