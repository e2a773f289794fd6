/*
 * Opens the about box and compares its captions, background and clickable pictures with what the
 * user should see or launch. The tests set the shared record letturaparam before building the box,
 * because the background style and the path of the PDF reader are fields of it. Mail links are
 * caught by a slot registered with QDesktopServices, and program launches by a replaced launcher;
 * both fill lists that are read once the clicks are over. Globals and hooks are put back, so that
 * a later test in the same process starts from defaults.
 */
#include "common/archivi.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "mainwindow/ABOUT.h"
#include "mainwindow/MDIForm1.h"
#include "support/datafolder.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Takes the links the desktop would open.
class Posta : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, so the index tells which picture was clicked first.
    std::vector<QUrl> aperti;
public slots:
    // QDesktopServices calls this by its name through the meta-object, so it must stay a slot of a
    // Q_OBJECT class.
    void apri(const QUrl& indirizzo) { aperti.push_back(indirizzo); }
};

TEST(About, ItTellsTheProgramItsFileAndItsVersion) {
    letturaparam = RecParam{};
    ABOUT about;
    EXPECT_EQ(about.windowTitle(), "Tarvo 9 Contabilità Professionisti");
    EXPECT_EQ(about.Label1->text(), "  Filename: Tarvo9-Prof.exe");
    EXPECT_EQ(about.Label2->text(), "  Versione: 9.0.1");
    EXPECT_EQ(about.Label6->text(), "Avvia la");
    EXPECT_EQ(about.Label7->text(), "GUIDA IN LINEA");
    EXPECT_EQ(about.Label3->text(), "Richiedi Assistenza!");
    EXPECT_EQ(about.Label4->text(), "Invia Suggerimento!");
    EXPECT_EQ(about.Label5->text(), "   Aggiorna      via Internet  il programma!");
    // Shown with single blanks, as the label lays the caption out.
    QTextDocument mostrato;
    // Rich text collapses runs of blanks and plain text keeps them. trimmed() below drops just the
    // outer ones, so the caption's inner runs would fail the comparison if the label were not set
    // to rich text.
    if (about.Label5->textFormat() == Qt::RichText)
        mostrato.setHtml(about.Label5->text());
    else
        mostrato.setPlainText(about.Label5->text());
    EXPECT_EQ(mostrato.toPlainText().trimmed(), "Aggiorna via Internet il programma!");
    EXPECT_TRUE(about.Text1->isReadOnly());
    EXPECT_FALSE(about.Text1->toPlainText().isEmpty());
    EXPECT_EQ(about.command1->text(), "OK");
    // Its own background without a style.
    EXPECT_EQ(about.palette().window().texture().cacheKey(), QPixmap().cacheKey());

    // Shown first, or being hidden after the click would prove nothing.
    about.show();
    about.command1->click();
    EXPECT_FALSE(about.isVisible());
}

TEST(About, TheStylePictureIsItsBackground) {
    letturaparam = RecParam{};
    letturaparam.pg_stile_sfondo = 3;
    MDIForm1 principale;
    principale.applicaparametri();
    ABOUT about(&principale);
    // Compared as images, since equal pictures may be held by pixmaps with different cache keys.
    // Style 3 goes with Picture4.
    EXPECT_EQ(about.palette().window().texture().toImage(),
              principale.Picture4->pixmap().toImage());
    letturaparam = RecParam{};
}

class AboutCartella : public testsupport::DataFolderTest {};

TEST_F(AboutCartella, TheMailsAndTheManual) {
    messaggiotest::Ambito hook;
    Posta posta;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &posta, "apri");
    std::vector<QStringList> avviati;
    impostaavviatoreprogramma([&](const QString& p, const QStringList& argomenti) {
        // The program takes index 0, so value(3) and value(4) below are its third and fourth
        // arguments.
        avviati.push_back(QStringList{p} + argomenti);
        return true;
    });
    cartelladati = QString::fromStdString(folder());
    for (const char* file : {"manualeTarvo9professionisti.pdf", "AcroRd32.exe"}) {
        QFile f(cartelladati + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    letturaparam = RecParam{};
    letturaparam.pg_percorso_acrobat = cartelladati + "AcroRd32.exe";
    ABOUT about;
    about.Image2->click();
    about.Image4->click();
    about.Image1->click();
    about.Image3->click(); // no update library here: nothing happens
    // Both hooks refer to locals of this test and are removed before the assertions below, which
    // can return early.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    impostaavviatoreprogramma(nullptr);
    letturaparam = RecParam{};
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    ASSERT_EQ(posta.aperti.size(), 2u);
    EXPECT_EQ(posta.aperti[0].toString(QUrl::FullyDecoded),
              "mailto:" + indirizzoassistenza() +
                  "?subject=Richiesta assistenza per Tarvo 9 Contabilità Professionisti&body=");
    EXPECT_EQ(posta.aperti[1].toString(QUrl::FullyDecoded),
              "mailto:" + indirizzosuggerimento() +
                  "?subject=Invio suggerimento per Tarvo 9 Contabilità Professionisti");
    ASSERT_EQ(avviati.size(), 1u);
    // value() gives an empty string past the end, so a short argument list fails the comparison
    // and does not crash.
    EXPECT_EQ(avviati[0].value(3), "page=1=openactions"); // the manual's title page
    EXPECT_EQ(avviati[0].value(4), cartelladati + "manualeTarvo9professionisti.pdf");
    cartelladati.clear();
}

} // namespace

#include "about_test.moc"
