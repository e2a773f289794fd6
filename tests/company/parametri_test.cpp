/*
 * Tests the management parameters: the rules that turn the stored record into editable values and
 * back, the save, and the window on top of them. The usual path is leggiparametri into
 * letturaparam, datiparametri into a DatiParametri, changes to it, then salvaparametri. A save
 * writes the record and the file rr of the program folder, which tells single user from network,
 * and refreshes the shared print settings. Refused saves have to leave the record as it was. The
 * window gets its fonts and program folder from an environment that a test sets before building
 * it.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/Parges.h"
#include "company/finestraprincipale.h"
#include "company/parametri.h"
#include "printing/rapporto.h"
#include "printing/superficie.h"
#include "support/azienda.h"
#include "support/dialoghitest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

namespace {

// Gives each test a program folder of its own and a counter of how often saved parameters are
// applied. Both rest on functions registered outside the fixture, which TearDown has to take back.
class Parametri : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        // A folder inside the test data, so that rr is written there and not beside a real
        // program. It has to be made here because opening a file for writing does not create its
        // folder.
        programma = cartelladati + QStringLiteral("programma/");
        QDir().mkpath(programma);
        // The function holds a pointer to this fixture and only counts, so a test can tell one
        // application from none or several.
        impostaapplicazioneparametri([this] { ++applicazioni; });
    }
    void TearDown() override {
        // Both registrations may hold functions that point into the fixture, so they are replaced
        // before it is destroyed.
        impostaapplicazioneparametri(nullptr);
        impostaambienteparges({});
        AziendaTest::TearDown();
    }

    // Opens and closes the archive around the read, so the result is what is stored and not what a
    // shared buffer holds. If the read fails the test is marked as failed and a default record
    // comes back.
    static RecParam memorizzato() {
        RecParam p;
        apriparam();
        EXPECT_EQ(leggirecord(hparam, 0, vmx::ModeEqual, QStringLiteral("1"), p), 0);
        chiudiparam();
        return p;
    }
    // Writes the record directly, past the rules of salvaparametri, so a test can store values
    // that a save would change or clear.
    static void memorizza(const RecParam& p) {
        apriparam();
        ASSERT_EQ(scrivirecord(hparam, QStringLiteral("1"), p, vmx::PutInsertOrReplace), 0);
        chiudiparam();
    }

    // Opening for writing empties the file first. Without text mode the bytes go out as given, so
    // a "\r\n" in a case really reaches the reader. The file is closed when f goes out of scope.
    void scrivirr(const QByteArray& contenuto) const {
        QFile f(programma + QStringLiteral("rr"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    // A missing file gives a text of its own, so it cannot be mistaken for an empty one in a
    // comparison.
    QByteArray rr() const {
        QFile f(programma + QStringLiteral("rr"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nessun file)");
    }

    QString programma;
    int applicazioni = 0;
    messaggiotest::Ambito hook;
};

TEST(CodiceImmagine, EveryCombinationOfTheThreeBoxesGivesOneOfTheSevenCodes) {
    struct Caso {
        bool acquisto, vendita, conferma;
        int codice;
    };
    // Purchases count 1 and sales 2, and confirmation adds 10 to a sum that is not zero: sales
    // with confirmation give 12. Confirmation alone stays 0, which is why eight combinations give
    // seven codes.
    const Caso casi[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
                         {true, true, false, 3},   {false, false, true, 0}, {true, false, true, 11},
                         {false, true, true, 12},  {true, true, true, 13}};
    for (const Caso& c : casi)
        EXPECT_EQ(codiceimmagine(c.acquisto, c.vendita, c.conferma), c.codice)
            << c.acquisto << c.vendita << c.conferma;
}

TEST(DatiParametri, StoredValuesOutsideTheChoicesShowThePresetAndSaveIt) {
    // One function spoils a single field of a default record and the other checks that field after
    // the round trip, so a case depends on one value only.
    struct Caso {
        const char* nome;
        std::function<void(RecParam&)> memorizzato;
        std::function<void(const RecParam&)> salvato;
    };
    // Values inside the choices, such as style 3 and image code 12, have to come back unchanged;
    // the others fall to a preset. The notes have two results: empty gives "1", while an unknown
    // "3" gives "2". A flag counts as set only at exactly 1, so 0.5 is saved as 0.
    const Caso casi[] = {
        {"orientation", [](RecParam& p) { p.pg_orientamento = 5; },
         [](const RecParam& p) { EXPECT_EQ(p.pg_orientamento, 0); }},
        {"style", [](RecParam& p) { p.pg_stile_sfondo = 7; },
         [](const RecParam& p) { EXPECT_EQ(p.pg_stile_sfondo, 1); }},
        {"style 3", [](RecParam& p) { p.pg_stile_sfondo = 3; },
         [](const RecParam& p) { EXPECT_EQ(p.pg_stile_sfondo, 3); }},
        {"notes empty", [](RecParam& p) { p.pg_notes.clear(); },
         [](const RecParam& p) { EXPECT_EQ(p.pg_notes, "1"); }},
        {"notes other", [](RecParam& p) { p.pg_notes = QStringLiteral("3"); },
         [](const RecParam& p) { EXPECT_EQ(p.pg_notes, "2"); }},
        {"image format", [](RecParam& p) { p.pg_formato_immagine = 9; },
         [](const RecParam& p) { EXPECT_EQ(p.pg_formato_immagine, 1.0); }},
        {"mail program", [](RecParam& p) { p.pg_programma_posta = 4; },
         [](const RecParam& p) { EXPECT_EQ(p.pg_programma_posta, 0); }},
        {"image code unknown", [](RecParam& p) { p.pg_test_immagine = 7; },
         [](const RecParam& p) { EXPECT_EQ(p.pg_test_immagine, 0.0); }},
        {"image code kept", [](RecParam& p) { p.pg_test_immagine = 12; },
         [](const RecParam& p) { EXPECT_EQ(p.pg_test_immagine, 12.0); }},
        {"float flag not exactly 1", [](RecParam& p) { p.pg_test_excel = 0.5; },
         [](const RecParam& p) { EXPECT_EQ(p.pg_test_excel, 0.0); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RecParam p;
        c.memorizzato(p);
        // Starts blank, so what is checked can only have come through the converted values and not
        // from the record that was read.
        RecParam salvato;
        compilaparametri(datiparametri(p), salvato);
        c.salvato(salvato);
    }
}

TEST_F(Parametri, ASaveFillsInTheDefaultsKeepsWhatOthersStoreAndAppliesAtOnce) {
    // The fields set here fall into two groups that are checked apart after the save: those kept
    // for other users of the record and those a save clears. All of them differ from the value a
    // cleared field has.
    RecParam prima = memorizzato();
    prima.pg_aspetto_esteriore[0] = QStringLiteral("zero");
    prima.pg_aspetto_esteriore[1] = QStringLiteral("uno");
    prima.pg_testo_soll[3] = QStringLiteral("Gentile cliente,");
    prima.pg_salto_righe_soll = 4;
    prima.pg_codice_iva_spese_bollo = QStringLiteral("22");
    prima.pg_importo_rb3 = 5.0;
    prima.pg_nonusato26 = 3;
    prima.pg_nonusato33 = 7;
    prima.pg_nonusato46 = 9;
    prima.pg_nonusato55 = 99;
    prima.pg_nonusato62 = {1, 2, 3, 4};
    prima.pg_nonusato65 = QStringLiteral("a");
    memorizza(prima);
    // The write buffer is shared and outlives a save. A text left in it must not reach the record,
    // as the checks on these two fields show further down.
    scritturaparam.pg_nonusato71 = QStringLiteral("rimasto"); // left in the buffer earlier
    scritturaparam.pg_nome_vettore[0] = QStringLiteral("rimasto");

    // The record has to be read after the direct write above, since datiparametri works on
    // letturaparam and not on the archive.
    leggiparametri();
    DatiParametri dati = datiparametri(letturaparam);
    // Four values a user may leave blank. They have to be saved as Courier New, size 10, 65 lines
    // and 1 day between backups.
    dati.carattere.clear();
    dati.dimensione = 0;
    dati.righe = 0;
    dati.giornibackup = 0;
    dati.marginealto = 10;
    dati.marginesinistro = 20;
    dati.programmaposta = 2; // Thunderbird without its path: the rest is still saved
    ASSERT_EQ(salvaparametri(dati, programma), EsitoParametri::Salvati);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // The defaults are also written back into the caller's values, which is how the window can
    // show the corrected number.
    EXPECT_EQ(dati.giornibackup, 1);

    const RecParam dopo = memorizzato();
    // The shared copy must match the archive without another leggiparametri, or the rest of the
    // program would go on with the old values.
    EXPECT_EQ(letturaparam, dopo);
    EXPECT_EQ(dopo.pg_carattere_stampa, "Courier New");
    EXPECT_EQ(dopo.pg_dimensioni_carattere, 10);
    EXPECT_EQ(dopo.pg_lunghezza_modulo, 65);
    EXPECT_EQ(dopo.pg_giorni_backup, 1);
    EXPECT_EQ(dopo.pg_margine_alto, 10);
    EXPECT_EQ(dopo.pg_margine_sinistro, 20);
    EXPECT_EQ(dopo.pg_programma_posta, 2);
    // Carried: what the reminder letter and nobody else keep.
    EXPECT_EQ(dopo.pg_aspetto_esteriore[1], "uno");
    EXPECT_EQ(dopo.pg_testo_soll, prima.pg_testo_soll);
    // Values the save does not edit have to come from the stored record. The numbers are checked
    // one by one because their neighbours, with names just as vague, are cleared instead.
    EXPECT_EQ(dopo.pg_salto_righe_soll, 4);
    EXPECT_EQ(dopo.pg_nonusato33, 7);
    EXPECT_EQ(dopo.pg_nonusato46, 9);
    EXPECT_EQ(dopo.pg_nonusato55, 99);
    // Cleared, or set to 1.
    EXPECT_EQ(dopo.pg_aspetto_esteriore[0], "");
    EXPECT_EQ(dopo.pg_nome_vettore[0], "");
    EXPECT_EQ(dopo.pg_codice_iva_spese_bollo, "");
    EXPECT_EQ(dopo.pg_importo_rb3, 0.0);
    EXPECT_EQ(dopo.pg_nonusato26, 0);
    // This field was not set above: the save itself puts a 1 there.
    EXPECT_EQ(dopo.pg_nonusato44, 1);
    EXPECT_EQ(dopo.pg_nonusato62, (std::array<double, 4>{}));
    EXPECT_EQ(dopo.pg_nonusato65, "");
    EXPECT_EQ(dopo.pg_nonusato71, "");

    // The shared settings hold the margins as text with their unit, so a stored 10 becomes "10mm".
    EXPECT_EQ(marginealto, "10mm");
    EXPECT_EQ(marginesinistro, "20mm");
    EXPECT_EQ(caratterestampa, "Courier New");
    EXPECT_EQ(dimensionecarattere, 10);
    EXPECT_EQ(righepagina, 65);
    EXPECT_EQ(importieuro, 1);
    // Exactly one application for one save.
    EXPECT_EQ(applicazioni, 1);
    // No rr existed before. The values were left on single user, so the save creates the file with
    // that word.
    EXPECT_EQ(rr(), "mono\n");
}

TEST_F(Parametri, TheNetworkPathMustEndInTheProgramFile) {
    const QString programmafile = nomefileprogramma();
    // A case gives the path chosen and the line that rr must then hold, which is the folder alone,
    // without the program file.
    struct Caso {
        QString percorso;
        const char* riga; // nullptr: refused
    };
    // The name of the program file is matched whatever its case, so the second path is accepted in
    // capitals. A path to some other file and an empty one are both refused.
    const Caso casi[] = {
        {"Z:/Dati/" + programmafile, "Z:/Dati/\n"},
        {"/srv/tarvo/" + programmafile.toUpper(), "/srv/tarvo/\n"},
        {QStringLiteral("/srv/tarvo/altro"), nullptr},
        {QString(), nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.percorso.toStdString());
        scrivirr("mono\n");
        messaggiotest::pulisci();
        // Read again in each pass, because the accepted cases before this one have already changed
        // the record.
        const RecParam prima = memorizzato();
        leggiparametri();
        DatiParametri dati = datiparametri(letturaparam);
        dati.rete = true;
        dati.percorsorete = c.percorso;
        // Changed together with the path, so that a refused save which still wrote the record
        // would show in the comparison.
        dati.dimensione = 12;
        const EsitoParametri esito = salvaparametri(dati, programma);
        if (c.riga) {
            EXPECT_EQ(esito, EsitoParametri::Salvati);
            EXPECT_EQ(rr(), c.riga);
            // Reading back gives the folder followed by the program file in its own spelling, so
            // the capitals of the second case are gone. The expected text is built by cutting that
            // name off the end and adding it again.
            EXPECT_EQ(leggirr(programma).percorso,
                      c.percorso.left(c.percorso.size() - programmafile.size()) + programmafile);
        } else {
            EXPECT_EQ(esito, EsitoParametri::PercorsoReteMancante);
            ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
            EXPECT_EQ(messaggiotest::mostrati()[0].testo,
                      "Non è stato inserito il percorso di rete");
            EXPECT_EQ(rr(), "mono\n");
            EXPECT_EQ(memorizzato(), prima);
        }
    }
}

// More lines a page than a portrait sheet holds, in the font and top margin chosen, are refused
// naming the most that fit, the record as it was; that many are saved, and a page of them stands
// on one sheet, where one more line would not.
TEST_F(Parametri, MoreLinesAPageThanASheetHoldsAreRefused) {
    leggiparametri();
    DatiParametri dati = datiparametri(letturaparam);
    // Font, size and top margin decide how many lines fit, so they are fixed here instead of being
    // left to the stored record.
    dati.carattere = QStringLiteral("Courier New");
    dati.dimensione = 10;
    dati.marginealto = 25;
    dati.orientamento = 0;
    dati.righe = 100;
    const RecParam prima = memorizzato();
    ASSERT_EQ(salvaparametri(dati, programma), EsitoParametri::TroppeRighe);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    // The limit depends on the fonts of the machine, so it is taken from the message and not
    // written into the test. The anchors make the whole text count.
    const QRegularExpression rifiuto(
        QStringLiteral("^Il numero di righe per pagina non può superare (\\d+): con il carattere "
                       "e il margine superiore scelti un foglio non ne contiene di più\\.$"));
    const QRegularExpressionMatch m = rifiuto.match(messaggiotest::mostrati()[0].testo);
    ASSERT_TRUE(m.hasMatch()) << messaggiotest::mostrati()[0].testo.toStdString();
    const int massimo = m.captured(1).toInt();
    // The default of 65 lines has to stay possible with this font and margin.
    EXPECT_GT(massimo, 65);
    EXPECT_EQ(memorizzato(), prima);

    // Tries both sides of the limit, so that the number named is the last one accepted and not
    // merely one that fits.
    dati.righe = massimo + 1;
    EXPECT_EQ(salvaparametri(dati, programma), EsitoParametri::TroppeRighe);
    dati.righe = massimo;
    ASSERT_EQ(salvaparametri(dati, programma), EsitoParametri::Salvati);
    EXPECT_EQ(righepagina, massimo);
    // Compares the rule of the save with the real layout: the lines go in as one page, and one
    // more than the limit has to spill onto a second sheet.
    for (const int righe : {massimo, massimo + 1}) {
        Superficie superficie;
        componipagine(superficie, QString(), {QStringList(righe, QStringLiteral("riga"))}, true);
        EXPECT_EQ(superficie.numeropagine(), righe == massimo ? 1 : 2) << righe;
    }

    // The window stays open on the box of the lines, the record as it was.
    AmbienteParges ambiente;
    // The list holds the stored font, so the window finds it and the number of lines is the only
    // thing left to refuse.
    ambiente.caratteri = [] { return QStringList{"Courier New"}; };
    ambiente.cartellaprogramma = [this] { return programma; };
    impostaambienteparges(ambiente);
    const RecParam salvato = memorizzato();
    Parges finestra;
    finestra.show();
    finestra.text51->setText(QStringLiteral("300"));
    // The earlier refusals are still in the list of messages and would spoil the count.
    messaggiotest::pulisci();
    finestra.command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(rifiuto.match(messaggiotest::mostrati()[0].testo).hasMatch());
    EXPECT_TRUE(finestra.isVisible());
    // The refusal also moves the focus, so the user lands on the box to correct.
    EXPECT_EQ(finestra.focusWidget(), finestra.text51);
    EXPECT_EQ(memorizzato(), salvato);
}

TEST_F(Parametri, TheFileRrTellsSingleUserFromNetwork) {
    struct Caso {
        const char* contenuto; // nullptr: no file
        bool rete;
        QString percorso;
    };
    // No file, an empty one and the word mono all mean single user. Any other line here is a
    // folder: its line ending is dropped, a missing final slash is added, and the name of the
    // program file follows.
    const Caso casi[] = {
        {nullptr, false, {}},
        {"", false, {}},
        {"mono\r\n", false, {}},
        {"Z:/Dati/\r\n", true, "Z:/Dati/" + nomefileprogramma()},
        {"/srv2/dati\n", true, "/srv2/dati/" + nomefileprogramma()}, // the folder, not a prefix
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.contenuto ? c.contenuto : "none");
        // Without this, the file of the previous case would still be there for one that expects
        // none.
        QFile::remove(programma + "rr");
        if (c.contenuto) scrivirr(c.contenuto);
        const FileRr letto = leggirr(programma);
        EXPECT_EQ(letto.rete, c.rete);
        EXPECT_EQ(letto.percorso, c.percorso);
    }
}

TEST_F(Parametri, AnRrThatCannotBeWrittenIsReportedAndTheRecordStillSaved) {
    leggiparametri();
    DatiParametri dati = datiparametri(letturaparam);
    dati.righe = 70;
    // The folder does not exist, so rr cannot be created in it. The outcome is still Salvati,
    // because the record is saved whatever happens to rr.
    ASSERT_EQ(salvaparametri(dati, cartelladati + QStringLiteral("manca/")),
              EsitoParametri::Salvati);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Errore");
    // Only the presence of a text is required here, not its wording.
    EXPECT_FALSE(messaggiotest::mostrati()[0].testo.isEmpty());
    EXPECT_EQ(memorizzato().pg_lunghezza_modulo, 70);
    // The shared settings are refreshed too, even though rr failed.
    EXPECT_EQ(righepagina, 70);
}

TEST_F(Parametri, TheWindowShowsTheRecordAndSavesItsControls) {
    RecParam p = memorizzato();
    p.pg_carattere_stampa = QStringLiteral("courier new"); // no entry of exactly that name
    p.pg_colore_sfondo = valorecolore(QColor(10, 20, 30));
    p.pg_percorso_excel = QStringLiteral("/opt/foglio");
    p.pg_test_immagine = 12; // on a page that cannot be chosen: saved as filled
    memorizza(p);
    scrivirr("/srv/tarvo/\n");
    // Collects the filters of the file dialogs in the order they are opened. It is declared before
    // the function that refers to it, so it is still there when the window asks.
    QStringList richieste;
    AmbienteParges ambiente;
    ambiente.caratteri = [] { return QStringList{"Courier New", "DejaVu Sans Mono"}; };
    testsupport::DialoghiTest scelte;
    scelte.colori.push_back(QColor(200, 100, 50));
    // The first dialog gets a path and later ones an empty text, which stands for a cancelled
    // choice.
    scelte.rispostafile = [&richieste](const testsupport::DialogoChiesto& d) {
        richieste << d.file.filtro;
        return richieste.size() == 1 ? QStringLiteral("/usr/bin/evince") : QString();
    };
    ambiente.cartellaprogramma = [this] { return programma; };
    // Has to come before the window is built, because the constructor already fills in the list of
    // fonts.
    impostaambienteparges(ambiente);

    Parges finestra;
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Parametri di gestione");
    EXPECT_FALSE(finestra.SSTab1->isTabEnabled(4));
    EXPECT_FALSE(finestra.SSTab1->isTabEnabled(5));
    EXPECT_TRUE(finestra.SSTab1->isTabEnabled(6));
    EXPECT_EQ(finestra.Combo77->count(), 2);
    // No entry is selected, yet the text shows the family that the font system gives for the
    // stored name.
    EXPECT_EQ(finestra.Combo77->currentIndex(), -1);
    EXPECT_EQ(finestra.Combo77->currentText(), QFontInfo(QFont("courier new")).family());
    EXPECT_EQ(finestra.Combo5->currentText(), "100");
    EXPECT_EQ(finestra.Combo5->count(), 15);
    EXPECT_EQ(finestra.text801->text(), "10");
    EXPECT_EQ(finestra.text1->text(), "0,00");
    EXPECT_EQ(finestra.Label22->palette().color(QPalette::Window), QColor(10, 20, 30));
    // The network option is chosen by the folder in rr, not by a field of the record.
    EXPECT_TRUE(finestra.Option2->isChecked());
    EXPECT_EQ(finestra.Label29->text(), "/srv/tarvo/" + nomefileprogramma());
    EXPECT_TRUE(finestra.Command9->isEnabled());
    EXPECT_EQ(finestra.Label32->text(), "/opt/foglio");

    // Going back to single user switches off the path and its button, and makes the save below
    // write mono again.
    finestra.Option1->click();
    EXPECT_FALSE(finestra.Command9->isEnabled());
    EXPECT_FALSE(finestra.Label29->isEnabled());
    finestra.command8->click();
    EXPECT_EQ(finestra.Label22->palette().color(QPalette::Window), QColor(200, 100, 50));
    finestra.XPButton204xx->click();
    EXPECT_EQ(finestra.Label48xx->text(), "/usr/bin/evince");
    finestra.Command12->click(); // cancelled: the path stays
    EXPECT_EQ(finestra.Label32->text(), "/opt/foglio");
    ASSERT_EQ(richieste.size(), 2);
    EXPECT_TRUE(richieste[0].startsWith("(AcroRd32.exe)"));
    EXPECT_TRUE(richieste[1].startsWith("(Excel.exe)"));

    finestra.text1->clear();
    QTest::keyClicks(finestra.text1, QStringLiteral("25"));
    // The period of the numeric keypad is entered as a decimal comma: 25, keypad period and 5 give
    // "25,5", stored as 25.5.
    QTest::keyClick(finestra.text1, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(finestra.text1, QStringLiteral("5"));
    EXPECT_EQ(finestra.text1->text(), "25,5");
    // Zero days are corrected to 1 by the save, and the box shows the correction even though the
    // window has closed by then.
    finestra.text800->setText(QStringLiteral("0"));
    // The second entry of the list given above, so the font saved is no longer the stored
    // spelling.
    finestra.Combo77->setCurrentIndex(1);
    finestra.Option11->click();
    finestra.command1->click();
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(finestra.text800->text(), "1");

    const RecParam dopo = memorizzato();
    EXPECT_EQ(dopo.pg_importo_liquidazione_iva, 25.5);
    EXPECT_EQ(dopo.pg_giorni_backup, 1);
    EXPECT_EQ(dopo.pg_carattere_stampa, "DejaVu Sans Mono");
    EXPECT_EQ(dopo.pg_orientamento, 1);
    EXPECT_EQ(dopo.pg_colore_sfondo, valorecolore(QColor(200, 100, 50)));
    EXPECT_EQ(dopo.pg_percorso_acrobat, "/usr/bin/evince");
    EXPECT_EQ(dopo.pg_percorso_excel, "/opt/foglio");
    // The code passes through boxes on a page that is disabled, so this shows that disabling the
    // page does not lose their state.
    EXPECT_EQ(dopo.pg_test_immagine, 12.0);
    EXPECT_EQ(rr(), "mono\n");
}

// The print font shows the font printing uses: the stored one when the machine has it, else the
// one the font system puts in its place, chosen in the list when the list has it.
TEST_F(Parametri, ThePrintFontShowsTheFontPrintingUses) {
    scrivirr("mono\n");
    // Equals Courier New on a machine that has it and the substitute elsewhere, so the cases hold
    // on both.
    const QString alposto = QFontInfo(QFont("Courier New")).family();
    ASSERT_FALSE(alposto.isEmpty());
    // The stored name is looked for in the list first, then the family in its place. With neither
    // there, nothing is selected (-1) but the family is still shown. An empty stored name shows
    // nothing, even when the list has a usable font.
    const struct {
        const char* memorizzato;
        QStringList elenco;
        int voce;
        QString mostrato;
    } casi[] = {
        {"Courier New", {"DejaVu Sans", "Courier New"}, 1, "Courier New"},
        {"Courier New", {"DejaVu Sans", alposto}, 1, alposto},
        {"Courier New", {"Nessuno"}, -1, alposto},
        {"", {"Courier New"}, -1, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE((c.memorizzato + QStringLiteral(" in ") + c.elenco.join(",")).toStdString());
        RecParam p = memorizzato();
        p.pg_carattere_stampa = QString::fromLatin1(c.memorizzato);
        memorizza(p);
        AmbienteParges ambiente;
        ambiente.caratteri = [&c] { return c.elenco; };
        ambiente.cartellaprogramma = [this] { return programma; };
        impostaambienteparges(ambiente);
        // Not shown on screen: the selection has to be right as soon as the window is built.
        Parges finestra;
        EXPECT_EQ(finestra.Combo77->currentIndex(), c.voce);
        EXPECT_EQ(finestra.Combo77->currentText(), c.mostrato);
    }
}

TEST_F(Parametri, AnnullaSavesNothing) {
    scrivirr("mono\n");
    // The fonts are left without a function because this test does not look at them; the folder is
    // needed so that a wrong save would touch the rr read below.
    impostaambienteparges({.caratteri = {}, .cartellaprogramma = [this] { return programma; }});
    const RecParam prima = memorizzato();
    Parges finestra;
    finestra.show();
    // The number of lines would change the record and the network option would change rr, so a
    // save by mistake could not pass unseen.
    finestra.text51->setText(QStringLiteral("80"));
    finestra.Option2->click();
    finestra.Command2->click();
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(memorizzato(), prima);
    EXPECT_EQ(rr(), "mono\n");
    // Closing without saving must not apply the parameters either.
    EXPECT_EQ(applicazioni, 0);
}

} // namespace
