#include "common/lingua.h"
#include "importarchivi/messaggi.h"
#include "importazione/Form1.h"
#include "importazione/archivitest.h"
#include "support/datafolder.h"
#include "support/dialogofile.h"
#include "support/modale.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <memory>

namespace {

QStringList testi(QWidget* finestra) {
    QStringList t;
    for (const QLabel* l : finestra->findChildren<QLabel*>())
        t << l->text().remove(QLatin1Char('&'));
    for (const QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        t << b->text().remove(QLatin1Char('&'));
    return t;
}

class Lingua : public testsupport::DataFolderTest {
protected:
    void TearDown() override {
        finestra.reset();
        // The other tests of this run keep Qt's own texts.
        QLocale::setDefault(prima);
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
        DataFolderTest::TearDown();
    }
    // The window, Italian, over a company and a dated database file to import in the folder.
    void apri() {
        ASSERT_TRUE(impostaitaliano());
        const QString cartella = QString::fromStdString(folder());
        archivitest::aggiungiazienda(cartella, QStringLiteral("AB"), QStringLiteral("Studio AB"));
        finestra = std::make_unique<FormImportazione>(cartella);
        FormImportazione::sceltafile = nullptr;
        ASSERT_TRUE(testsupport::filedatato(cartella + QStringLiteral("/dati.mdb")));
    }
    const QLocale prima;
    std::unique_ptr<FormImportazione> finestra;
};

// "Sfoglia" opens the program's file dialog: name, size, kind and date all show as it opens,
// also after an earlier dialog stored a name column wider than the whole list.
TEST_F(Lingua, TheBrowseDialogShowsEveryColumnAsItOpens) {
    ASSERT_NO_FATAL_FAILURE(apri());
    const QString cartella = QString::fromStdString(folder());
    const testsupport::NomeLargoSalvato salvato;
    QStringList riga, nascoste;
    {
        const auto attesa = testsupport::quandomodale<QFileDialog>([&](QFileDialog* d) {
            d->setDirectory(cartella);
            riga = testsupport::rigadialogofile(d, QStringLiteral("dati.mdb"));
            nascoste = testsupport::colonnenascoste(d, riga);
            d->reject();
        });
        finestra->command3->click();
    }
    ASSERT_EQ(riga.size(), 4) << riga.join('|').toStdString();
    EXPECT_TRUE(nascoste.isEmpty()) << nascoste.join('|').toStdString();
}

// The import program starts Italian as the main program does: "Sfoglia"'s file dialog, the
// dates and sizes of its files and the questions of its own message box speak Italian whatever
// the desktop's language.
TEST_F(Lingua, TheFileDialogAndTheQuestionsSpeakItalian) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_NO_FATAL_FAILURE(apri());
    const QString cartella = QString::fromStdString(folder());

    QStringList dialogo, riga;
    {
        const auto attesa = testsupport::quandomodale<QFileDialog>([&](QFileDialog* d) {
            dialogo = testi(d);
            d->setDirectory(cartella);
            riga = testsupport::rigadialogofile(d, QStringLiteral("dati.mdb"));
            d->reject();
        });
        finestra->command3->click();
    }
    ASSERT_EQ(riga.size(), 4) << riga.join('|').toStdString();
    EXPECT_EQ(riga[1].toStdString(), "194 byte");
    EXPECT_EQ(riga[3].toStdString(), "17/12/2026 10:30");
    for (const char* testo : {"Cerca in:", "Nome del file:", "Apri", "Annulla"})
        EXPECT_TRUE(dialogo.contains(testo)) << testo << ": " << dialogo.join('|').toStdString();
    EXPECT_FALSE(dialogo.contains("Look in:"));

    QStringList domanda;
    {
        const auto attesa = testsupport::quandomodale<QMessageBox>([&](QMessageBox* m) {
            domanda = testi(m);
            m->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(importa::messaggiosistema(QStringLiteral("Importare?"), 36), importa::RispostaNo);
    }
    EXPECT_TRUE(domanda.contains("Sì")) << domanda.join('|').toStdString();
    EXPECT_TRUE(domanda.contains("No"));
}

} // namespace
