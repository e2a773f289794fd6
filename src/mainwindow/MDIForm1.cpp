/*
 * Runs the main window: it builds the tool bar, the working area and the status bar, then loads
 * the program's data. The constructor also registers callbacks through which message boxes, other
 * windows and the parameter windows reach this frame, and the destructor withdraws them. carica()
 * is called after construction; it reads the parameters into the shared letturaparam, from which
 * applicaparametri() sets bars, colours and pictures. The status bar has no layout, so disponi()
 * places its parts again at each resize.
 */
#include "mainwindow/MDIForm1.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/collocazione.h"
#include "common/errori.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/finestraprincipale.h"
#include "company/installazione.h"
#include "company/preparafinestra.h"
#include "company/ripristino.h"
#include "mainwindow/MESSAGG.h"
#include "mainwindow/SCELTA.h"
#include "mainwindow/fineprogramma.h"
#include "mainwindow/finestre.h"
#include "mainwindow/menu.h"
#include "mainwindow/popup.h"
#include "mainwindow/pulsanti.h"
#include "mainwindow/uscita.h"
#include "office/Foglio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFontDialog>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor. The background callbacks test it before
// use, as they can be called when no window exists.
MDIForm1* principale = nullptr;

// Heights and places in twips, from the window's design.
constexpr int altezzapannello = 270;
constexpr int altezzabarra = 555;

// The lowest byte is red, then green, then blue; higher bits are ignored. For example 0xFF8000
// gives red 0, green 128, blue 255.
QColor coloresistema(int32_t valore) {
    return QColor(valore & 0xff, (valore >> 8) & 0xff, (valore >> 16) & 0xff);
}

// Vertical gradient: the colour changes along the height and is the same across each row.
QPixmap sfumatura(const QSize& misura, const QColor& alto, const QColor& basso) {
    QPixmap immagine(misura);
    QPainter pittore(&immagine);
    QLinearGradient g(0, 0, 0, misura.height());
    g.setColorAt(0, alto);
    g.setColorAt(1, basso);
    pittore.fillRect(immagine.rect(), g);
    return immagine;
}

// A gradient picture of the frame and where it is kept once painted.
struct Sfondo {
    // A pointer to member, not to a label, so the tables below can be constants that exist before
    // any window does.
    QLabel* MDIForm1::*deposito;
    QSize misura;
    QColor alto, basso;
};

const Sfondo principalesfondo{&MDIForm1::Picture1, QSize(1600, 1200), QColor(236, 240, 247),
                              QColor(150, 170, 205)};
// The order matters: pg_stile_sfondo values 1 to 3 select entries 0 to 2.
const Sfondo stili[] = {
    {&MDIForm1::Picture2, QSize(800, 600), QColor(255, 255, 255), QColor(215, 240, 247)},
    {&MDIForm1::Picture3, QSize(800, 600), QColor(255, 255, 255), QColor(195, 229, 247)},
    {&MDIForm1::Picture4, QSize(800, 600), QColor(255, 255, 255), QColor(224, 224, 224)},
};

// The hidden label serves as a cache. A null pixmap means the picture has not been painted yet;
// later calls return the stored one without painting again.
QPixmap dipinto(MDIForm1& finestra, const Sfondo& sfondo) {
    QLabel* deposito = finestra.*sfondo.deposito;
    if (deposito->pixmap().isNull())
        deposito->setPixmap(sfumatura(sfondo.misura, sfondo.alto, sfondo.basso));
    return deposito->pixmap();
}

QLabel* deposito(QWidget* genitore, const char* nome, const QPixmap& immagine) {
    auto* l = new QLabel(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setPixmap(immagine);
    l->hide(); // a store of pictures, not shown itself
    return l;
}

QLabel* etichetta(QWidget* genitore, const char* nome, int larghezza) {
    auto* l = new QLabel(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);
    l->resize(twipsapixel(larghezza), twipsapixel(255));
    l->move(0, twipsapixel(15));
    return l;
}

// A separator one pixel wide whatever the screen resolution, while its top and height are in
// twips. The frame has no shape of its own: the line is its background, which a child widget
// paints with this colour only because autoFillBackground is on.
QFrame* linea(QWidget* genitore, const char* nome, int grigio) {
    auto* f = new QFrame(genitore);
    f->setObjectName(QString::fromLatin1(nome));
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(grigio, grigio, grigio));
    f->setPalette(p);
    f->setGeometry(0, twipsapixel(30), 1, twipsapixel(200));
    return f;
}

