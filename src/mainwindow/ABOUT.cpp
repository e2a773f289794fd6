/*
 * Builds the about dialog and the actions behind its picture buttons. The constructor makes the
 * widgets, lays them out in a column and connects each button to a free function, so the mail and
 * update actions do not depend on the dialog itself. The two mail functions join an address and a
 * subject into a mailto link and pass it to the desktop. The update function loads its library at
 * run time and calls one entry point with the program's title and folder.
 */
#include "mainwindow/ABOUT.h"

#include "common/controlli.h"
#include "common/guida.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "mainwindow/avvio.h"

#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The settings of the installation that the about box needs: the maker's addresses and the
// legal notice.
const char* const assistenza = "assistenza@tarvo.example";
const char* const sviluppo = "sviluppo@tarvo.example";
const char* const avvertenza =
    "Tarvo 9 Contabilità Professionisti.\n\n"
    "Il programma e la documentazione che lo accompagna sono protetti dalle leggi sul diritto "
    "d'autore. L'uso è concesso secondo i termini della licenza che accompagna "
    "l'installazione; sono vietate la riproduzione, la modifica e la distribuzione non "
    "autorizzate, in tutto o in parte.\n\n"
    "Il programma è fornito così com'è: i risultati delle elaborazioni vanno verificati "
    "dall'utente, che resta responsabile degli adempimenti fiscali.";

// The button belongs to genitore, which also deletes it and whose style supplies the icon. The
// name is ASCII, so Latin-1 decoding is enough.
QToolButton* pulsante(QWidget* genitore, const char* nome, QStyle::StandardPixmap icona) {
    auto* p = new QToolButton(genitore);
    p->setObjectName(QString::fromLatin1(nome));
    p->setIcon(genitore->style()->standardIcon(icona));
    p->setIconSize(QSize(40, 40));
    p->setAutoRaise(true);
    p->setCursor(Qt::PointingHandCursor);
    return p;
}

// Caption of a picture button. With compagno the caption also becomes the button's accessible
// name, since the button has no text of its own; simplified() trims it and folds its runs of
// blanks, so "  Aggiorna   via" is announced as "Aggiorna via". Pass nullptr for a caption that
// names no button.
QLabel* etichetta(QWidget* genitore, const char* nome, const QString& testo, QWidget* compagno) {
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignCenter);
    if (compagno) {
        l->setBuddy(compagno);
        compagno->setAccessibleName(testo.simplified());
    }
    return l;
}

// TolerantMode lets the callers write blanks and accented letters in the subject as they are; QUrl
// encodes them.
void apriposta(const QString& collegamento) {
    QDesktopServices::openUrl(QUrl(collegamento, QUrl::TolerantMode));
}

} // namespace

