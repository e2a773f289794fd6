// The four maintenance windows driven through their controls, and the single-window rule.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/BACK1.h"
#include "company/BACK2.h"
#include "company/VALL2.h"
#include "company/archivimanutenzione.h"
#include "company/cancella.h"
#include "company/indici.h"
#include "company/nuovaazienda.h"
#include "manutenzione_supporto.h"
#include "support/azienda.h"
#include "support/dialoghitest.h"
#include "support/modale.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>

using namespace manutenzione;

namespace {

// Gives each test a second company, Studio Rossi, beside the current one set up by AziendaTest. It
// gets the code AC and the single year 2023, while the current company works as AB in 2026, so a
// test can tell by name, year or file which of the two a window acts on.
class Finestre : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        ASSERT_EQ(creanuovaazienda({QStringLiteral("Studio Rossi"), QString(), QString(), QString(),
                                    QStringLiteral("2023")}),
                  EsitoNuovaAzienda::Creata);
        QDir().mkpath(cartelladati + "salvataggi");
        messaggiotest::pulisci();
    }
    void TearDown() override {
        // The window counter is global and is set by single tests, so it is removed before the
        // next one starts. Override cursors form a stack in Qt and each restore takes off one,
        // hence the loop until none is left.
        impostacontafinestre(nullptr);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        AziendaTest::TearDown();
    }

    static QStringList testi() { return messaggiotest::testi(); }

    // Stands in for the file dialogs: a path pushed on scelte.file is what the next choice
    // returns, so no real dialog waits for a user.
    testsupport::DialoghiTest scelte;
    static QStringList voci(const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out.append(c->itemText(i));
        return out;
    }
};

TEST_F(Finestre, CancellaListsOtherCompaniesAndDeletesTheChosenYear) {
    cancella finestra;
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Cancellazione archivi");
    EXPECT_FALSE(finestra.Combo1->isEditable());
    EXPECT_EQ(voci(finestra.Combo1), QStringList({"Studio Rossi"})); // never the current one
    EXPECT_EQ(finestra.Combo1->itemData(0).toString(), "AC");
    EXPECT_EQ(finestra.Label1->buddy(), finestra.Combo1);
    EXPECT_EQ(finestra.Label2->text(), "Anno di lavoro");

    finestra.command1->click();
    EXPECT_EQ(testi(), QStringList({"Non è stata selezionata l'azienda"}));
    EXPECT_TRUE(finestra.isVisible());

    finestra.Combo1->setCurrentIndex(0);
    EXPECT_EQ(voci(finestra.Combo2), QStringList({"2023"}));
    messaggiotest::pulisci();
    finestra.command1->click();
    EXPECT_EQ(testi(), QStringList({"Non è stato selezionato l'anno"}));

    finestra.Combo2->setCurrentIndex(0);
    messaggiotest::pulisci();
    // Both yes answers are queued before the click, because the confirmations are asked while
    // click() is still running.
    messaggiotest::accoda(RispostaSi);
    messaggiotest::accoda(RispostaSi);
    finestra.command1->click();
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_FALSE(finestra.isVisible());
    // 2023 was the only year of Studio Rossi: with it gone the company's own AC.db must go too,
    // not just the year's database.
    EXPECT_FALSE(QFile::exists(cartelladati + "2023AC.db"));
    EXPECT_FALSE(QFile::exists(cartelladati + "AC.db"));
    // The shared dataz record must describe the current company after the deletion, whatever was
    // read while another company was being handled.
    EXPECT_EQ(letturadataz.ragione_sociale, ragionesociale);
}