// Changes the horizontal place only; the height set at creation is kept.
void moveorizzontale(QWidget* w, double twips) {
    w->move(twipsapixel(static_cast<int>(twips)), w->y());
}

// A tile with the initials of the tooltip, where the icon theme has no icon.
QIcon iconadisegnata(const QString& testo, int indice) {
    // The index picks the colour in turn, so index 5 gives the second one. It must not be
    // negative, or the remainder would fall outside the table.
    static const QColor colori[] = {QColor(52, 101, 164), QColor(78, 154, 6), QColor(206, 92, 0),
                                    QColor(117, 80, 123)};
    QPixmap immagine(48, 48);
    immagine.fill(Qt::transparent);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colori[indice % 4]);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(3, 3, 42, 42), 8, 8);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(Qt::white);
    // Takes the first letters of at most two words, passing over words that begin with something
    // else: "Tarvo 9" gives "T". SkipEmptyParts guarantees that at(0) exists.
    QString sigla;
    for (const QString& parola : testo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (sigla.size() < 2 && parola.at(0).isLetter()) sigla += parola.at(0).toUpper();
    p.drawText(immagine.rect(), Qt::AlignCenter, sigla);
    return QIcon(immagine);
}

// The theme is tested once, at the first call, with "document-new" as the probe, and the result
// serves all later buttons. Switching the theme name affects the whole application.
QIcon iconapulsante(const PulsanteStrumenti& p) {
    // Without a desktop the theme is the bare "hicolor": take a full one when it is installed.
    static const bool contema = [] {
        if (QIcon::hasThemeIcon(QStringLiteral("document-new"))) return true;
        const QString prima = QIcon::themeName();
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        if (QIcon::hasThemeIcon(QStringLiteral("document-new"))) return true;
        // The other theme did not help either, so the previous name is put back before falling
        // back to drawn tiles.
        QIcon::setThemeName(prima);
        return false;
    }();
    if (!contema) return iconadisegnata(QString::fromUtf8(p.suggerimento), p.indice);
    const QIcon tema = QIcon::fromTheme(QString::fromLatin1(p.icona));
    // Even a full theme can lack a single icon; that button alone then gets a drawn tile.
    return tema.isNull() ? iconadisegnata(QString::fromUtf8(p.suggerimento), p.indice) : tema;
}

} // namespace

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
    // Set first, so that code called from here on can already find the window through istanza().
    principale = this;
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral(" Tarvo 9 - Contabilità Professionisti"));
    // The program's icon, which the child windows show too.
    QApplication::setWindowIcon(iconadisegnata(QStringLiteral("Tarvo 9"), 0));

    auto* centro = new QWidget(this);
    auto* colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);

    Picture5 = new QWidget(centro);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    Picture5->setFixedHeight(twipsapixel(altezzabarra));
    Picture5->setAutoFillBackground(true);
    QPalette barra = Picture5->palette();
    // A strip 16 pixels wide is enough, since the brush repeats it across the bar. It is as tall
    // as the bar, so the gradient does not start again lower down.
    barra.setBrush(QPalette::Window,
                   QBrush(sfumatura(QSize(16, twipsapixel(altezzabarra)), QColor(250, 250, 250),
                                    QColor(214, 219, 233))));
    Picture5->setPalette(barra);

    area = new QMdiArea(centro);
    area->setObjectName(QStringLiteral("area"));

    XPPanel3 = new QWidget(centro);
    XPPanel3->setObjectName(QStringLiteral("XPPanel3"));
    XPPanel3->setFixedHeight(twipsapixel(altezzapannello));

    colonna->addWidget(Picture5);
    // Only the working area stretches; the bars above and below have fixed heights. Hiding a bar
    // in applicaparametri() therefore gives its space to the area.
    colonna->addWidget(area, 1);
    colonna->addWidget(XPPanel3);
    setCentralWidget(centro);

    // The pictures are painted the first time the parameters ask for them: 13 MB at start-up.
    Picture1 = deposito(XPPanel3, "Picture1", QPixmap());
    Picture2 = deposito(XPPanel3, "Picture2", QPixmap());
    Picture3 = deposito(XPPanel3, "Picture3", QPixmap());
    Picture4 = deposito(XPPanel3, "Picture4", QPixmap());
    // Has no picture until applicaparametri() stores a style in it; until then the background
    // callbacks below hand out a null pixmap.
    PictureX = deposito(XPPanel3, "PictureX", QPixmap());

    Label1 = etichetta(XPPanel3, "Label1", 4455);
    Label1->move(twipsapixel(240), Label1->y());
    Label2 = etichetta(XPPanel3, "Label2", 735);
    Label3 = etichetta(XPPanel3, "Label3", 735);
    Label4 = etichetta(XPPanel3, "Label4", 7000);
    Line1 = linea(XPPanel3, "Line1", 128);
    Line2 = linea(XPPanel3, "Line2", 224);
    Line3 = linea(XPPanel3, "Line3", 224);
    Line4 = linea(XPPanel3, "Line4", 224);
    Line5 = linea(XPPanel3, "Line5", 128);
    Line6 = linea(XPPanel3, "Line6", 128);
    // A QLabel has no click signal, so the mouse events of these labels are caught in
    // eventFilter().
    for (QLabel* l : {Label2, Label3, Label4})
        l->installEventFilter(this);
    creapulsanti();

    // Messages and windows take the chosen style picture as their background.
    impostasfondomessaggio([] {
        // Message boxes get the picture only while a style is chosen, and a null pixmap, which
        // they take as no background, otherwise.
        return letturaparam.pg_stile_sfondo > 0 && principale ? principale->PictureX->pixmap()
                                                              : QPixmap();
    });
    impostasfondofinestre([] { return principale ? principale->PictureX->pixmap() : QPixmap(); });
    // This callback and the ones below capture this, so each needs its counterpart in the
    // destructor.
    impostalineastato([this](const QString& testo) { Label1->setText(testo); });
    impostariapertura([this](const QString& nome) {
        if (const int errore = riaprifinestrafiglia(nome, area, this))
            mostraerrorecaricamento(errore);
    });
    // The company data and parameters windows show their changes here at once.
    impostaaggiornamentoazienda([this] { mostraazienda(); });
    impostaapplicazioneparametri([this] { applicaparametri(); });
    // The spreadsheet, also when it is loaded hidden for an export, lives in the frame.
    impostaospitefoglio([this](Foglio* foglio) { incornicia(area, foglio); });

    creamenu();
    preparamenupopup();
    // The status bar must not stand under a panel of the desktop.
    adattaschermo(this, QSize(1024, 720));
}