ABOUT::ABOUT(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ABOUT"));
    setWindowTitle(QStringLiteral("Tarvo 9 Contabilità Professionisti"));

    // The notice holds accented letters, so it is decoded as UTF-8; fromLatin1(), used for the
    // addresses, would garble them.
    Text1 = new QPlainTextEdit(QString::fromUtf8(avvertenza), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setMinimumHeight(180);

    // Each button is made before its caption, because etichetta() needs the finished button as its
    // companion.
    Image1 = pulsante(this, "Image1", QStyle::SP_DialogHelpButton);
    Label6 = etichetta(this, "Label6", QStringLiteral("Avvia la"), nullptr);
    Label7 = etichetta(this, "Label7", QStringLiteral("GUIDA IN LINEA"), Image1);
    // The caption is split over Label6 and Label7, and Label7 alone has just named the button
    // "GUIDA IN LINEA". The full sentence replaces that name, so this must come after etichetta().
    Image1->setAccessibleName(QStringLiteral("Avvia la GUIDA IN LINEA"));
    Image2 = pulsante(this, "Image2", QStyle::SP_MessageBoxQuestion);
    Label3 = etichetta(this, "Label3", QStringLiteral("Richiedi Assistenza!"), Image2);
    Image3 = pulsante(this, "Image3", QStyle::SP_BrowserReload);
    Label5 = etichetta(this, "Label5",
                       QStringLiteral("   Aggiorna      via Internet  il programma!"), Image3);
    Label5->setWordWrap(true);
    // The caption's runs of blanks placed its words on three lines of a narrow picture; shown as
    // rich text they fold into single blanks and the label wraps the words itself.
    Label5->setTextFormat(Qt::RichText);
    // Replaces the centring set by etichetta(): the wrapped text starts right under its picture.
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Image4 = pulsante(this, "Image4", QStyle::SP_FileDialogContentsView);
    Label4 = etichetta(this, "Label4", QStringLiteral("Invia Suggerimento!"), Image4);

    Label1 = new QLabel(QStringLiteral("  Filename: Tarvo9-Prof.exe"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("  Versione: 9.0.1"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    command1->setDefault(true);

    auto* guida = new QVBoxLayout;
    guida->addWidget(Label6);
    guida->addWidget(Label7);
    guida->addWidget(Image1, 0, Qt::AlignHCenter);
    auto* immagini = new QGridLayout;
    immagini->addLayout(guida, 0, 1);
    immagini->addWidget(Image2, 1, 0, Qt::AlignHCenter);
    immagini->addWidget(Image3, 1, 1, Qt::AlignHCenter);
    immagini->addWidget(Image4, 1, 2, Qt::AlignHCenter);
    immagini->addWidget(Label3, 2, 0);
    immagini->addWidget(Label5, 2, 1);
    immagini->addWidget(Label4, 2, 2);
    auto* piede = new QGridLayout;
    piede->addWidget(Label1, 0, 0);
    piede->addWidget(Label2, 1, 0);
    // Spans both rows, so the button stands level with the middle of the two labels at its left.
    piede->addWidget(command1, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Text1);
    colonna->addLayout(immagini);
    colonna->addLayout(piede);

    connect(Image1, &QToolButton::clicked, this, [] { apriguida(QStringLiteral("ABOUT")); });
    connect(Image2, &QToolButton::clicked, this, [] { richiediassistenza(); });
    connect(Image4, &QToolButton::clicked, this, [] { inviasuggerimento(); });
    // The folder is asked for at the click, not when the dialog is built.
    connect(Image3, &QToolButton::clicked, this, [] { aggiornaprogramma(cartellaprogramma()); });
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    resize(440, 520);
    preparafinestra(this, AltoFinestra::Meta);
}

// F1 does the same as Image1. Other keys must reach QDialog, which closes the box on Esc and
// presses the default button on Enter.
void ABOUT::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {
        apriguida(QStringLiteral("ABOUT"));
        return;
    }
    QDialog::keyPressEvent(evento);
}

QString indirizzoassistenza() {
    return QString::fromLatin1(assistenza);
}

QString indirizzosuggerimento() {
    return QString::fromLatin1(sviluppo);
}

// The body parameter is left empty, so the user writes the text in the mail program before
// sending.
void richiediassistenza() {
    apriposta(QStringLiteral("mailto:") + indirizzoassistenza() +
              QStringLiteral("?subject=Richiesta assistenza per Tarvo 9 Contabilità "
                             "Professionisti&body="));
}

void inviasuggerimento() {
    apriposta(QStringLiteral("mailto:") + indirizzosuggerimento() +
              QStringLiteral("?subject=Invio suggerimento per Tarvo 9 Contabilità Professionisti"));
}

// The library object is static: once loaded it stays loaded for later calls, while a failed load
// is tried again at the next call.
void aggiornaprogramma(const QString& cartellaprogramma) {
    using Funzione = int32_t (*)(const char*, const char*, const char*);
    // By name only, as at start-up.
    static QLibrary libreria(QStringLiteral("DravelLU"));
    if (!libreria.isLoaded() && !libreria.load()) return;
    auto funzione = reinterpret_cast<Funzione>(libreria.resolve("DravelLiveUpdate"));
    if (!funzione) return;
    // Works on a copy, from which one trailing slash is taken: "/opt/tarvo/" is passed as
    // "/opt/tarvo".
    QString cartella = cartellaprogramma;
    if (cartella.endsWith(QLatin1Char('/'))) cartella.chop(1);
    // The byte arrays are named locals because the library receives bare pointers into them, which
    // must stay valid until the call returns. The title uses the local 8-bit encoding, the path
    // the one Qt uses for file names.
    const QByteArray titolo = titoloprogramma.toLocal8Bit();
    const QByteArray programma = QFile::encodeName(cartella);
    funzione("QM5208", titolo.constData(), programma.constData());
}
