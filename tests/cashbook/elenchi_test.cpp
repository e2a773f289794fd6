/*
 * Runs the windows and printouts of a register of collections and payments against a small
 * register that the fixture writes before each test. The first tests load lists, export them to a
 * sheet or a workbook and cancel entries; later ones compare the composed printouts line by line;
 * the last send definitive prints through replaced or spooled printers and look at the stored
 * number. Messages are queued: a test puts the answers in beforehand and takes out what was shown.
 * Where reads are made to fail one at a time, a run must give either the whole result or an error,
 * never part of a result.
 */
#include "cashbook/ELRIT.h"
#include "cashbook/VISPP.h"
#include "cashbook/elenchi.h"
#include "cassa.h"
#include "common/guida.h"
#include "common/impronta.h"
#include "common/rec_param.h"
#include "engine/faultvfs.h"
#include "office/Foglio.h"
#include "support/archivio.h"
#include "support/guastomostrato.h"
#include "support/lettureguaste.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <sqlite3.h>

namespace {

// The five entries carry the sums the tests expect. Collections of 2026 are 1068,80 + 500 + 30 =
// 1598,80, and with the 5 of 2027 they are 1603,80. Withholding is 200 + 5 = 205 for party 90010
// and 100 for 90011, 305 together. A change to one entry therefore moves expected figures in the
// lists, the printouts and the withholding tests alike.
class Elenchi : public cassatest::Cassa {
protected:
    // The register is open only while the entries are written. A test that reads or writes through
    // hpp itself has to put its own apripp and chiudipp around that.
    void SetUp() override {
        Cassa::SetUp();
        apripp();
        // Out of date order on purpose, with an other amount and a payment among them.
        inserisci("00000001", voce("20260415", "c", "90010", "00012", 1068.80, 200, 228.80, 0));
        inserisci("00000002", voce("20260301", "c", "90011", "7", 500, 100, 0, 1));
        // An entry of origin 2 has no party and no number; lists and printouts show its
        // description where the others show the party's name.
        RecPp altro = voce("20260320", "c", "", "", 30, 0, 0, 2);
        altro.descrizione = "Interessi & spese";
        inserisci("00000003", altro);
        // The payment has the same document number as the first collection, so a test that mixed
        // the two sides up would not be saved by the number; it is also the one entry with a
        // protocol.
        RecPp pagamento = voce("20260310", "f", "90012", "00012", 122, 0, 22, 1);
        pagamento.protocollo = "00007";
        inserisci("00000004", pagamento);
        inserisci("00000005", voce("20270101", "c", "90010", "1", 5, 5, 0, 1)); // not this year
        chiudipp();
    }
    // The sheet window is reached through foglioaperto() and is not owned by a test, so it is
    // unloaded here; otherwise a test that expects no open sheet could find the one of the test
    // before.
    void TearDown() override {
        scaricafoglio();
        Cassa::TearDown();
    }
    // Builds an entry whose registration and payment dates are the same day. The net is the amount
    // less the VAT, as in 1068,80 - 228,80 = 840, and the withholding is not taken off; for origin
    // 2 the net is the whole amount. Mind the order of the last figures: paid, withholding, VAT.
    static RecPp voce(const char* data, const char* tipo, const char* parte, const char* numero,
                      double pagato, double ritenuta, double iva, int16_t origine) {
        RecPp v;
        v.data_registrazione = data;
        v.data_pagamento = data;
        v.tipo = tipo;
        v.anagrafica = parte;
        v.numero_documento = numero;
        v.data_documento = "10/03/2026";
        v.importo_pagato = pagato;
        v.importo_netto = origine == 2 ? pagato : pagato - iva;
        v.iva = iva;
        v.ritenuta = ritenuta;
        v.origine = origine;
        return v;
    }
    // Needs the register open. ASSERT_EQ leaves only this helper when it fails: the test is marked
    // failed but the caller goes on with the entry missing.
    static void inserisci(const char* chiave, const RecPp& v) {
        ASSERT_EQ(scrivirecord(hpp, chiave, v, vmx::PutInsert), 0);
    }
    // Gives the texts of a top-level row, one for each column. The row is not checked for null, so
    // callers assert the row count first.
    static QStringList riga(const QTreeWidget* lista, int r) {
        QStringList celle;
        for (int c = 0; c < lista->columnCount(); ++c)
            celle << lista->topLevelItem(r)->text(c);
        return celle;
    }
};

// March holds two collections and one payment: the test loads the collections, exports them, then
// switches the same window to payments, to an empty period and to a refused date.
TEST_F(Elenchi, ViewListsAPeriodWithItsTotalAndExportsNumbers) {
    VISPP w;
    w.elenco.text1->setText("01/03/2026");
    w.elenco.Text2->setText("31/03/2026");
    w.caricadati();
    const QTreeWidget* lista = w.elenco.XPLV1;
    ASSERT_EQ(lista->topLevelItemCount(), 2);
    EXPECT_EQ(riga(lista, 0),
              QStringList({"01/03/2026", "7", "10/03/2026", "Bianchi Anna", "500,00", "500,00",
                           "100,00", "0,00", "0,00", "0,00", ""}));
    // An other amount leaves its remaining amount columns blank, where the collection above shows
    // 0,00. Its document date is listed here, although the printed register leaves it out.
    EXPECT_EQ(riga(lista, 1), QStringList({"20/03/2026", "", "10/03/2026", "Interessi & spese",
                                           "30,00", "", "", "", "", "", ""}));
    // 500 + 30; the payment of 122 belongs to the other side and is not counted.
    EXPECT_EQ(w.elenco.Label3->text(), "530,00");

    // With this at 0 the export goes to the sheet window that foglioaperto() returns, not to an
    // outside program.
    letturaparam.pg_test_excel = 0;
    w.riempifoglio();
    Foglio* foglio = foglioaperto();
    ASSERT_NE(foglio, nullptr);
    // Row 0 of the sheet holds the headings, so row r of the list is row r + 1 here.
    const QTableWidget* f = foglio->F1Book1;
    EXPECT_EQ(f->item(0, 3)->text(), "Nominativo/Descrizione");
    EXPECT_EQ(f->item(2, 3)->text(), "Interessi & spese");
    // Amounts must reach the sheet as doubles with their format kept under a separate role. A cell
    // holding the text "500,00" would look the same but could not be summed.
    EXPECT_EQ(f->item(1, 4)->data(Qt::EditRole).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(f->item(1, 4)->data(Qt::EditRole).toDouble(), 500.0);
    EXPECT_EQ(f->item(1, 4)->data(Foglio::ruoloformato).toString(), "#.##0,00");
    EXPECT_EQ(f->item(2, 5), nullptr); // empty cells of an other amount stay empty
    // The date, unlike the amounts, goes over as text.
    EXPECT_EQ(f->item(1, 0)->data(Qt::EditRole).typeId(), QMetaType::QString);

    // Payments: the protocol as a number, the invoice number as stored.
    w.elenco.Option2->setChecked(true);
    // Choosing the other side empties the list at once, so rows of one side never stand under the
    // choice of the other; caricadati has to be called again to fill it.
    EXPECT_EQ(lista->topLevelItemCount(), 0);
    w.caricadati();
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    EXPECT_EQ(riga(lista, 0), QStringList({"10/03/2026", "00012", "10/03/2026", "7", "Carta Srl",
                                           "122,00", "100,00", "22,00", ""}));

    // An empty period, and a date outside the year.
    w.elenco.text1->setText("01/01/2026");
    w.elenco.Text2->setText("02/01/2026");
    w.caricadati();
    EXPECT_EQ(lista->topLevelItemCount(), 0);
    // An empty period has a total of 0,00, while a refused date further down leaves the total
    // blank: the two outcomes stay distinguishable.
    EXPECT_EQ(w.elenco.Label3->text(), "0,00");
    // One end outside the year is enough to refuse the whole period, even with a valid start.
    w.elenco.Text2->setText("02/01/2027");
    w.caricadati();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_TRUE(w.elenco.Label3->text().isEmpty());
}

// A period holds the entries of its two ends and the days between, of the side asked for only,
// each with its key and the record as stored, in date order.
TEST_F(Elenchi, APeriodHoldsItsEndsAndOneSideWhole) {
    // The second case starts a day after the entry of 1 March and ends a day before that of 20
    // March, so it is empty: both ends count in the first case and neither is reached here. The
    // last case runs into 2027 and finds the entry of that year, so vociperiodo itself does not
    // stop at the year; the refusal seen in the window is the window's own.
    const struct {
        const char *dal, *al;
        bool incassi;
        QStringList chiavi;
    } casi[] = {
        {"20260301", "20260320", true, {"00000002", "00000003"}},
        {"20260302", "20260319", true, {}},
        {"20260310", "20260310", false, {"00000004"}},
        {"20260310", "20260310", true, {}},
        {"20260101", "20261231", true, {"00000002", "00000003", "00000001"}},
        {"20260101", "20261231", false, {"00000004"}},
        {"20260416", "20271231", true, {"00000005"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.dal) + "-" + c.al + (c.incassi ? " c" : " f"));
        const std::optional<std::vector<VocePp>> lette = vociperiodo(c.dal, c.al, c.incassi);
        // An empty vector inside the optional is a valid answer for a period without entries; only
        // a missing value means that the read failed.
        ASSERT_TRUE(lette);
        const std::vector<VocePp>& voci = *lette;
        QStringList chiavi;
        apripp();
        for (const VocePp& v : voci) {
            chiavi << v.chiave;
            RecPp registrata;
            // Reads the record again by the key returned and compares it whole, so a right record
            // under a wrong key fails as well.
            ASSERT_EQ(leggirecord(hpp, 0, vmx::ModeEqual, v.chiave, registrata), 0);
            EXPECT_TRUE(v.voce == registrata);
        }
        chiudipp();
        // Compares the keys in order, which also checks the sorting: in the whole year 00000001,
        // dated 15 April, comes last.
        EXPECT_EQ(chiavi, c.chiavi);
    }
}

// A read of the register that fails anywhere (each read of the files in turn) shows the archive's
// error and gives no period, never an empty one; once no read fails the period is whole.
TEST_F(Elenchi, APeriodThatCannotBeReadIsTheErrorNotAnEmptyList) {
    const QStringList tutte{"00000002", "00000003"};
    const auto chiavi = [](const std::vector<VocePp>& voci) {
        QStringList c;
        for (const VocePp& v : voci)
            c << v.chiave;
        return c;
    };
    int guasti = 0;
    // Run n makes the n-th read fail. The loop has no upper bound of its own: it ends at the first
    // n beyond the reads the call makes, when the armed failure is never reached.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        // Empties the queue, so that what is taken after the call was shown by this run alone.
        messaggiotest::prendi();
        faultvfs::arm(faultvfs::Call::Read, n, SQLITE_IOERR_READ);
        const auto lette = vociperiodo("20260301", "20260331", true);
        const bool colpito = faultvfs::fired();
        // Disarmed before anything else is done, so the failure cannot strike a later read that is
        // not under test.
        faultvfs::disarm();
        const QStringList mostrati = messaggiotest::prendi();
        // A result is accepted even if the failure struck, but only if it is complete and nothing
        // was shown.
        if (lette) {
            // A read the engine could do without, or none failed.
            EXPECT_EQ(chiavi(*lette), tutte);
            EXPECT_EQ(mostrati, QStringList{});
        } else {
            ++guasti;
            EXPECT_TRUE(mostrati.contains("ERRORE DISCO")) << mostrati.join("|").toStdString();
        }
        // Tested after the checks, so the last run, with no failure, is also held to the whole
        // list.
        if (!colpito) break;
    }
    // Without this the test would pass even if no injected failure had ever reached the caller.
    EXPECT_GT(guasti, 0);

    // The window then shows no list and no total.
    VISPP w;
    w.elenco.text1->setText("01/03/2026");
    w.elenco.Text2->setText("31/03/2026");
    w.caricadati();
    // The sound load comes first on purpose: the list must be full beforehand, or finding it empty
    // after the failure would not show that the old rows were cleared.
    ASSERT_EQ(w.elenco.XPLV1->topLevelItemCount(), 2);
    messaggiotest::prendi();
    faultvfs::arm(faultvfs::Call::Read, 1, SQLITE_IOERR_READ);
    w.caricadati();
    const bool colpito = faultvfs::fired();
    faultvfs::disarm();
    // If the window made no read the checks below would say nothing about failures, so the test
    // stops here.
    ASSERT_TRUE(colpito);
    EXPECT_EQ(w.elenco.XPLV1->topLevelItemCount(), 0);
    EXPECT_EQ(w.elenco.Label3->text(), "");
    EXPECT_TRUE(messaggiotest::prendi().contains("ERRORE DISCO"));
}

// Each read of the period's list failing in turn, the parties' names among them: the list whole
// with its names, or the disk's error with no list and no total; never a row with its party's
// name left blank.
TEST_F(Elenchi, APartysNameThatCannotBeReadIsTheErrorNotABlankName) {
    VISPP w;
    w.elenco.text1->setText("01/03/2026");
    w.elenco.Text2->setText("31/03/2026");
    messaggiotest::prendi();
    int intere = 0;
    // The first function is the run under the failure and tells whether rows were listed; the
    // second judges that outcome. The same window serves for all the runs, so rows left over from
    // an earlier one would show up as a list.
    const int punti = faultvfs::sweepReads(
        folder(),
        [&] {
            w.caricadati();
            return w.elenco.XPLV1->topLevelItemCount() > 0;
        },
        [&](bool elencato) {
            const QStringList mostrati = messaggiotest::prendi();
            const QTreeWidget* lista = w.elenco.XPLV1;
            if (!elencato) {
                testsupport::mostratidopoguasto(mostrati, false);
                EXPECT_EQ(w.elenco.Label3->text(), "");
                return;
            }
            // Sound runs are counted as well as failure points: the test must have seen at least
            // one whole list, or the name checks would never have been made.
            ++intere;
            EXPECT_EQ(mostrati, QStringList{});
            ASSERT_EQ(lista->topLevelItemCount(), 2);
            EXPECT_EQ(lista->topLevelItem(0)->text(3), "Bianchi Anna");
            EXPECT_EQ(lista->topLevelItem(1)->text(3), "Interessi & spese");
        });
    EXPECT_GT(punti, 0);
    EXPECT_GT(intere, 0);
}

TEST_F(Elenchi, WithTheSpreadsheetProgramTheListGoesToAWorkbook) {
    VISPP w;
    w.caricadati();
    // With this at 1 and a program path set, the export writes a workbook and starts the program
    // on it. The launcher is replaced below, so no program is really started.
    letturaparam.pg_test_excel = 1;
    letturaparam.pg_percorso_excel = "/opt/foglio/foglio";
    QStringList avviati;
    bool riesce = true;
    // Records the program followed by its arguments, and answers with riesce, which the test turns
    // to false later to play a program that does not start.
    impostaavviatoreprogramma([&](const QString& programma, const QStringList& argomenti) {
        avviati << programma << argomenti;
        return riesce;
    });
    w.riempifoglio();
    const QString file = cartelladati + "Temp/Foglio1.xlsx";
    EXPECT_EQ(avviati, QStringList({"/opt/foglio/foglio", QDir::toNativeSeparators(file)}));
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    // Once the program has started there is no sheet window left open.
    EXPECT_EQ(foglioaperto(), nullptr);
    // When the program cannot start, the list stays in the sheet window, shown.
    riesce = false;
    w.riempifoglio();
    ASSERT_NE(foglioaperto(), nullptr);
    EXPECT_TRUE(foglioaperto()->isVisible());
    EXPECT_EQ(foglioaperto()->F1Book1->item(1, 3)->text(), "Bianchi Anna");
    // The launcher holds references to avviati and riesce, locals of this test; it has to be taken
    // out before they go.
    impostaavviatoreprogramma({});
}

// The answer No keeps the edited sheet and writes the list into it; Yes gives a new sheet. The two
// exports check the two answers in turn.
TEST_F(Elenchi, AnEditedSheetAsksBeforeTheExportReplacesIt) {
    VISPP w;
    w.caricadati();
    letturaparam.pg_test_excel = 0;
    w.riempifoglio();
    Foglio* foglio = foglioaperto();
    ASSERT_NE(foglio, nullptr);
    EXPECT_FALSE(foglio->modificato);
    // The list fills only the first rows, so row 30 is out of its reach: a note there survives
    // when the list is written over the sheet and disappears when the sheet is replaced.
    foglio->F1Book1->setRowCount(40);
    foglio->F1Book1->setItem(30, 0, new QTableWidgetItem("nota"));
    foglio->F1Book1->item(30, 0)->setText("nota mia"); // the user's edit
    ASSERT_TRUE(foglio->modificato);
    // The answer is queued before the export, because the question is asked and answered inside
    // riempifoglio.
    messaggiotest::accoda(RispostaNo);
    w.riempifoglio();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Uscire senza registrare il foglio Foglio1");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 308);
    ASSERT_EQ(foglioaperto(), foglio); // kept, the list written over its first cells
    EXPECT_EQ(foglio->F1Book1->item(30, 0)->text(), "nota mia");
    EXPECT_EQ(foglio->F1Book1->item(1, 3)->text(), "Bianchi Anna");
    messaggiotest::accoda(RispostaSi);
    w.riempifoglio();
    ASSERT_NE(foglioaperto(), nullptr);
    EXPECT_EQ(foglioaperto()->F1Book1->item(30, 0), nullptr); // a fresh sheet
}

TEST_F(Elenchi, CancellationRemovesOnlyTheEntryAndSaysSo) {
    ANNPP w;
    w.elenco.carica(); // the whole year of collections
    ASSERT_EQ(w.elenco.XPLV1->topLevelItemCount(), 3);
    EXPECT_EQ(w.elenco.Label3->text(), "1.598,80");
    messaggiotest::accoda(RispostaNo);
    // Rows are in date order, so the third is the entry of 15 April, key 00000001. It stays
    // selected after the answer No, which lets the second elimina act on the same row.
    w.elenco.XPLV1->topLevelItem(2)->setSelected(true);
    w.elimina();
    // All five entries of both sides and both years are counted, not just the three listed.
    EXPECT_EQ(voci().size(), 5u);
    messaggiotest::accoda(RispostaSi);
    w.elimina();
    const auto& mostrati = messaggiotest::mostrati();
    ASSERT_EQ(mostrati.size(), 2u);
    EXPECT_EQ(mostrati[1].testo,
              "Eliminare la registrazione selezionata? La registrazione viene solamente eliminata "
              "dal registro incassi/pagamenti, la cassa, il conto corrente e lo scadenzario non "
              "saranno aggiornati.");
    EXPECT_EQ(mostrati[1].stile, 292);
    const auto rimaste = voci();
    EXPECT_EQ(rimaste.size(), 4u);
    EXPECT_FALSE(rimaste.count("00000001"));
    // The row goes from the list at once, without a new load, whereas the total below still
    // includes it.
    EXPECT_EQ(w.elenco.XPLV1->topLevelItemCount(), 2);
    EXPECT_EQ(w.elenco.Label3->text(), "1.598,80"); // until the list is loaded again
    // Nothing selected: nothing deleted.
    messaggiotest::accoda(RispostaSi);
    // Clears whatever selection the removal may have left, so that the queued Yes has no row to
    // act on.
    w.elenco.XPLV1->clearSelection();
    w.elimina();
    EXPECT_EQ(voci().size(), 4u);
}

// The entry listed was deleted or changed by another workstation since the list was loaded:
// the cancellation is refused with the message and deletes nothing.
TEST_F(Elenchi, ACancellationOfAnEntryChangedElsewhereIsRefused) {
    const struct {
        const char* caso;
        bool cancellata;
    } casi[] = {{"deleted", true}, {"changed", false}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        // The window is made afresh for each case. The first case deletes the entry of 1 March for
        // good, so in the second the first row is the one of 20 March.
        ANNPP w;
        w.elenco.carica();
        const int listate = w.elenco.XPLV1->topLevelItemCount();
        ASSERT_GT(listate, 0);
        QTreeWidgetItem* riga = w.elenco.XPLV1->topLevelItem(0);
        // Column 0 of a row carries the record's key under Qt::UserRole; the row is tied to the
        // register through it.
        const QString chiave = riga->data(0, Qt::UserRole).toString();
        apripp();
        RecPp voce;
        ASSERT_EQ(leggirecord(hpp, 0, vmx::ModeEqual, chiave, voce), 0);
        // One unit more in the amount is enough: key, date and party stay as listed, so the change
        // can only be noticed by comparing the record's contents.
        voce.importo_pagato += 1;
        ASSERT_EQ(caso.cancellata ? cancellarecord(hpp, chiave)
                                  : scrivirecord(hpp, chiave, voce, vmx::PutReplace),
                  0);
        chiudipp();
        // Taken after the outside change, so that the comparison further down shows only what the
        // cancellation itself did.
        const auto prima = voci();
        messaggiotest::pulisci();
        messaggiotest::accoda(RispostaSi);
        riga->setSelected(true);
        w.elimina();
        EXPECT_EQ(messaggiotest::testi().back(), registrazionemodificata);
        EXPECT_EQ(voci(), prima);
        // The refused row stays in the list, even when its record no longer exists.
        EXPECT_EQ(w.elenco.XPLV1->topLevelItemCount(), listate);
    }
}

// Each read of the cancellation's check that the entry is as listed fails in turn: the disk's
// error and nothing deleted, never "changed elsewhere" for an entry nobody touched.
TEST_F(Elenchi, ACancellationWhoseCheckCannotReadIsTheDisksError) {
    // A run whose check fails deletes nothing, so the same entries serve for every n and this one
    // snapshot is enough; the loop stops as soon as an entry is deleted.
    const auto prima = voci();
    int guasti = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ANNPP w;
        w.elenco.carica();
        ASSERT_GT(w.elenco.XPLV1->topLevelItemCount(), 0);
        w.elenco.XPLV1->topLevelItem(0)->setSelected(true);
        // As another workstation's save does: the check then reads the file, not its cache.
        testsupport::sqlannoazienda("CREATE TABLE IF NOT EXISTS altrove(x); "
                                    "INSERT INTO altrove VALUES (1)");
        messaggiotest::pulisci();
        messaggiotest::accoda(RispostaSi);
        faultvfs::arm(faultvfs::Call::Read, n, SQLITE_IOERR_READ);
        w.elimina();
        const bool colpito = faultvfs::fired();
        faultvfs::disarm();
        const QStringList mostrati = messaggiotest::testi();
        // Checked in every run, even the one that deletes: a failed read must not be taken for a
        // difference in the record.
        EXPECT_FALSE(mostrati.contains(registrazionemodificata))
            << mostrati.join("|").toStdString();
        if (voci() != prima) break; // the failure missed the check: deleted
        ++guasti;
        EXPECT_TRUE(mostrati.contains("ERRORE DISCO")) << mostrati.join("|").toStdString();
        if (!colpito) break;
    }
    // The first run could already end the loop by deleting the entry; this requires at least one
    // run in which the failure stopped the cancellation.
    EXPECT_GT(guasti, 0);
}