TEST_F(Finestre, VALL2ClosesAfterACleanRebuildAndStaysOpenWithErrors) {
    // strumentoindici() hands out the shared tool by reference, so a copy is kept. It is put back
    // right after the second rebuild and before the checks, because an ASSERT that fails leaves
    // the test at once and would let the fake tool reach later tests.
    const StrumentoIndici originale = strumentoindici();
    {
        VALL2 pulito;
        pulito.show();
        EXPECT_EQ(pulito.windowTitle(), "Ricostruzione indici archivi");
        EXPECT_EQ(pulito.List1->font().family(), "Courier New");
        // The lines are in the list when the closing message comes, before the window goes.
        int righealmessaggio = -1;
        QString testo;
        // The usual recorder keeps what was shown, not the state of the window at that moment. It
        // is switched off while a presenter of the test's own counts the rows and sets the answer
        // in messaggiorisposta; after the click the presenter goes and the recorder comes back.
        messaggiotest::disattiva();
        impostapresentatoremessaggio([&] {
            righealmessaggio = pulito.List1->count();
            testo = messaggiotesto;
            messaggiorisposta = RispostaOk;
        });
        pulito.command1->click();
        impostapresentatoremessaggio(nullptr);
        messaggiotest::attiva();
        EXPECT_EQ(testo, "La ricostruzione degli indici è stata effettuata");
        // One line for each archive: twelve of the year, five of the installation, then ba of the
        // company and ra of the year. Row 0 is ct, so row 1 is pc and row 2 is iv.
        EXPECT_EQ(righealmessaggio, 19);
        EXPECT_EQ(pulito.result(), QDialog::Accepted);
        EXPECT_EQ(pulito.List1->count(), 19);
        EXPECT_EQ(pulito.List1->item(1)->text(), "OK archivio " + cartelladati + "2026ABpc");
    }
    strumentoindici().ricostruisci = [](const QString& a, QString& m) {
        // With the text -EOF-, the line shows the status number, so 14 for iv alone must give
        // ERRORE 14 in row 2 and keep the window open.
        m = QStringLiteral("-EOF-,");
        return a.endsWith("2026ABiv") ? int16_t{14} : int16_t{0};
    };
    strumentoindici().integro = nullptr; // the failure is the archive's
    VALL2 errato;
    errato.show();
    // A line left from an earlier run must go when the rebuild starts: the count is 19, not 20,
    // and iv is still at row 2.
    errato.List1->addItem(QStringLiteral("vecchia riga"));
    errato.command1->click();
    strumentoindici() = originale;
    EXPECT_TRUE(errato.isVisible());
    ASSERT_EQ(errato.List1->count(), 19);
    EXPECT_EQ(errato.List1->item(2)->text(), "ERRORE 14  su archivio " + cartelladati + "2026ABiv");
    EXPECT_EQ(apertearchivio("pc"), 1);
}

TEST_F(Finestre, BACK1OpensOnTheCurrentCompanyAndMakesTheBackup) {
    BACK1 finestra;
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Backup archivi");
    EXPECT_EQ(voci(finestra.Combo1), QStringList({"Azienda di prova", "Studio Rossi"}));
    EXPECT_EQ(finestra.Combo1->currentText(), ragionesociale);
    EXPECT_EQ(finestra.Combo2->currentText(), "2026");
    EXPECT_EQ(finestra.text1->text(), "Backup archivi");
    EXPECT_TRUE(finestra.Check3->isChecked());
    EXPECT_TRUE(finestra.check2->isChecked());
    EXPECT_EQ(finestra.Label5->buddy(), finestra.text1);
    EXPECT_EQ(finestra.cartella(), QDir::homePath());

    // Check3 starts ticked. Unticking it names the zip after the chosen company and year; ticking
    // it again gives the directory name, which differs from the text the window opened with.
    finestra.Check3->click();
    EXPECT_EQ(finestra.text1->text(), "Backup Azienda di prova 2026");
    finestra.Check3->click();
    EXPECT_EQ(finestra.text1->text(), "Backup archivi directory Tarvo");

    // Another company without the current calendar year: no year chosen.
    finestra.Combo1->setCurrentIndex(1);
    EXPECT_EQ(voci(finestra.Combo2), QStringList({"2023"}));
    EXPECT_EQ(finestra.Combo2->currentIndex(), -1);
    finestra.command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_TRUE(QDir(cartelladati + "salvataggi").isEmpty());

    finestra.Combo2->setCurrentIndex(0);
    finestra.impostacartella(cartelladati + "salvataggi");
    EXPECT_EQ(finestra.cartella(), cartelladati + "salvataggi");
    finestra.text1->setText(QStringLiteral("Copia"));
    finestra.command1->click();
    EXPECT_EQ(testi(), QStringList({"Operazione effettuata. Il backup è stato salvato nel file " +
                                    cartelladati + "salvataggi/Copia.zip"}));
    EXPECT_TRUE(finestra.isVisible()); // ready for another one
    EXPECT_EQ(finestra.ProgressBar1->value(), 0);
    EXPECT_FALSE(vocizip(path("salvataggi/Copia.zip")).empty());

    messaggiotest::pulisci();
    finestra.text1->setText(QStringLiteral("Copia.zip"));
    finestra.command1->click();
    EXPECT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Errore");
}