// If a newer main window has registered itself meanwhile, the callbacks belong to it and are left
// alone. Otherwise they are all withdrawn, because a call after this point would use a destroyed
// window.
MDIForm1::~MDIForm1() {
    if (principale != this) return;
    impostasfondomessaggio(nullptr);
    impostasfondofinestre(nullptr);
    impostalineastato(nullptr);
    impostariapertura(nullptr);
    impostaaggiornamentoazienda(nullptr);
    impostaapplicazioneparametri(nullptr);
    impostaospitefoglio(nullptr);
    principale = nullptr;
}

void MDIForm1::creapulsanti() {
    // The array's pointers start out undefined. Clearing them first makes the indices without a
    // button nullptr, as users of Button expect.
    Button.fill(nullptr);
    // The side of a square button: 495 twips are 33 pixels at 96 dpi, which leaves 23 for the
    // icon.
    const int lato = twipsapixel(495);
    for (const PulsanteStrumenti& p : pulsantistrumenti()) {
        auto* b = new QPushButton(Picture5);
        b->setObjectName(QStringLiteral("Button(%1)").arg(p.indice));
        const QString suggerimento = QString::fromUtf8(p.suggerimento);
        b->setToolTip(suggerimento);
        b->setAccessibleName(suggerimento);
        b->setIcon(iconapulsante(p));
        b->setIconSize(QSize(lato - 10, lato - 10));
        b->setFlat(true);
        // A click on the tool bar leaves the keyboard focus in the working window.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(twipsapixel(p.sinistra), twipsapixel(30), lato, lato);
        // The lambda runs long after this loop, so it keeps its own copy of the index. p.indice
        // must be below 22, the size of Button.
        const int indice = p.indice;
        connect(b, &QPushButton::clicked, this, [indice] { eseguipulsante(indice); });
        Button[p.indice] = b;
    }
}