// Each read of the withholding per client failing in turn: the window's rows and total of the
// sound run, or the disk's error and neither.
TEST_F(Elenchi, WithholdingPerClientFromAReadThatFailedShowsNoFigure) {
    ELRIT w;
    // Puts the total first and then a name=amount text for each row, so that one comparison covers
    // the whole window. A window showing nothing gives a list with a single empty text.
    const auto righe = [&w] {
        QStringList r{w.Label3->text()};
        for (int i = 0; i < w.XPLV1->topLevelItemCount(); ++i)
            r << w.XPLV1->topLevelItem(i)->text(0) + "=" + w.XPLV1->topLevelItem(i)->text(1);
        return r;
    };
    w.caricadati();
    // 205 is 200 from 2026 plus 5 from the entry of 1 January 2027: this window is not limited to
    // the year.
    ASSERT_EQ(righe(), QStringList({"305,00", "Bianchi Anna=100,00", "Rossi & Figli=205,00"}));
    // The function returns the figures of a finished run, or no value for a failed one after
    // checking that neither total nor rows are left. An empty total is what marks the failure.
    testsupport::rapportoconletture(folder(), [&]() -> std::optional<QStringList> {
        w.caricadati();
        if (!w.Label3->text().isEmpty()) return righe();
        EXPECT_EQ(righe(), QStringList{""});
        return std::nullopt;
    });
}

