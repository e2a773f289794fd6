/*
 * Drives the dialog in which a company and a year are chosen, and checks the state that the choice
 * leaves behind. Picking a company in Combo1 fills Combo2 with its years, and command1 confirms:
 * on success the global company data are set and the archives opened, on refusal they stay as they
 * were. The fixtures therefore blank those globals first, so that a value found later must come
 * from the dialog. One fixture holds two companies, the other an empty register where Command2
 * creates the first.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/APRIAZ.h"
#include "company/installazione.h"
#include "company/nuovaazienda.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/PASS.h"
#include "mainwindow/SCELTA.h"
#include "mainwindow/fineprogramma.h"
#include "mainwindow/password.h"
#include "mainwindow/sceltaazienda.h"
#include "support/azienda.h"
#include "support/modale.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

// The company AB with its year 2026 and a second company, nothing chosen yet: the register
// and the VAT codes open as start-up leaves them.
class Scelta : public testsupport::AziendaTest {
protected:
    // The second company is created while the base fixture's archives are still open; only then is
    // the current company closed and its globals blanked. Without the blanking, a test could find
    // "AB" or "2026" left by the base class and pass although "OK" had set nothing.
    void SetUp() override {
        AziendaTest::SetUp();
        const DatiNuovaAzienda bianchi{
            QStringLiteral("Studio Bianchi"), {}, {}, {}, QStringLiteral("2024")};
        ASSERT_EQ(creanuovaazienda(bianchi), EsitoNuovaAzienda::Creata);
        chiudiaziendacorrente();
        codiceazienda.clear();
        annolavoro.clear();
        mascheradata.clear();
        primogiornoanno.clear();
        letturadataz = RecDataz{};
        for (auto& c : codiciquadrore)
            c.clear();
    }
    void TearDown() override {
        // Override cursors form a stack, so one restore may not be enough. The loop ends when
        // overrideCursor() returns null; a cursor left behind would still be there in the next
        // test.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        AziendaTest::TearDown();
    }

    // Opening with WriteOnly empties the file first, so the bytes given are its whole content,
    // with a line end only if the caller adds one.
    void scriviwww(const QByteArray& riga) {
        QFile f(cartelladati + "www");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(riga);
    }
    // Gives company AB the year marker of another year.
    void anno(int a) {
        // For 1990 the file is "1990ABct" in the data folder. It is the name that puts the year in
        // the list, so an empty archive will do.
        ASSERT_EQ(creaarchivio<RecCt>(cartelladati + QString::number(a) + "ABct"), 0);
    }
    static QStringList voci(const QComboBox* c) {
        QStringList v;
        for (int i = 0; i < c->count(); ++i)
            v << c->itemText(i);
        return v;
    }
};

TEST_F(Scelta, TheListFollowsTheNameIndexAndWwwPreselects) {
    // The line end is written on purpose: the name must match with the "\r\n" taken off.
    scriviwww(QByteArrayLiteral("Studio Bianchi\r\n"));
    SCELTA finestra;
    EXPECT_EQ(finestra.windowTitle(), "Scelte iniziali");
    EXPECT_EQ(voci(finestra.Combo1), QStringList({ragionesociale, "Studio Bianchi"}));
    EXPECT_EQ(finestra.Combo1->currentText(), "Studio Bianchi");
    EXPECT_EQ(voci(finestra.Combo2), QStringList({"2024"}));
    EXPECT_EQ(finestra.Combo2->currentText(), "2024");
    // The dialog has not been shown, so isVisible() would be false for any child. isVisibleTo asks
    // whether the button would appear once the dialog does.
    EXPECT_FALSE(finestra.Command2->isVisibleTo(&finestra));
}

TEST_F(Scelta, AWwwNameThatMatchesNoCompanyPreselectsNothing) {
    // The comparison is exact: a different case or a trailing blank is enough to miss, although a
    // line end is dropped. With no company selected the list of years stays empty too.
    for (const QByteArray& riga : {QByteArrayLiteral("studio bianchi"),
                                   QByteArrayLiteral("Studio Bianchi "), QByteArray()}) {
        scriviwww(riga);
        SCELTA finestra;
        EXPECT_EQ(finestra.Combo1->currentIndex(), -1) << riga.constData();
        EXPECT_EQ(finestra.Combo1->currentText(), "");
        EXPECT_EQ(finestra.Combo2->count(), 0);
    }
    QFile::remove(cartelladati + "www");
    SCELTA finestra;
    EXPECT_EQ(finestra.Combo1->currentIndex(), -1);
}

TEST_F(Scelta, TheCurrentYearIsPreferredElseTheLatest) {
    const int oggi = QDate::currentDate().year();
    for (int a : {1989, 1990, 2051})
        anno(a);
    // The fixture already gave AB the year 2026, so that marker is not created twice. Next year's
    // marker keeps the current year from being the last in the list: if today is in 2026 the list
    // is 1990, 2026, 2027 and the choice must fall on 2026.
    if (oggi != 2026) anno(oggi);
    if (oggi + 1 != 2026) anno(oggi + 1);
    SCELTA finestra;
    finestra.Combo1->setCurrentIndex(finestra.Combo1->findText(ragionesociale));
    const QStringList anni = voci(finestra.Combo2);
    EXPECT_EQ(anni.first(), "1990");
    EXPECT_FALSE(anni.contains("1989"));
    EXPECT_FALSE(anni.contains("2051"));
    EXPECT_TRUE(std::is_sorted(anni.begin(), anni.end()));
    EXPECT_EQ(finestra.Combo2->currentText(), QString::number(oggi));

    // The result is an index into the list, not a year. Without the current year the last entry
    // wins, so two entries give 1; with it in first place the answer is 0 even though a later year
    // follows; an empty list gives -1.
    EXPECT_EQ(annopreferito({"1990", "2001"}), 1);
    EXPECT_EQ(annopreferito({QString::number(oggi), "2049"}), 0);
    EXPECT_EQ(annopreferito({}), -1);
}

TEST_F(Scelta, OKSwitchesTheRunToTheCompanyAndYear) {
    // The main window must exist before "OK" is pressed, because its labels are checked below for
    // the new year and name.
    MDIForm1 principale;
    SCELTA finestra;
    finestra.show();
    finestra.Combo1->setCurrentIndex(finestra.Combo1->findText(ragionesociale));
    ASSERT_EQ(finestra.Combo2->currentText(), "2026");
    finestra.command1->click();

    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(codiceazienda, "AB");
    EXPECT_EQ(annolavoro, "2026");
    EXPECT_EQ(mascheradata, "__/__/2026");
    EXPECT_EQ(primogiornoanno, "01/01/2026");
    EXPECT_EQ(letturadataz.ragione_sociale, ragionesociale);
    EXPECT_EQ(principale.Label2->text(), "2026");
    EXPECT_EQ(principale.Label2->toolTip(), "Anno contabile corrente: 2026");
    EXPECT_EQ(principale.Label4->text(), ragionesociale);
    // A count of exactly 1 also rules out an archive opened twice. The two reads that follow show
    // that the handles really reach the records of this company.
    EXPECT_EQ(apertearchivio("pr"), 1);
    EXPECT_EQ(apertearchivio("ct"), 1);
    EXPECT_EQ(apertearchivio("pc"), 1);
    ASSERT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("versione"), letturapr), 0);
    EXPECT_EQ(letturapr.testo, "9.0.1");
    ASSERT_EQ(leggirecord(hct, 0, vmx::ModeEqual, QStringLiteral("1"), scritturact), 0);

    // The index is the number in the code, so RE2 stands at 2 and RE19 at 19. A number without an
    // entry, such as 6, keeps its place as an empty string instead of moving the later ones up.
    EXPECT_EQ(codiciquadrore[2], "RE2");
    EXPECT_EQ(descrizioniquadrore[2],
              QString::fromUtf8("Compensi derivanti dall\u2019attività professionale o artistica"));
    EXPECT_EQ(codiciquadrore[6], "");
    EXPECT_EQ(descrizioniquadrore[6], "");
    EXPECT_EQ(codiciquadrore[12], "RE12");
    EXPECT_TRUE(descrizioniquadrore[12].contains(QChar(0x2019)));
    EXPECT_EQ(codiciquadrore[19], "RE19");
    EXPECT_EQ(descrizioniquadrore[19], "Altre spese documentate");
}

// Enter in the company box or in the year box presses "OK"; from the menu the window offers
// the company in use, whatever the last-company file says.
TEST_F(Scelta, EnterInEitherBoxPressesOKAndTheCompanyInUseIsOffered) {
    scriviwww(QByteArrayLiteral("Studio Bianchi\r\n"));
    MDIForm1 principale;
    // The order of the two rounds matters. In the first no company is in use, so the file's
    // "Studio Bianchi" is offered; its "OK" puts AB in use, and the second round must offer AB
    // although the file has not been rewritten by the test.
    for (const bool anno : {false, true}) {
        SCOPED_TRACE(anno ? "Combo2" : "Combo1");
        SCELTA finestra;
        finestra.show();
        finestra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
        QComboBox* casella = anno ? finestra.Combo2 : finestra.Combo1;
        if (!anno) {
            EXPECT_EQ(finestra.Combo1->currentText(), "Studio Bianchi");
            finestra.Combo1->setCurrentIndex(finestra.Combo1->findText(ragionesociale));
        } else {
            EXPECT_EQ(finestra.Combo1->currentText(), ragionesociale);
        }
        ASSERT_EQ(finestra.Combo2->currentText(), "2026");
        casella->setFocus();
        QTest::keyClick(casella, Qt::Key_Return);
        EXPECT_EQ(finestra.result(), QDialog::Accepted);
        EXPECT_EQ(codiceazienda, "AB");
        EXPECT_EQ(annolavoro, "2026");
    }
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Scelta, AYearWithoutItsArchivesIsRefusedAndChangesNothing) {
    SCELTA finestra;
    finestra.show();
    finestra.Combo1->setCurrentIndex(finestra.Combo1->findText(ragionesociale));
    // Each text fails in its own way: a year with no archives, one with a letter in it, one that
    // is a path, one below the accepted range, and an existing year with a blank after it, which
    // shows that the text is not trimmed.
    for (const char* anno : {"2030", "20a6", "../x", "1989", "2026 "}) {
        SCOPED_TRACE(anno);
        messaggiotest::pulisci();
        finestra.Combo2->setEditText(QString::fromLatin1(anno));
        finestra.command1->click();
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Archivi azienda non aperti");
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        EXPECT_TRUE(finestra.isVisible());
        EXPECT_EQ(codiceazienda, "");
        EXPECT_EQ(apertearchivio("pr"), 0);
        // A refusal must come before the globals are touched: the record still equals a blank one,
        // and no "pr" archive stays open.
        EXPECT_EQ(letturadataz, RecDataz{});
    }
    // A company the register does not hold, and the empty texts that do nothing.
    messaggiotest::pulisci();
    finestra.Combo1->setEditText(QStringLiteral("Studio Verdi"));
    finestra.Combo2->setEditText(QStringLiteral("2026"));
    finestra.command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Archivi azienda non aperti");
    messaggiotest::pulisci();
    // The unknown company is still in Combo1, yet no message appears: an empty year stops the
    // confirmation before the company is looked up.
    finestra.Combo2->setEditText(QString());
    finestra.command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_TRUE(finestra.isVisible());
}

TEST_F(Scelta, F1OpensTheManual) {
    QFile manuale(cartelladati + "manualeTarvo9professionisti.pdf");
    ASSERT_TRUE(manuale.open(QIODevice::WriteOnly));
    manuale.close();
    QFile lettore(cartelladati + "evince");
    ASSERT_TRUE(lettore.open(QIODevice::WriteOnly));
    lettore.close();
    letturaparam.pg_percorso_acrobat = lettore.fileName();
    std::vector<QStringList> avvii;
    // Empty files are enough for manual and reader, since this lambda takes the place of the real
    // start and only notes the arguments. It refers to local variables, so it is removed before
    // the first ASSERT that could leave the test early.
    impostaavviatoreprogramma([&](const QString& programma, const QStringList& argomenti) {
        EXPECT_EQ(programma, lettore.fileName());
        avvii.push_back(argomenti);
        return true;
    });
    SCELTA finestra;
    finestra.show();
    QTest::keyClick(finestra.Combo1, Qt::Key_F1);
    impostaavviatoreprogramma(nullptr);
    letturaparam.pg_percorso_acrobat.clear();
    ASSERT_EQ(avvii.size(), 1u);
    EXPECT_EQ(avvii[0], QStringList({"--page-label=6", manuale.fileName()}));
    EXPECT_TRUE(finestra.isVisible());
}

TEST_F(Scelta, ClosingTheChoiceEndsTheProgramClosingTheArchives) {
    finetest::Ambito fine;
    SCELTA finestra;
    finestra.show();
    // A QDialog by default closes on Escape; this one must ignore the key, because closing it ends
    // the program. The counter in fine shows the difference: 0 after the key, 1 after close().
    QTest::keyClick(&finestra, Qt::Key_Escape);
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_EQ(fine.volte(), 0);
    finestra.close();
    EXPECT_EQ(fine.volte(), 1);
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(apertearchivio("dataz"), 0);
    EXPECT_EQ(apertearchivio("civa"), 0);
    EXPECT_FALSE(QFile::exists(cartelladati + "www"));
}

TEST_F(Scelta, ACompanyWithAPasswordIsAskedForItBetweenTheCountersAndTheChart) {
    finetest::Ambito fine;
    RecDataz ab;
    ASSERT_EQ(leggirecord(hdataz, 0, vmx::ModeEqual, codice, ab), 0);
    ab.password = formapassword(QStringLiteral("Segreto1"), 1000);
    ASSERT_EQ(scrivirecord(hdataz, codice, ab, vmx::PutReplace), 0);

    bool prima = false, chiuse = false;
    // The click on command1 does not return until PASS is answered, so the answer has to be armed
    // beforehand. The archive counts are taken inside it, the one moment when "pr" is already open
    // and "ct" and "pc" are not yet; the checks follow after the click.
    const auto attesa = testsupport::quandomodale<PASS>([&](PASS* p) {
        prima = apertearchivio("pr") == 1;
        chiuse = apertearchivio("ct") == 0 && apertearchivio("pc") == 0;
        p->text1->setText(QStringLiteral("Segreto1"));
        p->command1->click();
    });
    SCELTA finestra;
    finestra.show();
    finestra.Combo1->setCurrentIndex(finestra.Combo1->findText(ragionesociale));
    finestra.command1->click();
    EXPECT_TRUE(prima);
    EXPECT_TRUE(chiuse);
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_EQ(apertearchivio("pc"), 1);
    EXPECT_EQ(fine.volte(), 0);
}

TEST_F(Scelta, SixWrongPasswordsEndTheProgramOnce) {
    finetest::Ambito fine;
    RecDataz ab;
    ASSERT_EQ(leggirecord(hdataz, 0, vmx::ModeEqual, codice, ab), 0);
    ab.password = formapassword(QStringLiteral("Segreto1"), 1000);
    ASSERT_EQ(scrivirecord(hdataz, codice, ab, vmx::PutReplace), 0);

    // Only the first letter differs from the stored password, so the comparison must respect case.
    // Closing the choice also ends the program, as an earlier test shows; the count of 1 proves
    // that the sixth failure and the closing of the window do not both do it.
    const auto attesa = testsupport::quandomodale<PASS>([](PASS* p) {
        for (int i = 0; i < 6; ++i) {
            p->text1->setText(QStringLiteral("segreto1"));
            p->command1->click();
        }
    });
    SCELTA finestra;
    finestra.show();
    finestra.Combo1->setCurrentIndex(finestra.Combo1->findText(ragionesociale));
    finestra.command1->click();
    EXPECT_EQ(fine.volte(), 1);
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(finestra.result(), QDialog::Rejected);
    // This archive was opened before the password was asked for, so the failure has to close it
    // again.
    EXPECT_EQ(apertearchivio("pr"), 0);
    EXPECT_EQ(apertearchivio("ct"), 0);
}

// A fresh installation: the register holds no company.
class SceltaVuota : public testsupport::DataFolderTest {
protected:
    // This fixture does not build on AziendaTest, so it sets the data folder and blanks the
    // globals itself. apridataz reports through statoarchivio, which must be 0 before a dialog can
    // list anything.
    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        codiceazienda.clear();
        annolavoro.clear();
        letturadataz = RecDataz{};
        preparainstallazione();
        apridataz(0);
        ASSERT_EQ(statoarchivio, 0);
    }
    void TearDown() override {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        // The test ends with the archives opened by "OK", so they are closed here before the base
        // class takes over.
        for (auto chiudi : {chiudipr, chiudict, chiudipc, chiudidataz})
            chiudi(0);
        codiceazienda.clear();
        annolavoro.clear();
        DataFolderTest::TearDown();
    }
    messaggiotest::Ambito hook;
};

TEST_F(SceltaVuota, ANewCompanyIsTheWayForward) {
    SCELTA finestra;
    finestra.show();
    EXPECT_EQ(finestra.Combo1->count(), 0);
    EXPECT_TRUE(finestra.Command2->isVisible());
    EXPECT_EQ(finestra.Command2->text(), "Nuova azienda");
    EXPECT_TRUE(finestra.Command2->isDefault());
    EXPECT_TRUE(finestra.Label3->isVisible());
    // With both boxes empty "OK" does nothing at all: no message, and the window stays.
    finestra.command1->click();
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // Armed before the click on Command2, which stays in the modal window until this answer
    // confirms it. Creating the company fills both boxes and hides the button, but the choice
    // itself still needs "OK".
    const auto attesa = testsupport::quandomodale<APRIAZ>([](APRIAZ* nuova) {
        nuova->text1->setText(QStringLiteral("Studio Rossi"));
        nuova->text5->setText(QStringLiteral("2026"));
        nuova->command1->click();
    });
    finestra.Command2->click();

    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(finestra.Combo1->count(), 1);
    EXPECT_EQ(finestra.Combo1->currentText(), "Studio Rossi");
    EXPECT_EQ(finestra.Combo2->currentText(), "2026");
    EXPECT_FALSE(finestra.Command2->isVisible());
    EXPECT_FALSE(finestra.Label3->isVisible());
    EXPECT_EQ(codiceazienda, ""); // nothing chosen until "OK"

    finestra.command1->click();
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_EQ(codiceazienda, "AB");
    EXPECT_EQ(annolavoro, "2026");
    EXPECT_EQ(apertearchivio("pc"), 1);
}

} // namespace

// A "www" that is not a regular file (a pipe left at its name, which a plain open would wait on
// for a writer for good; a folder) preselects nothing, and the choice opens at once.
TEST_F(Scelta, AWwwThatIsNoFilePreselectsNothing) {
    const QString www = cartelladati + "www";
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        if (pipe)
            ASSERT_EQ(mkfifo(QFile::encodeName(www).constData(), 0666), 0);
        else
            ASSERT_TRUE(QDir().mkdir(www));
        std::atomic<int> preselta{-2}; // -2: not answered yet
        // The call runs in a second thread so that a blocked open cannot hang the test. It is
        // ultimaazienda alone and not the whole dialog, because widgets may be used only in the
        // main thread; the atomic carries the answer back.
        std::thread scelta([&] { preselta = ultimaazienda().isEmpty() ? -1 : 0; });
        // A writer that comes at last, so that a choice waiting on the pipe ends and is seen.
        for (int i = 0; i < 100 && preselta == -2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Must be noted before the writer below appears, since the writer releases a blocked
        // reader and the late answer would then look like a prompt one.
        const bool atonce = preselta != -2;
        if (pipe && !atonce) {
            QFile scrittore(www);
            if (scrittore.open(QIODevice::WriteOnly)) scrittore.write("Studio Bianchi\n");
        }
        // The join comes before the checks and the clean-up: a thread destroyed while still
        // joinable ends the whole process, and the name "www" must be free for the folder of the
        // second round.
        scelta.join();
        EXPECT_TRUE(atonce);
        EXPECT_EQ(preselta, -1);
        if (pipe)
            QFile::remove(www);
        else
            QDir().rmdir(www);
    }
    SCELTA finestra;
    EXPECT_EQ(finestra.Combo1->currentIndex(), -1);
}