QFontDialog* MDIForm1::dialogocarattere() {
    if (!CommonDialog1) {
        CommonDialog1 = new QFontDialog(this);
        CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));
    }
    return CommonDialog1;
}

MDIForm1* MDIForm1::istanza() {
    return principale;
}

void MDIForm1::creamenu() {
    Menu1 = new QMenuBar(this);
    Menu1->setObjectName(QStringLiteral("Menu1"));
    costruiscimenu(Menu1);
    setMenuBar(Menu1);
}

// The popup menu is shared: it reports the key of the chosen entry, and eseguivocepopup() acts on
// that key alone.
void MDIForm1::preparamenupopup() {
    XPPop1 = new MenuPopup(this);
    costruiscimenupopup(XPPop1);
    connect(XPPop1, &MenuPopup::vocescelta, this,
            [](const QString& chiave) { eseguivocepopup(chiave); });
}

// Can be called repeatedly: after the load step and whenever the parameters change. A bar shows
// only if its parameter is exactly 1. Style 2, for example, takes stili[1], paints Picture3 at its
// first use and copies it into PictureX; a value outside 1 to 3 leaves PictureX as it is.
void MDIForm1::applicaparametri() {
    XPPanel3->setVisible(letturaparam.pg_mostra_barra_stato == 1);
    Picture5->setVisible(letturaparam.pg_mostra_toolbar == 1);
    if (letturaparam.pg_stile_sfondo >= 1 && letturaparam.pg_stile_sfondo <= 3)
        PictureX->setPixmap(dipinto(*this, stili[letturaparam.pg_stile_sfondo - 1]));
    const QColor colore = coloresistema(letturaparam.pg_colore_sfondo);
    // The picture takes precedence over the plain colour, which is used for any other value of the
    // parameter.
    if (letturaparam.pg_test_immagine_sfondo == 1)
        area->setBackground(QBrush(dipinto(*this, principalesfondo)));
    else
        area->setBackground(QBrush(colore));
}