// The second load must give the figures of the first: sums carried over would show 200,00 and
// 410,00.
TEST_F(Elenchi, WithholdingPerClientStartsFromZeroAtEveryRun) {
    ELRIT w;
    w.caricadati();
    w.caricadati();
    ASSERT_EQ(w.XPLV1->topLevelItemCount(), 2);
    EXPECT_EQ(w.XPLV1->topLevelItem(0)->text(0), "Bianchi Anna");
    EXPECT_EQ(w.XPLV1->topLevelItem(0)->text(1), "100,00");
    EXPECT_EQ(w.XPLV1->topLevelItem(1)->text(0), "Rossi & Figli");
    EXPECT_EQ(w.XPLV1->topLevelItem(1)->text(1), "205,00");
    EXPECT_EQ(w.Label3->text(), "305,00");
    letturaparam.pg_test_excel = 0;
    w.riempifoglio();
    const QTableWidget* f = foglioaperto()->F1Book1;
    EXPECT_EQ(f->item(0, 0)->text(), "Nominativo");
    EXPECT_EQ(f->item(2, 0)->text(), "Rossi & Figli");
    EXPECT_DOUBLE_EQ(f->item(2, 1)->data(Qt::EditRole).toDouble(), 205.0);
}

} // namespace

#include "cashbook/STAPP.h"
#include "cashbook/stampe.h"
#include "printing/rapporto.h"

