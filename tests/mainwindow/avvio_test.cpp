/*
 * Runs the start-up of the main window and its separate steps: finding the data folder, making the
 * working folders, undoing a restore cut short, creating the archives, choosing the company and
 * setting the Italian language. The larger tests call MDIForm1::carica with a program folder and
 * look at what it leaves: global variables, files on disk, messages and the number of program
 * ends. The choice of company is a modal window inside that call, so its answer is registered with
 * quandomodale beforehand. Much of the state is global: the fixtures clear it first, and tests
 * that change the parameters or the locale put them back.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/dialoghi.h"
#include "common/lingua.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/SCELTA.h"
#include "mainwindow/avvio.h"
#include "mainwindow/fineprogramma.h"
#include "office/AGENDA.h"
#include "support/azienda.h"
#include "support/datafolder.h"
#include "support/dialogofile.h"
#include "support/modale.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QTreeView>
#include <clocale>
#include <cstdio>

namespace {

// Creates the file or replaces its content, so a loop can reuse one name. The file is closed on
// return and its content is on disk for the code under test. A failed ASSERT leaves this helper
// alone, and the calling test goes on.
void scrivi(const QString& file, const QByteArray& contenuto) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

class Avvio : public testsupport::DataFolderTest {
protected:
    // The globals are emptied so that a value found later comes from the code under test and not
    // from an earlier test.
    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati.clear();
        codiceazienda.clear();
        annolavoro.clear();
        caratterestampa.clear();
    }
    // The program folder of these tests. Without an "rr" that names another place, it is the data
    // folder too.
    QString programma() const { return QString::fromStdString(folder()); }
    messaggiotest::Ambito hook;
};

TEST_F(Avvio, TheDataFolderComesFromTheFirstLineOfRr) {
    EXPECT_EQ(leggicartelladati(programma()), programma()); // no "rr" at all
    struct Caso {
        const char* contenuto;
        QString atteso;
    };
    // The exact word mono, an empty file and an empty first line all give the program folder.
    // Another first line is taken as a path without its line end, commas and closing blanks
    // included, and gets a "/" if it has none: "/srv/tarvo " becomes "/srv/tarvo /", and "Mono"
    // with a capital is a folder name.
    const Caso casi[] = {
        {"mono\r\n", programma()},
        {"", programma()},
        {"\n/srv/altro/\n", programma()},
        {"/srv/tarvo, ufficio 2/\r\nseconda riga\r\n", QStringLiteral("/srv/tarvo, ufficio 2/")},
        {"/srv/tarvo, ufficio 2\r\n", QStringLiteral("/srv/tarvo, ufficio 2/")},
        {"/srv/tarvo ", QStringLiteral("/srv/tarvo /")},
        {"Mono", QStringLiteral("Mono/")},
    };
    for (const Caso& c : casi) {
        scrivi(programma() + "rr", c.contenuto);
        EXPECT_EQ(leggicartelladati(programma()), c.atteso) << c.contenuto;
    }
}

TEST_F(Avvio, WorkingFoldersAreMadeAndExistingOnesPassed) {
    cartelladati = programma();
    // Temp is already there when creacartelle runs, which must not keep the other folders from
    // being made.
    ASSERT_TRUE(QDir().mkdir(cartelladati + "Temp"));
    creacartelle();
    for (const char* c : {"Temp", "Immagini", "Spesometro", "CU2015", "CU2015/Dati"})
        EXPECT_TRUE(QDir(cartelladati + c).exists()) << c;
}

TEST(Stampa, MarginsAndPrintSettingsComeFromTheParameters) {
    // The number is passed on as it is, zero and negative values included.
    EXPECT_EQ(marginemm(15), "15mm");
    EXPECT_EQ(marginemm(0), "0mm");
    EXPECT_EQ(marginemm(-3), "-3mm");
    letturaparam = RecParam{};
    letturaparam.pg_carattere_stampa = QStringLiteral("Courier New");
    letturaparam.pg_dimensioni_carattere = 11;
    letturaparam.pg_lunghezza_modulo = 60;
    letturaparam.pg_margine_sinistro = 15;
    letturaparam.pg_margine_alto = 8;
    // A leftover value, to show that impostastampa empties it.
    nomeanagrafica = QStringLiteral("x");
    impostastampa();
    EXPECT_EQ(caratterestampa, "Courier New");
    EXPECT_EQ(dimensionecarattere, 11);
    EXPECT_EQ(righepagina, 60);
    EXPECT_EQ(marginesinistro, "15mm");
    EXPECT_EQ(marginealto, "8mm");
    EXPECT_EQ(importieuro, 1);
    // Months are counted from 1, so December is at index 12.
    EXPECT_EQ(nomimesi[1], "Gennaio");
    EXPECT_EQ(nomimesi[12], "Dicembre");
    EXPECT_EQ(nomeutente, "amministratore");
    EXPECT_EQ(nomeanagrafica, "");
    letturaparam = RecParam{};
}

TEST(Stampa, ThePrintFontFallsBackToCourierNewOrWarnsOnce) {
    messaggiotest::Ambito hook;
    const QStringList concourier = {"Arial", "Courier New", "Lucida Console"};
    const QStringList senzacourier = {"Arial", "Lucida Console"};
    struct Caso {
        const char* parametro;
        const QStringList* caratteri;
        const char* atteso;
        bool avviso;
    };
    // A font in the list is kept. One that is missing gives way to Courier New, and if that is
    // missing too the name stays and a message is shown. Consolas takes the second way with the
    // first list and the third way with the other; Lucida Console is in both lists and passes
    // silently.
    const Caso casi[] = {
        {"Lucida Console", &concourier, "Lucida Console", false},
        {"Consolas", &concourier, "Courier New", false},
        {"", &concourier, "Courier New", false},
        {"lucida console", &concourier, "Courier New", false}, // names match case and all
        {"Consolas", &senzacourier, "Consolas", true},
        {"Lucida Console", &senzacourier, "Lucida Console", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.parametro);
        // The hook lives through the whole loop, so the messages are cleared to count those of
        // this case.
        messaggiotest::pulisci();
        // caratterestampa is both input and result: the check reads the name from it and
        // overwrites it when it falls back.
        caratterestampa = QString::fromLatin1(c.parametro);
        controllacaratterestampa(*c.caratteri);
        EXPECT_EQ(caratterestampa, c.atteso);
        const auto& mostrati = messaggiotest::mostrati();
        ASSERT_EQ(mostrati.size(), c.avviso ? 1u : 0u);
        if (c.avviso) {
            EXPECT_EQ(mostrati[0].testo,
                      "Prima di effettuare una stampa selezionare il carattere di stampa");
            EXPECT_EQ(mostrati[0].stile, 64);
            EXPECT_EQ(mostrati[0].titolo, "ATTENZIONE");
        }
    }
}

TEST(Stampa, CourierNewIsAmongThePrintFonts) {
    // The installation's font must not warn on a machine with the metric-compatible fonts.
    EXPECT_TRUE(caratteristampante().contains(QStringLiteral("Courier New")));
}

TEST(Aggiornamento, TheLibraryIsAskedAndTheUserDecides) {
    messaggiotest::Ambito hook;
    // One call as the library received it, kept so that the arguments can be checked after
    // controllaaggiornamento has returned.
    struct Chiamata {
        int32_t istanza, modo;
        QByteArray prodotto, titolo, cartella;
    };
    std::vector<Chiamata> chiamate;
    int32_t risposta = 0;
    // risposta is captured by reference, so setting it before a call decides what the library
    // answers in that call.
    const ChiamataAggiornamento libreria = [&](int32_t istanza, int32_t modo,
                                               const QByteArray& prodotto, const QByteArray& titolo,
                                               const QByteArray& cartella) {
        chiamate.push_back({istanza, modo, prodotto, titolo, cartella});
        return risposta;
    };

    // An empty function means there is no library: the check returns without calling it and
    // without a message.
    controllaaggiornamento({}, QStringLiteral("/opt/tarvo/"));
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // With answer 2 the library is called once and the user is asked nothing. The folder reaches
    // it without its closing slash: "/opt/tarvo/" arrives as "/opt/tarvo".
    risposta = 2;
    controllaaggiornamento(libreria, QStringLiteral("/opt/tarvo/"));
    ASSERT_EQ(chiamate.size(), 1u);
    EXPECT_EQ(chiamate[0].istanza, 0);
    EXPECT_EQ(chiamate[0].modo, 0);
    EXPECT_EQ(chiamate[0].prodotto, "QM5208");
    EXPECT_EQ(chiamate[0].titolo, "Tarvo 9 Cont. professionisti");
    EXPECT_EQ(chiamate[0].cartella, "/opt/tarvo");
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // Answer 1 makes the program ask the user. After No there is no call beyond the first.
    risposta = 1;
    chiamate.clear();
    // The reply is queued beforehand, because the question is put and answered inside
    // controllaaggiornamento.
    messaggiotest::accoda(RispostaNo);
    controllaaggiornamento(libreria, QStringLiteral("/opt/tarvo/"));
    EXPECT_EQ(chiamate.size(), 1u);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 36);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.startsWith(
        "E' disponibile un aggiornamento del programma. Scaricare l'aggiornamento?"));

    chiamate.clear();
    messaggiotest::accoda(RispostaSi);
    controllaaggiornamento(libreria, QStringLiteral("/opt/tarvo/"));
    // After Yes the library is called twice: first the same check as before, then a call with modo
    // -1 and an istanza that is not zero.
    ASSERT_EQ(chiamate.size(), 2u);
    EXPECT_EQ(chiamate[1].modo, -1);
    EXPECT_NE(chiamate[1].istanza, 0);
    EXPECT_EQ(chiamate[1].prodotto, "QM5208");
}

TEST(Aggiornamento, NoLibraryHereSoNoCheck) {
    EXPECT_FALSE(libreriaaggiornamento());
    EXPECT_EQ(leggiversionewindows(), "Failed");
}

TEST(Parametri, TheFrameFollowsTheParameters) {
    letturaparam = RecParam{};
    // The packed value is 10 + 5120 + 1966080 = 1971210. It must come out as QColor(10, 20, 30),
    // which a swap of red and blue would turn into (30, 20, 10).
    letturaparam.pg_colore_sfondo = 10 | 20 << 8 | 30 << 16; // red in the low byte
    letturaparam.pg_stile_sfondo = 2;
    MDIForm1 principale;
    // The frame is shown first, since isVisible() is false for the children of a hidden window and
    // the checks on the two bars would pass for the wrong reason.
    principale.show();
    principale.applicaparametri();
    EXPECT_FALSE(principale.XPPanel3->isVisible());
    EXPECT_FALSE(principale.Picture5->isVisible());
    EXPECT_EQ(principale.area->background().color(), QColor(10, 20, 30));
    // Style 2 goes with Picture3, and PictureX holds the picture in use.
    EXPECT_EQ(principale.PictureX->pixmap().toImage(), principale.Picture3->pixmap().toImage());

    // Windows and messages take the style picture as their background.
    {
        messaggiotest::Ambito hook;
        SCELTA scelta;
        EXPECT_EQ(scelta.palette().window().texture().toImage(),
                  principale.Picture3->pixmap().toImage());
    }

    letturaparam.pg_test_immagine_sfondo = 1;
    letturaparam.pg_mostra_barra_stato = 1;
    letturaparam.pg_mostra_toolbar = 1;
    // Called a second time on the same frame: the bars appear and Picture1 takes the place of the
    // colour, though the colour field has not changed.
    principale.applicaparametri();
    EXPECT_TRUE(principale.XPPanel3->isVisible());
    EXPECT_TRUE(principale.Picture5->isVisible());
    EXPECT_EQ(principale.area->background().texture().toImage(),
              principale.Picture1->pixmap().toImage());
    letturaparam = RecParam{};
}

TEST_F(Avvio, AnEmptyFolderStartsWithTheInstallationAndAnEmptyChoice) {
    // Counts the ends of the program while the test itself goes on.
    finetest::Ambito fine;
    // Starting values that no good run leaves: if the choice window never opens, the checks on
    // them fail.
    int aziende = -1;
    bool nuova = false;
    // Registered before carica, which does not return until the modal window is closed. The counts
    // are taken in here because the window may be gone afterwards.
    const auto attesa = testsupport::quandomodale<SCELTA>([&](SCELTA* scelta) {
        aziende = scelta->Combo1->count();
        nuova = scelta->Command2->isVisible();
        scelta->close();
    });
    {
        MDIForm1 principale;
        principale.carica({programma(), {}, nullptr});
        EXPECT_TRUE(principale.isVisible());
        EXPECT_TRUE(principale.XPPanel3->isVisible());
        EXPECT_TRUE(principale.Picture5->isVisible());
        EXPECT_EQ(principale.area->background().color(), QColor(171, 171, 171));
    }
    // There is no company to choose, and closing the window without a choice ends the program
    // once.
    EXPECT_EQ(aziende, 0);
    EXPECT_TRUE(nuova);
    EXPECT_EQ(fine.volte(), 1);
    EXPECT_EQ(cartelladati, programma());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // The folder was empty, so the font, page length and margins are the defaults of the
    // parameters that start-up itself has made.
    EXPECT_EQ(caratterestampa, "Courier New");
    EXPECT_EQ(righepagina, 65);
    EXPECT_EQ(marginesinistro, "15mm");
    EXPECT_EQ(marginealto, "10mm");
    EXPECT_EQ(dataodierna, QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_TRUE(QDir(cartelladati + "CU2015/Dati").exists());
    // Ending the program closed what start-up had opened.
    EXPECT_EQ(apertearchivio("dataz"), 0);
    EXPECT_EQ(apertearchivio("civa"), 0);

    // What a later open expects is there.
    for (const char* c : {"dataz", "civa", "param", "cpag", "parnot", "nn", "gg", "modulo2",
                          "modulo2c", "modulo2r", "shh"}) {
        // Code 0 means the archive opened. It is closed at once so that no handle stays behind for
        // the next name.
        int32_t handle = 0;
        EXPECT_EQ(apriarchivio(nomeinstallazione(c), handle, passwordarchivio), 0) << c;
        VmxClose(handle);
    }
    apridataz(0);
    QStringList codici;
    RecDataz slot;
    QString codice;
    // Puts the position before the first record, so that ModeNext walks the register from its
    // start. The loop ends at the first code other than 0.
    VmxBOF(hdataz, 0);
    while (leggirecord(hdataz, 0, vmx::ModeNext, QString(), slot, nullptr, &codice) == 0) {
        codici << codice;
        EXPECT_TRUE(slot.ragione_sociale.isEmpty());
    }
    chiudidataz(0);
    // The new register has one slot for each code of codiciaziende, in the same order and with an
    // empty ragione_sociale. Slots without a name do not count as companies, which is why the
    // choice listed none.
    EXPECT_EQ(codici, codiciaziende());
}

TEST_F(Avvio, ARegisterThatCannotBeOpenedEndsTheProgram) {
    finetest::Ambito fine;
    scrivi(programma() + "rr", "/nonexistent/tarvo/\n");
    bool scelta = false;
    // Facoltativa because the window should not appear, and its absence must not fail the test. If
    // it does appear it is noted and closed, so that the run does not hang.
    const auto attesa = testsupport::quandomodale<SCELTA>(
        [&](SCELTA* s) {
            scelta = true;
            s->close();
        },
        testsupport::Modale::Facoltativa);
    {
        MDIForm1 principale;
        principale.carica({programma(), {}, nullptr});
        EXPECT_FALSE(principale.isVisible());
    }
    EXPECT_EQ(fine.volte(), 1);
    // The path of "rr" stays in cartelladati even though the folder cannot be reached.
    EXPECT_EQ(cartelladati, "/nonexistent/tarvo/");
    const auto& mostrati = messaggiotest::mostrati();
    ASSERT_FALSE(mostrati.empty());
    // The last message is the one checked, as others may come before it.
    EXPECT_TRUE(mostrati.back().testo.startsWith(
        "Non è possibile proseguire con il programma. Nel caso di utilizzo del programma in rete"));
    EXPECT_EQ(mostrati.back().stile, 16);
    // A folder that is missing must not be created, or a mistyped path would start a new, empty
    // installation.
    EXPECT_FALSE(QDir(QStringLiteral("/nonexistent/tarvo")).exists());
    // Let a stray timer see there is no choice to act on.
    QCoreApplication::processEvents();
    EXPECT_FALSE(scelta);
}

// The line of "rr" names the data folder with or without its closing "/": the installation, the
// working folders and the log go inside it and nothing beside it; a folder that is not there, or
// a file of that name, ends the program as a folder that cannot be reached, and nothing is made
// beside it either.
TEST_F(Avvio, TheDataFolderOfRrIsUsedAsAFolderWithOrWithoutItsClosingSlash) {
    // What stands under the name "dati" before start-up: a folder, nothing at all, or a plain
    // file.
    enum Cosa { Cartella, Niente, File };
    const struct {
        const char* riga;
        Cosa cosa;
    } casi[] = {{"dati", Cartella}, {"dati/", Cartella}, {"dati", Niente}, {"dati", File}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(testing::Message() << caso.riga << " " << caso.cosa);
        messaggiotest::pulisci();
        // A new parent folder for each case, so that its listing shows what this start-up made
        // there and nothing from the case before.
        QTemporaryDir server;
        ASSERT_TRUE(server.isValid());
        const QString cartella = server.path() + QStringLiteral("/");
        if (caso.cosa == Cartella) {
            ASSERT_TRUE(QDir().mkdir(cartella + "dati"));
        } else if (caso.cosa == File) {
            scrivi(cartella + "dati", "non una cartella");
        }
        scrivi(programma() + "rr", (cartella + QString::fromLatin1(caso.riga) + "\n").toUtf8());
        finetest::Ambito fine;
        // The choice opens when the folder exists. In the other cases the program ends before it,
        // so the window is optional.
        const auto attesa = testsupport::quandomodale<SCELTA>([](SCELTA* s) { s->close(); },
                                                              testsupport::Modale::Facoltativa);
        {
            MDIForm1 principale;
            principale.carica({programma(), {}, nullptr});
        }
        EXPECT_EQ(fine.volte(), 1);
        // The closing slash is there in every case, also when the folder is not. Without it,
        // cartelladati + "installazione.db" would name a file beside the folder,
        // "datiinstallazione.db".
        EXPECT_EQ(cartelladati.toStdString(), (cartella + "dati/").toStdString());
        // Hidden and system entries are listed too, so that a dot file left beside the folder
        // would show.
        const auto tutti = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        // With nothing there at the start the parent stays empty; otherwise "dati" is its one
        // entry, be it the folder or the file.
        EXPECT_EQ(QDir(cartella).entryList(tutti).join(' ').toStdString(),
                  caso.cosa == Niente ? "" : "dati");
        if (caso.cosa == Cartella) {
            EXPECT_TRUE(QFile::exists(cartella + "dati/installazione.db"));
            EXPECT_TRUE(QDir(cartella + "dati/CU2015/Dati").exists());
            EXPECT_TRUE(messaggiotest::mostrati().empty())
                << messaggiotest::testi().join('|').toStdString();
        } else {
            ASSERT_FALSE(messaggiotest::mostrati().empty());
            EXPECT_TRUE(messaggiotest::mostrati().back().testo.startsWith(
                "Non è possibile proseguire con il programma. Nel caso di utilizzo del programma "
                "in rete verificare il percorso"));
        }
    }
}

// A restore cut short among its moves is undone before any archive opens; a journal that cannot
// be followed ends the program and keeps the staging folder with the replaced files.
TEST_F(Avvio, AnInterruptedRestoreIsUndoneFirst) {
    // "(assente)" tells a missing file from an empty one, which would both read as no bytes.
    auto leggi = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(assente)");
    };
    const QString appoggio = programma() + "ripristino.tmp/";
    ASSERT_TRUE(QDir().mkpath(appoggio + "precedenti"));
    // 2026AB--.isx was moved aside and the zip's one put in place; AB.db not yet touched.
    scrivi(appoggio + "precedenti/2026AB--.isx", "vecchio");
    scrivi(programma() + "2026AB--.isx", "nuovo");
    scrivi(appoggio + "AB.db", "nuovo");
    // The journal lists the names between its opening and closing lines. 2026AB--.isx has its
    // earlier copy in precedenti, which must go back over the new one. AB.db has no copy there and
    // still lies in the staging folder, so undoing must not leave it among the data.
    scrivi(appoggio + "giornale", "ripristino\n2026AB--.isx\nAB.db\nfine\n");
    {
        finetest::Ambito fine;
        const auto attesa = testsupport::quandomodale<SCELTA>([](SCELTA* s) { s->close(); });
        MDIForm1 principale;
        principale.carica({programma(), {}, nullptr});
        EXPECT_EQ(fine.volte(), 1);
    }
    // The old content is back, the new AB.db never reached the data folder, and the staging folder
    // is gone, so the next start-up finds nothing to undo.
    EXPECT_EQ(leggi(programma() + "2026AB--.isx"), "vecchio");
    EXPECT_FALSE(QFile::exists(programma() + "AB.db"));
    EXPECT_FALSE(QDir(appoggio).exists());
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // The first part removed the staging folder, so it is built again for the second.
    ASSERT_TRUE(QDir().mkpath(appoggio + "precedenti"));
    scrivi(appoggio + "precedenti/2026AB--.isx", "vecchio");
    // The name leads out of the data folder with "../", so this journal cannot be followed.
    scrivi(appoggio + "giornale", "ripristino\n../2026AB--.isx\nfine\n");
    messaggiotest::pulisci();
    {
        // No answer is registered for the choice here, because the program has to end before it
        // opens.
        finetest::Ambito fine;
        MDIForm1 principale;
        principale.carica({programma(), {}, nullptr});
        EXPECT_FALSE(principale.isVisible());
        EXPECT_EQ(fine.volte(), 1);
    }
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(
        messaggiotest::mostrati()[0].testo.startsWith("Un ripristino dei dati è stato interrotto"));
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 16);
    // The replaced file is still in the staging folder, where the data can be recovered by hand,
    // and the one in the data folder is as the first part left it.
    EXPECT_EQ(leggi(appoggio + "precedenti/2026AB--.isx"), "vecchio");
    EXPECT_EQ(leggi(programma() + "2026AB--.isx"), "vecchio");
}

// A data folder with a company, named by "rr" in another program folder.
class AvvioConAzienda : public testsupport::AziendaTest {
protected:
    // The company and the registers are closed and the globals emptied after the base set-up, so
    // that start-up has to open and fill them itself. cartelladati keeps its value, as the path
    // written into "rr" is taken from it.
    void SetUp() override {
        AziendaTest::SetUp();
        chiudiaziendacorrente();
        chiudidataz(0);
        chiudiciva(0);
        codiceazienda.clear();
        annolavoro.clear();
        cartellaprogramma = cartelladati + "programma/";
        ASSERT_TRUE(QDir().mkpath(cartellaprogramma));
        scrivi(cartellaprogramma + "rr", (cartelladati + "\r\n").toUtf8());
    }
    void TearDown() override {
        // restoreOverrideCursor takes off one cursor at a time, so the loop goes on until none is
        // left for the next test.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        AziendaTest::TearDown();
    }
    QString cartellaprogramma;
};

TEST_F(AvvioConAzienda, TheChoiceLeadsToTheMainWindowWithTheAgendaWhenAsked) {
    {
        // The settings are written into the archive and the archive is closed again, so that
        // start-up has to read them from there.
        apriparam();
        ASSERT_EQ(leggirecord(hparam, 0, vmx::ModeEqual, QStringLiteral("1"), letturaparam), 0);
        // The record is copied whole before two fields are changed, so that the replacement keeps
        // the other parameters.
        scritturaparam = letturaparam;
        scritturaparam.pg_mostra_agenda = 1;
        scritturaparam.pg_mostra_toolbar = 0;
        ASSERT_EQ(scrivirecord(hparam, QStringLiteral("1"), scritturaparam, vmx::PutReplace), 0);
        chiudiparam();
    }
    finetest::Ambito fine;
    // The company is found by its name and not by a fixed position in the list; the click then
    // confirms it.
    const auto attesa = testsupport::quandomodale<SCELTA>([](SCELTA* scelta) {
        scelta->Combo1->setCurrentIndex(scelta->Combo1->findText(ragionesociale));
        scelta->command1->click();
    });
    // Not in a block of its own as in the tests above: the window has to stay alive while its
    // labels, its agenda and the open archives are checked.
    MDIForm1 principale;
    principale.carica({cartellaprogramma, {}, nullptr});

    EXPECT_EQ(fine.volte(), 0);
    EXPECT_EQ(cartelladati, QString::fromStdString(folder()));
    EXPECT_EQ(codiceazienda, "AB");
    EXPECT_EQ(annolavoro, "2026");
    EXPECT_EQ(principale.Label2->text(), "2026");
    EXPECT_EQ(principale.Label4->text(), ragionesociale);
    EXPECT_FALSE(principale.Picture5->isVisible());
    // Exactly one window may be open, and the list must not be empty for the index below.
    ASSERT_EQ(principale.area->subWindowList().size(), 1);
    EXPECT_NE(qobject_cast<AGENDA*>(principale.area->subWindowList()[0]->widget()), nullptr);
    // A count of 1 means start-up opened the archive once and still holds it: 0 would mean it was
    // closed, 2 that an opening was not matched.
    EXPECT_EQ(apertearchivio("dataz"), 1);
    EXPECT_EQ(apertearchivio("civa"), 1);
    EXPECT_EQ(apertearchivio("pr"), 1);
    // Nothing was made in the program folder.
    EXPECT_FALSE(QFile::exists(cartellaprogramma + "installazione.db"));
    EXPECT_FALSE(QDir(cartellaprogramma + "Temp").exists());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// The standard dialogs and buttons speak Italian whatever the desktop's language.
TEST(Lingua, StandardButtonsAndDatesSpeakItalianAfterStartUp) {
    // A default-constructed QLocale is a copy of the current default, kept here to be put back at
    // the end.
    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // As the application object leaves the C library under the users' locale.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "it_IT.UTF-8"), nullptr) << "it_IT.UTF-8 not generated";
    // Makes sure the comma is in force. Otherwise the decimal point printed below would prove
    // nothing about impostaitaliano.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_TRUE(impostaitaliano());
    // What the libraries print for other programs (workbooks, XML) keeps the decimal point.
    char numero[16];
    // Under the Italian numeric locale this would give "1234,5", which programs that expect a
    // point would misread.
    std::snprintf(numero, sizeof numero, "%g", 1234.5);
    EXPECT_STREQ(numero, "1234.5");
    QDialogButtonBox pulsanti(QDialogButtonBox::Cancel | QDialogButtonBox::Save |
                              QDialogButtonBox::Open);
    // The "&" that marks the shortcut key is removed, so that its place in the word does not
    // matter.
    EXPECT_EQ(pulsanti.button(QDialogButtonBox::Cancel)->text().remove('&'), "Annulla");
    EXPECT_EQ(pulsanti.button(QDialogButtonBox::Save)->text().remove('&'), "Salva");
    EXPECT_EQ(pulsanti.button(QDialogButtonBox::Open)->text().remove('&'), "Apri");
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 17), QLocale::LongFormat),
              "giovedì 17 dicembre 2026");
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 17), "d MMM yyyy"), "17 dic 2026");
    // A second start-up step changes nothing.
    EXPECT_TRUE(impostaitaliano());
    EXPECT_EQ(QLocale().language(), QLocale::Italian);
    // Still two translators after the second call, so it did not install another pair.
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 2);
    // The other tests of this run keep Qt's own texts.
    QLocale::setDefault(prima);
    // A translator takes itself out of the application when it is deleted.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
}

// Every visible text of a dialog: captions, buttons, group titles, tabs, list items.
QStringList testidialogo(QWidget* dialogo) {
    // findChildren goes down through nested widgets and takes hidden ones as well, so the list can
    // hold more than is on the screen at that moment.
    QStringList testi;
    for (const QLabel* l : dialogo->findChildren<QLabel*>())
        testi << l->text();
    for (const QAbstractButton* b : dialogo->findChildren<QAbstractButton*>())
        testi << b->text();
    for (const QGroupBox* g : dialogo->findChildren<QGroupBox*>())
        testi << g->title();
    for (const QTabWidget* t : dialogo->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            testi << t->tabText(i);
    for (const QComboBox* c : dialogo->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            testi << c->itemText(i);
    return testi;
}

// The file and printer dialogs the program opens: their captions, a folder's kind and the
// dates and sizes of the files in Italian, whatever the desktop's language.
TEST(Lingua, TheFileAndPrinterDialogsSpeakItalian) {
    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(impostaitaliano());
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    ASSERT_TRUE(QDir(cartella.path()).mkdir("Fatture"));
    // A file of known size and date, so that the row can be compared with exact texts.
    ASSERT_TRUE(testsupport::filedatato(cartella.filePath("elenco.pdf")));

    const auto riga = testsupport::rigadialogofile;
    // Texts that must be absent from the printer dialog. They are compared at the end, when testi
    // holds that dialog's captions.
    const QStringList inglesi = {"Folder",
                                 "Pages",
                                 "Off",
                                 "Double Sided Printing",
                                 "Long side binding",
                                 "Short side binding",
                                 "Advanced"};
    QStringList cartellariga, fileriga, testi;
    {
        // Rows and captions are copied while the dialog is open. Rejecting it afterwards makes
        // salva return an empty path.
        const auto attesa = testsupport::quandomodale<QFileDialog>([&](QFileDialog* d) {
            cartellariga = riga(d, "Fatture");
            fileriga = riga(d, "elenco.pdf");
            testi = testidialogo(d);
            d->reject();
        });
        EXPECT_TRUE(
            dialoghi().salva(nullptr, {"Salva", cartella.path(), "PDF (*.pdf)", "pdf"}).isEmpty());
    }
    // Checked before the row is indexed: column 1 holds the size, 2 the kind and 3 the date.
    ASSERT_EQ(cartellariga.size(), 4) << cartellariga.join('|').toStdString();
    EXPECT_EQ(cartellariga[2].toStdString(), "Cartella");
    ASSERT_EQ(fileriga.size(), 4) << fileriga.join('|').toStdString();
    EXPECT_EQ(fileriga[1].toStdString(), "194 byte");
    EXPECT_EQ(fileriga[3].toStdString(), "17/12/2026 10:30");
    EXPECT_TRUE(testi.contains("&Salva")) << testi.join('|').toStdString();
    EXPECT_TRUE(testi.contains("Annulla"));
    EXPECT_TRUE(testi.contains("&Nome del file:"));

    {
        const auto attesa = testsupport::quandomodale<QFileDialog>([&](QFileDialog* d) {
            cartellariga = riga(d, "Fatture");
            d->reject();
        });
        EXPECT_TRUE(dialoghi().cartella(nullptr, "Cartella", cartella.path()).isEmpty());
    }
    ASSERT_EQ(cartellariga.size(), 4) << cartellariga.join('|').toStdString();
    EXPECT_EQ(cartellariga[2], "Cartella");
    // The folder's date is the moment of the run, so its length is checked and not its value: 10
    // characters of date, a blank and 5 of time make 16.
    EXPECT_EQ(cartellariga[3].size(), 16); // "dd/mm/yyyy hh:mm"

    {
        // The dialog needs a printer object to work on. Nothing is printed, because the dialog is
        // rejected and stampante returns false.
        QPrinter stampante;
        const auto attesa = testsupport::quandomodale<QPrintDialog>([&](QPrintDialog* d) {
            testi = testidialogo(d);
            d->reject();
        });
        EXPECT_FALSE(dialoghi().stampante(nullptr, stampante));
    }
    for (const char* testo : {"Pagine", "Pagine da", "Stampa fronte/retro", "Copie", "Annulla"})
        EXPECT_TRUE(testi.contains(testo)) << testo << ": " << testi.join('|').toStdString();
    for (const QString& inglese : inglesi)
        EXPECT_FALSE(testi.contains(inglese)) << inglese.toStdString();

    // Locale and translators belong to the whole process, so both are put back for the tests that
    // follow.
    QLocale::setDefault(prima);
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
}

} // namespace