// The order of the steps matters: the password and the data folder come first, then the undoing of
// a broken restore, then the archives, then what depends on the parameters. The two fatal cases
// show a message, end the program and return, so nothing below them runs on incomplete data.
void MDIForm1::carica(const AvvioProgramma& avvio) {
    versionewindows = leggiversionewindows();

    caricapasswordarchivio(avvio.cartellaprogramma);
    cartelladati = leggicartelladati(avvio.cartellaprogramma);
    // Before any archive opens: a restore cut short among its moves is undone.
    if (!annullaripristinointerrotto()) {
        messaggio(QStringLiteral("Un ripristino dei dati è stato interrotto e non è stato "
                                 "possibile rimettere al loro posto i file che sostituiva, che "
                                 "sono conservati nella cartella ripristino.tmp della cartella "
                                 "dei dati. Non è possibile proseguire con il programma."),
                  16, QString());
        terminaprogramma();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Must be set before the agenda is opened further down, because AGENDA copies the text into
    // its label at construction.
    dataodierna = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    creacartelle();
    preparainstallazione();

    // The outcome is left in the shared statoarchivio; anything but zero means the archive cannot
    // be used, and the load stops.
    apridataz(113);
    if (statoarchivio != 0) {
        messaggio(QStringLiteral(
                      "Non è possibile proseguire con il programma. Nel caso di utilizzo del "
                      "programma in rete verificare il percorso, inserito nei parametri, della "
                      "directory di Tarvo95 sul server e verificare che sia stata effettuata la "
                      "condivisione e che il disco rigido del server sia connesso alla rete."),
                  16, QString());
        terminaprogramma();
        return;
    }
    apriciva(112);

    // Starts from a blank record, so no earlier values remain in it if the read does not fill it.
    letturaparam = RecParam{};
    // The parameters are the single record with key "1". The archive stays open only for this
    // read; afterwards the program works on the copy in letturaparam. Each step puts its status in
    // statoarchivio, which erroriarchivio() takes up before the next step overwrites it.
    int32_t handle = 0;
    statoarchivio =
        apriarchivio(nomeinstallazione(QStringLiteral("param")), handle, passwordarchivio);
    erroriarchivio(OpApertura, 22, 109);
    statoarchivio = leggirecord(handle, 0, vmx::ModeEqual, QStringLiteral("1"), letturaparam);
    erroriarchivio(OpLettura, 22, 110);
    statoarchivio = VmxClose(handle);
    erroriarchivio(OpChiusura, 22, 111);
    preparamanuale(avvio.cartellaprogramma);
    preparalettorepdf();
    applicaparametri();
    impostastampa();
    controllacaratterestampa(caratteristampante());
    QApplication::restoreOverrideCursor();

    // The main window appears before the splash goes, so the screen is not left without a window
    // of the program. The QPointer reads as null if the splash has already been deleted.
    show();
    if (avvio.splash) avvio.splash->close();
    controllaaggiornamento(avvio.aggiornamento, avvio.cartellaprogramma);

    // Modal: the load step waits here for the choice. Any result but acceptance ends it without
    // opening the agenda.
    SCELTA scelta(this);
    if (scelta.exec() != QDialog::Accepted) return;

    if (letturaparam.pg_mostra_agenda == 1) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mostrafinestra(QStringLiteral("AGENDA"), area, this);
        QApplication::restoreOverrideCursor();
    }
}

// Only copies the shared values into the labels, so it must be called again after the year or the
// company record changes.
void MDIForm1::mostraazienda() {
    Label2->setText(annolavoro);
    Label2->setToolTip(QStringLiteral("Anno contabile corrente: ") + annolavoro);
    Label4->setText(letturadataz.ragione_sociale);
}

// m is the middle of the window in twips. At 96 dpi a frame 1024 pixels wide is 15360 twips, so m
// is 7680; Line1 falls at 6720 twips, pixel 448, and Line2 at 6729, pixel 449. Each dark line thus
// has a light one right beside it and the pair looks like a groove. Label2 and Label3 stand
// between the grooves, Label4 after the last.
void MDIForm1::disponi() {
    const double m = pixelatwips(frameGeometry().width()) / 2.0;
    moveorizzontale(Line1, m - 960);
    moveorizzontale(Line2, m - 951);
    moveorizzontale(Line5, m);
    moveorizzontale(Line3, m + 9);
    moveorizzontale(Line6, m + 960);
    moveorizzontale(Line4, m + 969);
    moveorizzontale(Label2, m - 840);
    moveorizzontale(Label3, m + 120);
    moveorizzontale(Label4, m + 1200);
}

void MDIForm1::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    disponi();
}

// The event is refused before esci() runs, so the window does not close by itself if the exit is
// not carried through.
void MDIForm1::closeEvent(QCloseEvent* evento) {
    evento->ignore();
    esci();
}

// A single click on Label2 or Label3, or a double click on Label4, shows the company code.
// Returning true keeps that event from the label; everything else goes on to the base class.
bool MDIForm1::eventFilter(QObject* oggetto, QEvent* evento) {
    const bool clic =
        (oggetto == Label2 || oggetto == Label3) && evento->type() == QEvent::MouseButtonRelease;
    const bool doppio = oggetto == Label4 && evento->type() == QEvent::MouseButtonDblClick;
    if (clic || doppio) {
        messaggio(QStringLiteral("Codice azienda: ") + codiceazienda, 64, QString());
        return true;
    }
    return QMainWindow::eventFilter(oggetto, evento);
}