namespace {

QString riga140() {
    return rigarapporto(140);
}

TEST_F(Elenchi, RegisterPrintoutLinesAndTotalsOfTheWholeYear) {
    OpzioniStampa o;
    o.dal = "01/03/2026";
    o.al = "31/03/2026";
    o.progressivo = 4;
    const StampaComposta s = componiregistro(o);
    ASSERT_EQ(s.pagine.size(), 1u);
    const QStringList& p = s.pagine[0];
    EXPECT_EQ(p[0], riga140());
    EXPECT_EQ(p[1], QString(52, ' ') + "REGISTRO INCASSI E PAGAMENTI");
    EXPECT_EQ(p[2], "Azienda di prova");
    EXPECT_EQ(p[5], "P.IVA 01234567890");
    EXPECT_EQ(p[7], "N.    Data       N. documento     Data doc. ");
    EXPECT_EQ(p[8].size(), 139);
    EXPECT_EQ(p[9], QString(140, '-'));
    EXPECT_EQ(p[10], "00004 01/03/2026 " + QString("7").leftJustified(17) + "10/03/2026 ");
    // Six blanks, 43 characters of name and seven amount columns of 13 fill the 140 of the line.
    // The columns are collected, paid, net, withholding, two more and VAT.
    EXPECT_EQ(p[11], QString(6, ' ') + QString("Bianchi Anna").leftJustified(43) +
                         QString("500,00").rightJustified(13) + QString(13, ' ') +
                         QString("500,00").rightJustified(13) +
                         QString("100,00").rightJustified(13) + QString(39, ' '));
    EXPECT_EQ(p[12], "      Via Bianc");
    EXPECT_EQ(p[13], "      20100 Milano MI");
    // The payment: the number as stored, the amount under "Pagamento".
    EXPECT_EQ(p[15].mid(17, 17), QString("00012").leftJustified(17));
    EXPECT_EQ(p[16].mid(62, 13), QString("122,00").rightJustified(13));
    // The other amount: no number, no date, its description, no address.
    EXPECT_EQ(p[20], "00006 20/03/2026 " + QString(28, ' '));
    EXPECT_EQ(p[21].mid(6, 43), QString("Interessi & spese").leftJustified(43));
    EXPECT_EQ(p[22], riga140());
    // The totals take in the whole register, not the period: 1603,80 includes the entries of April
    // and of 2027. The net mixes both sides, 840 + 500 + 30 + 5 of collections and 100 of the
    // payment, 1475; VAT is 228,80 + 22.
    EXPECT_EQ(p[23], QString("Totali progressivi:").leftJustified(49) +
                         QString("1.603,80").rightJustified(13) +
                         QString("122,00").rightJustified(13) +
                         QString("1.475,00").rightJustified(13) +
                         QString("305,00").rightJustified(13) + QString("0,00").rightJustified(13) +
                         QString("0,00").rightJustified(13) + QString("250,80").rightJustified(13));
    EXPECT_EQ(p.size(), 24);
    // Three entries numbered from 4: the value returned is the last number used, not the next one
    // free.
    EXPECT_EQ(s.ultimoprogressivo, 6);
}

// Texts that are not plain ASCII and texts, numbers and amounts wider than their columns: each
// text cut to its column in characters, an amount to its first 13, an entry number past five
// digits kept whole.
TEST_F(Elenchi, RegisterPrintoutCutsAccentedAndOverlongValuesToTheirColumns) {
    RecPc societa = testsupport::vocepiano("90013",
                                           "Società Agricola «Val di Sole» Cooperativa "
                                           "a r.l.",
                                           "c", "00001");
    societa.indirizzo = "Via Néré 3";
    societa.cap = "38027";
    societa.citta = "Malè";
    societa.provincia = "TN";
    ASSERT_EQ(scrivirecord(hpc, "90013", societa, vmx::PutInsert), 0);
    apripp();
    // The number begins with blanks and goes on with letters, so only its 12 is printed. The
    // withholding of 0,001 rounds to 0,00 but is printed, while the VAT of exactly 0 leaves its
    // column blank.
    RecPp incasso = voce("20260601", "c", "90013", "  12A/è", 1234567.891, 0.001, 0, 1);
    incasso.data_documento = "1° giugno 2026";
    inserisci("00000006", incasso);
    inserisci("00000007", voce("20260602", "f", "90012", "Fatt. nº 2026/ABCDEFGHI", 12345678901.23,
                               0, -22.5, 1));
    RecPp altro = voce("20260603", "c", "", "", 30, 0, 0, 2);
    altro.descrizione = "Commissioni bancarie più spese di tenuta del conto";
    inserisci("00000008", altro);
    inserisci("00000009", voce("20260604", "c", "90011", "abc", 10, 0, 0, 1));
    chiudipp();
    OpzioniStampa o;
    o.dal = "01/06/2026";
    o.al = "30/06/2026";
    // Chosen so that the four entries cross from five digits to six: 99998, 99999, 100000, 100001.
    // Past 99999 the line grows by one character instead of losing a digit.
    o.progressivo = 99998;
    const StampaComposta s = componiregistro(o);
    ASSERT_EQ(s.pagine.size(), 1u);
    const QStringList& p = s.pagine[0];
    const QString vuota(13, ' ');
    // The heading, four entries of which the third is an other amount, then the closing rule and
    // the totals.
    ASSERT_EQ(p.size(), 9 + 5 + 5 + 3 + 5 + 2);
    const QStringList attese{
        // The collection's number from its first digits, its document date cut to ten.
        QString(140, '-'),
        "99998 01/06/2026 12               1° giugno  ",
        "      Società Agricola «Val di Sole» Cooperativa " +
            QString("1.234.567,89").rightJustified(13) + vuota +
            QString("1.234.567,89").rightJustified(13) + QString("0,00").rightJustified(13) +
            vuota + vuota + vuota,
        "      Via Néré 3",
        "      38027 Malè TN",
        // The payment's number as stored, cut to seventeen.
        QString(140, '-'),
        "99999 02/06/2026 Fatt. nº 2026/ABC10/03/2026 ",
        "      " + QString("Carta Srl").leftJustified(43) + vuota + "12.345.678.90" +
            "12.345.678.92" + vuota + vuota + vuota + QString("-22,50").rightJustified(13),
        "      Via Carta",
        "      20100 Milano MI",
        QString(140, '-'),
        "100000 03/06/2026 " + QString(28, ' '),
        "      Commissioni bancarie più spese di tenuta de" + QString("30,00").rightJustified(13) +
            vuota + QString("30,00").rightJustified(13) + vuota + vuota + vuota + vuota,
        // A collection's number with no digits at its start is 0.
        QString(140, '-'),
        "100001 04/06/2026 0                10/03/2026 ",
        "      " + QString("Bianchi Anna").leftJustified(43) + QString("10,00").rightJustified(13) +
            vuota + QString("10,00").rightJustified(13) + vuota + vuota + vuota + vuota,
        "      Via Bianc",
        "      20100 Milano MI",
    };
    EXPECT_EQ(p.mid(9, attese.size()), attese);
    EXPECT_EQ(s.ultimoprogressivo, 100001);
}

// The party's data must be printed at each of its entries, not just at the first, and a party that
// cannot be found must not take over the name of the one before.
TEST_F(Elenchi, RegisterPrintoutNamesAPartyAtEachOfItsEntries) {
    // Bianchi Anna again, with a second name line, and a party the chart does not hold.
    RecPc bianchi;
    ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, "90011", bianchi), 0);
    bianchi.descrizione2 = "Studio associato";
    ASSERT_EQ(scrivirecord(hpc, "90011", bianchi, vmx::PutReplace), 0);
    apripp();
    inserisci("00000006", voce("20260302", "c", "90011", "8", 50, 0, 0, 1));
    inserisci("00000007", voce("20260303", "c", "99999", "9", 20, 0, 0, 1));
    chiudipp();
    OpzioniStampa o;
    o.dal = "01/03/2026";
    o.al = "03/03/2026";
    const StampaComposta s = componiregistro(o);
    ASSERT_EQ(s.pagine.size(), 1u);
    const QStringList& p = s.pagine[0];
    // A second name line comes before the address and makes the entry six lines long, which moves
    // the following ones down.
    const QStringList indirizzo{"      Studio associato", "      Via Bianc",
                                "      20100 Milano MI"};
    ASSERT_EQ(p.size(), 9 + 6 + 6 + 3 + 2);
    EXPECT_EQ(p[11].mid(6, 43), QString("Bianchi Anna").leftJustified(43));
    EXPECT_EQ(p.mid(12, 3), indirizzo);
    EXPECT_EQ(p[17].mid(6, 43), QString("Bianchi Anna").leftJustified(43));
    EXPECT_EQ(p.mid(18, 3), indirizzo);
    EXPECT_TRUE(p[22].startsWith("00003 03/03/2026 9 "));
    // The entry of the unknown party keeps its number and date, with the name column blank and no
    // address lines: three lines in all.
    EXPECT_EQ(p[23].left(49), QString(49, ' '));
    EXPECT_EQ(p[24], riga140());
    EXPECT_EQ(s.ultimoprogressivo, 3);
}