// The folder the zip goes to is a row of the tree, chosen, wherever it is: the home folder
// (shown by the folder holding it, not at the root of the file system), even one that holds
// only hidden folders; a folder outside the tree; the drive's root.
TEST_F(Finestre, BACK1ShowsTheFolderTheZipGoesTo) {
    const QString casa = cartelladati + "casa";
    ASSERT_TRUE(QDir().mkpath(casa + "/.nascosta"));
    const QByteArray home = qgetenv("HOME");
    // QDir::homePath() reads HOME on Unix, and the window takes its first folder from it while
    // being built. The variable is changed around the constructor only, so the rest of the run
    // sees the real home folder.
    qputenv("HOME", casa.toUtf8());
    BACK1 finestra;
    qputenv("HOME", home);
    finestra.show();
    auto* cartelle = qobject_cast<QFileSystemModel*>(finestra.Dir1->model());
    ASSERT_NE(cartelle, nullptr);
    EXPECT_EQ(cartelle->filePath(finestra.Dir1->rootIndex()), QFileInfo(casa).path());
    // casa comes first to check the folder chosen by the constructor, without calling
    // impostacartella, and again at the end to check the same folder once the tree has been moved
    // to the root.
    for (const QString& scelta : {casa, QDir::tempPath(), QDir::rootPath(), casa}) {
        SCOPED_TRACE(scelta.toStdString());
        if (finestra.cartella() != scelta) finestra.impostacartella(scelta);
        const QModelIndex corrente = finestra.Dir1->currentIndex();
        EXPECT_EQ(finestra.cartella(), scelta);
        // A row: the tree's top is one of the folders above it, never the folder itself.
        QModelIndex sopra = corrente.parent();
        // Climbs from the chosen row towards the top. It stops at the tree's root index or, when
        // the tree shows the whole file system, at an invalid index, which is also what
        // rootIndex() then returns; so the comparison below works for the drive's root too.
        while (sopra.isValid() && sopra != finestra.Dir1->rootIndex())
            sopra = sopra.parent();
        EXPECT_EQ(sopra, finestra.Dir1->rootIndex());
        EXPECT_NE(corrente, finestra.Dir1->rootIndex());
    }
}

TEST_F(Finestre, BACK2ChoosesTheZipAndClosesAfterTheRestore) {
    BACK1 salvataggio;
    salvataggio.impostacartella(cartelladati + "salvataggi");
    salvataggio.command1->click();
    messaggiotest::pulisci();

    BACK2 finestra;
    finestra.show();
    // A widget has keyboard focus only inside the active window, so the hasFocus() check below
    // depends on this call.
    QApplication::setActiveWindow(&finestra);
    EXPECT_EQ(finestra.windowTitle(), "Ripristino archivi (effettuare l'operazione dal server)");
    EXPECT_TRUE(finestra.Check1->isChecked());
    EXPECT_TRUE(finestra.Label3->text().startsWith("Ripristina dati elenco aziende:"));
    EXPECT_EQ(finestra.Label1->buddy(), finestra.text1);

    finestra.command2->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_TRUE(finestra.text1->hasFocus());
    EXPECT_TRUE(finestra.isVisible());

    const QString zip = cartelladati + "salvataggi/Backup archivi.zip";
    scelte.file.push_back(zip);
    finestra.Command1->click();
    EXPECT_EQ(finestra.text1->text(), zip);
    messaggiotest::accoda(RispostaNo);
    finestra.command2->click();
    EXPECT_TRUE(finestra.isVisible());

    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    finestra.command2->click();
    EXPECT_EQ(testi().back(), "Ripristino effettuato");
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(apertearchivio("dataz"), 1);
}

TEST_F(Finestre, TheWindowsOpenOnlyAlone) {
    impostacontafinestre([] { return 2; });
    // The four mostra functions share one signature, so a single loop tries them. With two windows
    // counted each must refuse before its dialog opens, since a modal dialog would hold up the
    // test.
    for (auto mostra : {&cancella::mostra, &VALL2::mostra, &BACK1::mostra, &BACK2::mostra}) {
        messaggiotest::pulisci();
        EXPECT_EQ(mostra(nullptr), QDialog::Rejected);
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo,
                  "Tutte le finestre devono essere chiuse prima di effettuare l'operazione "
                  "richiesta");
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    }
    impostacontafinestre([] { return 1; });
    messaggiotest::pulisci();
    bool aperta = false;
    // mostra() returns only when its dialog closes, so the closing click is prepared beforehand
    // and runs once a cancella is modal. aperta then proves that Rejected came from the button and
    // not from a refusal.
    auto chiudi = testsupport::quandomodale<cancella>([&aperta](cancella* f) {
        aperta = true;
        f->Command2->click();
    });
    EXPECT_EQ(cancella::mostra(nullptr), QDialog::Rejected);
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // Without the main window's count, the visible windows count.
    impostacontafinestre(nullptr);
    EXPECT_EQ(contafinestreaperte(), 0);
    // Both widgets exist from here but are hidden, and hidden ones do not count: showing
    // principale makes one, which is allowed, showing altra makes two, which is not.
    QWidget principale, altra;
    principale.show();
    EXPECT_TRUE(finestraunicapermessa());
    altra.show();
    EXPECT_FALSE(finestraunicapermessa());
}

} // namespace