TEST_F(Elenchi, RegisterPageClosesAfterTheEntryThatReaches55) {
    OpzioniStampa o;
    o.dal = "01/01/2026";
    o.al = "31/12/2026";
    o.saltorighe = 30; // 39 lines of heading, entries of 5, 5, 3 and 5 lines: 44, 49, 52, 57
    o.numerazione = true;
    o.annonumero = true;
    o.primapagina = 7;
    // The register is read once here and then divided into pages twice with different limits, so
    // both layouts come from the same entries.
    const StampaLetta letta = registroletto(o);
    // The last entry reaches 57: the closing rule and the totals stay under it.
    std::vector<QStringList> pagine = letta.pagine(55);
    ASSERT_EQ(pagine.size(), 1u);
    // With a limit of 55 the third entry ends at 52 and leaves the page open; the fourth runs on
    // to 57 without being split, and rule and totals are added after it.
    ASSERT_EQ(pagine[0].size(), 57 + 2);
    EXPECT_TRUE(pagine[0][29].isEmpty());
    EXPECT_EQ(pagine[0][32], QString("Azienda di prova").leftJustified(120) + "2026/7");
    EXPECT_EQ(pagine[0][57], riga140());
    EXPECT_TRUE(pagine[0][58].startsWith("Totali progressivi:"));
    // The third reaches 52 and closes its page; the fourth opens the next, numbered after it.
    pagine = letta.pagine(52);
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].size(), 52 + 1);
    EXPECT_EQ(pagine[0].last(), riga140());
    const QStringList& ultima = pagine[1];
    // The second page repeats the skipped lines and the heading, then has the one entry left, the
    // closing rule and the totals.
    ASSERT_EQ(ultima.size(), 30 + 9 + 5 + 2);
    EXPECT_EQ(ultima[32], QString("Azienda di prova").leftJustified(120) + "2026/8");
    EXPECT_EQ(ultima[39], QString(140, '-'));
    EXPECT_TRUE(ultima[40].startsWith("00004 15/04/2026 "));
    EXPECT_TRUE(ultima.last().startsWith("Totali progressivi:"));
    // Without the company heading the four lines stay, empty.
    o.saltorighe = 0;
    o.intestazione = false;
    const StampaComposta senza = componiregistro(o);
    EXPECT_TRUE(senza.pagine[0][2].isEmpty());
    EXPECT_TRUE(senza.pagine[0][5].isEmpty());
}

// Two unpaid invoices of clients, one paid and one of a supplier: the paid one must be missing
// from rows and total, and the supplier's amount goes in the column of its own side.
TEST_F(Elenchi, UnpaidInvoicesInDateThenNumberOrder) {
    scadenza("00000001", "0010", "90010", 300, "20260410", "00000005");
    scadenza("00000002", "9", "90011", 150.5, "20260410", "");
    scadenza("00000003", "90011", "90010", 99, "20260410", "", "20260401"); // paid
    RecSf f = testsupport::scadenzafornitore("F-1", "20260201", "90012", 80, "20260301", "", "rd");
    aprisf();
    ASSERT_EQ(scrivirecord(hsf, "00000001", f, vmx::PutInsert), 0);
    chiudisf();
    OpzioniStampa o;
    o.progressivo = 41;
    const StampaComposta s = componinonpagate(o);
    ASSERT_EQ(s.pagine.size(), 1u);
    const QStringList& p = s.pagine[0];
    EXPECT_EQ(p[1], QString(29, ' ') +
                        "REGISTRO INCASSI E PAGAMENTI - ELENCO FATTURE NON INCASSATE/PAGATE "
                        "NELL'ANNO 2026");
    EXPECT_EQ(p[7], "N.    Data doc.  N. documento     Generalità                       Non "
                    "incassato    Non pagato");
    EXPECT_EQ(p[8], QString(140, '-'));
    // The supplier's invoice comes first because its document date, 1 February, is the earliest.
    // An invoice takes four lines here, so the next ones start at 13 and 17.
    EXPECT_EQ(p[9], "00041 01/02/2026 " + QString("F-1").leftJustified(17) +
                        QString("Carta Srl").leftJustified(32) + QString(14, ' ') +
                        QString("80,00").rightJustified(14) + " ");
    EXPECT_EQ(p[10], QString(34, ' ') + "Via Carta");
    // Number 10 sorts before number 9.
    EXPECT_EQ(p[13].mid(17, 17), QString("10").leftJustified(17));
    EXPECT_EQ(p[13].mid(66, 14), QString("300,00").rightJustified(14));
    EXPECT_EQ(p[17].mid(17, 17), QString("9").leftJustified(17));
    // 300 + 150,50 for the clients, without the 99 already paid, and 80 for the supplier.
    EXPECT_EQ(p.last(), QString("Totali progressivi:").leftJustified(66) +
                            QString("450,50").rightJustified(14) +
                            QString("80,00").rightJustified(14));
}

// The number stored is the last one used, so both windows propose the one after it.
TEST_F(Elenchi, DefinitiveMarkIsProposedPlusOne) {
    EXPECT_TRUE(registraregia9(12));
    EXPECT_EQ(leggiregia9(), 12);
    STAPP w;
    EXPECT_EQ(w.text2x->text(), "13");
    STAPP2 elenco;
    EXPECT_EQ(elenco.text2x->text(), "13");
    EXPECT_EQ(elenco.text1, nullptr);
}

} // namespace

#include "printing/superficie.h"

namespace {

TEST_F(Elenchi, TheRegisterIsLaidOutInLandscape) {
    OpzioniStampa o;
    o.dal = "01/01/2026";
    o.al = "31/12/2026";
    const StampaComposta s = componiregistro(o);
    // Font and size are globals that have to be set before the pages are laid out; the composed
    // lines do not depend on them being set earlier.
    caratterestampa = "Courier New";
    dimensionecarattere = 7;
    Superficie superficie;
    componipagine(superficie, QString(), s.pagine, true, int16_t{1});
    const Documento& d = superficie.documento();
    EXPECT_EQ(d.orientamento, 1);
    EXPECT_GT(d.larghezzacarta, d.altezzacarta);
    ASSERT_EQ(d.pagine.size(), s.pagine.size());
    QStringList testi;
    for (const ElementoPagina& e : d.pagine[0].elementi)
        if (const auto* t = std::get_if<TestoPagina>(&e)) testi << t->testo;
    // Either form of the title is accepted, with its 52 leading blanks or without, since the
    // layout may place the text instead of drawing the blanks.
    EXPECT_TRUE(testi.contains(QString(52, ' ') + "REGISTRO INCASSI E PAGAMENTI") ||
                testi.contains("REGISTRO INCASSI E PAGAMENTI"));
}

} // namespace

#include "printing/uscita.h"
#include "support/uscitafallita.h"

#include <QCheckBox>

namespace {

// A definitive print of March's register, straight to the printer.
void stampadefinitiva() {
    STAPP w;
    w.text1->setText("01/03/2026");
    w.Text2->setText("31/03/2026");
    w.Check1->setChecked(true);
    w.Check2->setChecked(false);
    w.command1->click();
}

// The register's definitive numbering moves on when its pages went out, never when they went
// nowhere.
TEST_F(Elenchi, ADefinitivePrintThatWentNowhereKeepsTheNumbering) {
    const auto stampa = stampadefinitiva;
    // With 3 stored the print would number March from 4, so a stored 6 means recorded and 3 means
    // untouched.
    ASSERT_TRUE(registraregia9(3));
    for (const testsupport::UscitaFallita modo : testsupport::uscitefallite) {
        SCOPED_TRACE(testsupport::nomeuscita(modo));
        testsupport::UscitaNonRiuscita fallita(modo);
        stampa();
        // The printout was composed and numbered before the output failed; the numbers it used
        // must remain free for the next print.
        EXPECT_EQ(leggiregia9(), 3);
        const QStringList detti = messaggiotest::prendi();
        ASSERT_FALSE(detti.isEmpty());
        EXPECT_EQ(detti.back(), "La stampa definitiva non è stata registrata.");
    }
    int stampati = 0;
    // Replaces the list of printers and the sending, so that a successful print can be checked
    // without a real printer.
    uscita::servizi().stampanti = [] { return QStringList{"Ufficio"}; };
    uscita::servizi().invia = [&](QPrinter&, const Documento&) {
        ++stampati;
        return uscita::Invio::Accettato;
    };
    stampa();
    // Must come before the test ends, because the replaced sending function holds a reference to
    // the local stampati.
    uscita::ripristina();
    EXPECT_EQ(stampati, 1);
    EXPECT_EQ(leggiregia9(), 6); // three entries of March after number 3
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
}

} // namespace

#include "printing/ANTEP.h"
#include "support/parolepdf.h"
#include "support/spooler.h"

namespace {

// On a printer whose driver has margins and no custom size the landscape register comes out
// landscape with every column inside what the printer prints, and only then is it recorded; on
// one without its paper it is not sent and not recorded.
TEST_F(Elenchi, ADefinitiveRegisterIsRecordedOnlyWhenItCameOutWhole) {
    ASSERT_TRUE(registraregia9(3));
    {
        testsupport::Spooler spooler(
            {{"Lettera", testsupport::driver({testsupport::letterconmargini})}});
        // Where the spooler cannot be set up the test is skipped, not failed; the second spooler
        // below is then required to work.
        if (!spooler.motivo().isEmpty()) GTEST_SKIP() << spooler.motivo().toStdString();
        // Puts the real output services back, so the print goes through the spooler and not
        // through a function replaced earlier.
        uscita::ripristina();
        stampadefinitiva();
        EXPECT_TRUE(spooler.lavori("Lettera").isEmpty());
        EXPECT_EQ(leggiregia9(), 3);
        EXPECT_EQ(messaggiotest::prendi(),
                  (QStringList{"La stampante \"Lettera\" non ha la carta A4: il documento "
                               "\"Stampa registro incassi/pagamenti\" non è stato stampato.",
                               "La stampa definitiva non è stata registrata."}));
    }
    testsupport::Spooler spooler({{"Margini", testsupport::driver({testsupport::a4conmargini})}});
    ASSERT_TRUE(spooler.motivo().isEmpty()) << spooler.motivo().toStdString();
    uscita::ripristina();
    stampadefinitiva();
    uscita::ripristina();
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_EQ(leggiregia9(), 6);
    const QStringList lavori = spooler.lavori("Margini");
    ASSERT_EQ(lavori.size(), 1);
    const testsupport::LetturaPdf letto = testsupport::leggipdf(lavori[0]);
    // The document laid out for the print is still held by the preview window and serves as the
    // reference for what the printer received.
    const Documento& documento = antep().superficie().documento();
    ASSERT_EQ(letto.pagine.size(), documento.pagine.size());
    for (const QSizeF& pagina : letto.pagine)
        EXPECT_EQ(pagina.toSize(), QSize(842, 595));
    std::vector<QStringList> lette(documento.pagine.size());
    for (const testsupport::Parola& p : letto.parole) {
        lette.at(p.pagina - 1) << p.testo;
        // The printable area within margins of 36 points at the sides and 18 above and below: 842
        // - 72 = 770 and 595 - 36 = 559. Half a point of tolerance is left on each edge.
        EXPECT_TRUE(QRectF(36 - 0.5, 18 - 0.5, 770 + 1, 559 + 1)
                        .contains(QRectF(QPointF(p.x, p.y), QPointF(p.xfine, p.yfine))))
            << p.testo.toStdString();
    }
    for (size_t i = 0; i < documento.pagine.size(); ++i) {
        QStringList attese;
        for (const ElementoPagina& e : documento.pagine[i].elementi)
            if (const auto* t = std::get_if<TestoPagina>(&e))
                attese << t->testo.split(' ', Qt::SkipEmptyParts);
        attese.sort();
        // Both lists are sorted because words may come out of the PDF in another order than they
        // were laid out; sorting still finds a word missing, added or repeated.
        lette[i].sort();
        EXPECT_EQ(lette[i], attese) << i;
    }
    // VAT is the last column on the right, the first that would be lost if the page were cut. The
    // company's P.IVA is a different word and does not satisfy this.
    EXPECT_TRUE(lette[0].contains("IVA"));
}

} // namespace

namespace {

// Each read of the register's printout and of the unpaid invoices' list failing in turn (the
// entries, the due dates, the parties' names): the pages of the sound run, or the disk's error
// told once and no page; a definitive print numbers on only from the whole register.
TEST_F(Elenchi, APrintoutFromAReadThatFailedIsToldAndNotPrinted) {
    // One unpaid invoice of a client and one of a supplier, so the second printout has entries on
    // both sides and reads both files of due dates.
    scadenza("00000001", "0010", "90010", 300, "20260410", "00000005");
    RecSf f = testsupport::scadenzafornitore("F-1", "20260201", "90012", 80, "20260301", "", "rd");
    aprisf();
    ASSERT_EQ(scrivirecord(hsf, "00000001", f, vmx::PutInsert), 0);
    chiudisf();
    OpzioniStampa o;
    o.dal = "01/03/2026";
    o.al = "31/03/2026";
    for (const bool registro : {true, false}) {
        SCOPED_TRACE(registro ? "registro" : "non pagate");
        const auto componi = [&] { return registro ? componiregistro(o) : componinonpagate(o); };
        const StampaComposta sana = componi();
        ASSERT_FALSE(sana.pagine.empty());
        // Requires more than one entry in the sound run, so the failures can also strike partway
        // through the entries.
        ASSERT_GT(sana.ultimoprogressivo, 1);
        using Stampa = std::pair<std::vector<QStringList>, int>;
        testsupport::rapportoconletture(folder(), [&]() -> std::optional<Stampa> {
            const StampaComposta s = componi();
            // The last number is compared together with the pages: right pages with a wrong number
            // would upset the next definitive print.
            if (!s.fallita) return Stampa{s.pagine, s.ultimoprogressivo};
            EXPECT_TRUE(s.pagine.empty());
            return std::nullopt;
        });
    }

    uscita::servizi().stampanti = [] { return QStringList{"Ufficio"}; };
    uscita::servizi().invia = [](QPrinter&, const Documento&) { return uscita::Invio::Accettato; };
    ASSERT_TRUE(registraregia9(3));
    STAPP w;
    w.text1->setText("01/03/2026");
    w.Text2->setText("31/03/2026");
    w.Check1->setChecked(true);
    w.Check2->setChecked(false);
    int numerate = 0;
    // Here the outcome is judged from the stored number and the messages, so the value returned by
    // the run is not used.
    const int punti = faultvfs::sweepReads(
        folder(),
        [&] {
            w.command1->click();
            return true;
        },
        [&](bool) {
            const QStringList mostrati = messaggiotest::prendi();
            const int numero = leggiregia9();
            // Stores 3 again after every run; otherwise the 6 left by one successful print would
            // make the next failed one look recorded.
            EXPECT_TRUE(registraregia9(3));
            // 6 means all three entries of March went out, and then nothing may have been shown;
            // any other outcome must leave 3 and show an error. A number between the two would
            // mean a register recorded in part.
            if (numero == 6) {
                ++numerate;
                EXPECT_EQ(mostrati, QStringList{});
                return;
            }
            EXPECT_EQ(numero, 3);
            EXPECT_FALSE(mostrati.filter("Errore: ").isEmpty()) << mostrati.join("|").toStdString();
        });
    uscita::ripristina();
    EXPECT_GT(punti, 0);
    EXPECT_GT(numerate, 0);
}

} // namespace
