/*
 * Shows the program's message box and records the answer. The caller leaves text, title and style
 * in shared variables, then mostramessagg() builds the dialog and waits. The constructor makes all
 * the controls at their design places, and carica() then chooses buttons, picture and size from
 * the style and the width of the text. rispondi() stores the answer in messaggiorisposta and
 * closes the box, so the shared inputs must be set before construction and the answer read after
 * the box has closed.
 */
#include "mainwindow/MESSAGG.h"

#include "common/messaggio.h"
#include "common/shared.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace {

// All the layout here is in twips; at 96 dpi one pixel is 15 of them.
constexpr int twipspollice = 1440;

// Design values, in twips.
constexpr int larghezzaprogetto = 4785; // outer width
// Subtracted from an outer width wherever the window is sized, because setFixedSize() takes the
// size without the frame.
constexpr int bordoprogetto = 120;      // outer width less the client width
constexpr int altezzaprogetto = 2145;   // client height
constexpr int altopulsanti = 1560;
constexpr int altezzapulsanti = 375;
constexpr int sinistralabel = 960;
constexpr int altezzalabel1 = 1335;

// Can be empty, and then boxes have a plain background. It is asked anew for each box, so a
// changed style shows at the next message.
std::function<QPixmap()> fornitoresfondo;

void posiziona(QWidget* w, int sinistra, int alto, int larghezza, int altezza) {
    w->setGeometry(twipsapixel(sinistra), twipsapixel(alto), twipsapixel(larghezza),
                   twipsapixel(altezza));
}

// The two-character break stands first in the pattern; otherwise "a\r\nb" would split into three
// lines with an empty one in the middle.
QStringList righe(const QString& testo) {
    static const QRegularExpression acapo(QStringLiteral("\r\n|\r|\n"));
    return testo.split(acapo);
}

QPushButton* pulsante(QWidget* genitore, const char* nome, const QString& testo, int sinistra,
                      int larghezza) {
    auto* p = new QPushButton(testo, genitore);
    p->setObjectName(QString::fromLatin1(nome));
    posiziona(p, sinistra, altopulsanti, larghezza, altezzapulsanti);
    return p;
}

// All four pictures share the same place and start hidden; carica() shows the one that suits the
// style.
QLabel* immagine(QWidget* genitore, const char* nome, QStyle::StandardPixmap icona) {
    auto* l = new QLabel(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    posiziona(l, 240, 360, 540, 540);
    l->setAlignment(Qt::AlignCenter);
    l->setPixmap(genitore->style()->standardIcon(icona).pixmap(l->size()));
    l->hide();
    return l;
}

} // namespace

// Falls back to 96 when there is no screen, so the conversions below do not divide by zero.
qreal dpischermo() {
    const QScreen* schermo = QGuiApplication::primaryScreen();
    return schermo ? schermo->logicalDotsPerInch() : 96.0;
}

// Rounds to the nearest pixel: at 96 dpi 4785 twips are 319 pixels. Converting back need not give
// the same number, since 20 twips become 1 pixel and that is 15 twips.
int twipsapixel(int twips, qreal dpi) {
    return qRound(twips * dpi / twipspollice);
}

int pixelatwips(int pixel, qreal dpi) {
    return qRound(pixel * twipspollice / dpi);
}

// The style is compared as a whole value, not bit by bit. The result says whether to ask yes or
// no, which button has the focus, and which picture to show, counted from 1. For example 292 gives
// yes/no with the focus on NO and Image3, while an unlisted value such as 0 gives OK alone with
// Image1.
AspettoMessaggio aspettoperstile(int16_t stile) {
    switch (stile) {
    case 16:
        return {false, PulsanteMessaggio::Ok, 4};
    case 48:
        return {false, PulsanteMessaggio::Ok, 1};
    case 64:
        return {false, PulsanteMessaggio::Ok, 2};
    case 4:
    case 36:
        return {true, PulsanteMessaggio::Si, 3};
    case 292:
        return {true, PulsanteMessaggio::No, 3};
    case 308:
        return {true, PulsanteMessaggio::No, 1};
    default:
        return {false, PulsanteMessaggio::Ok, 1};
    }
}

// w is the width of the longest line in twips, and each limit belongs to the next wider layout. A
// width of 10000 gives a window of 6795 with a label of 5295, where the text wraps. A width of
// 2000 takes the narrowest window, but its label then spans nearly all of it.
DisposizioneMessaggio disposizioneperlarghezza(int w) {
    DisposizioneMessaggio d;
    if (w < 6750)
        d = {4785, sinistralabel, 3375, 480, false, 1665, 1050, 2385};
    else if (w < 18000)
        d = {6795, sinistralabel, 5295, 300, false, 2670, 2062, 3397};
    else if (w < 27000)
        d = {9015, sinistralabel, 7575, 360, false, 3780, 3172, 4507};
    else
        d = {11235, sinistralabel, 9855, 240, false, 4890, 4282, 5617};
    // A short message stands centred across the window.
    if (w < 2800) {
        d.sinistralabel1 = 1;
        d.larghezzalabel1 = 4780;
        d.centrato = true;
    }
    return d;
}

// Measures each line separately and keeps the widest; an empty text gives 0.
int larghezzatestotwips(const QString& testo, const QFont& carattere) {
    const QFontMetrics metrica(carattere);
    int massima = 0;
    for (const QString& riga : righe(testo))
        massima = std::max(massima, metrica.horizontalAdvance(riga));
    return pixelatwips(massima);
}

void impostasfondomessaggio(std::function<QPixmap()> sfondo) {
    fornitoresfondo = std::move(sfondo);
}

// With only the title hint the box has no close button, so the user has to answer through its
// buttons.
MESSAGG::MESSAGG(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      larghezzaesterna(larghezzaprogetto) {
    setObjectName(QStringLiteral("MESSAGG"));
    setWindowTitle(QStringLiteral("  "));
    QFont carattere(QStringLiteral("MS Sans Serif"));
    carattere.setStyleHint(QFont::SansSerif);
    carattere.setPointSizeF(9.75);
    carattere.setWeight(QFont::Normal);
    setFont(carattere);
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, QColor(237, 237, 232));
    setPalette(tavolozza);
    setFixedSize(twipsapixel(larghezzaprogetto - bordoprogetto), twipsapixel(altezzaprogetto));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    posiziona(Label1, sinistralabel, 480, 3375, altezzalabel1);

    // Stays hidden; carica() uses its font to measure the text.
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    posiziona(Label2, sinistralabel, 0, 3375, 240);
    Label2->hide();

    command1 = pulsante(this, "command1", QStringLiteral("OK"), 1665, 1335);
    Command2 = pulsante(this, "Command2", QStringLiteral("SI"), 1050, 1230);
    Command3 = pulsante(this, "Command3", QStringLiteral("NO"), 2385, 1215);
    Command2->hide();
    Command3->hide();
    command1->setDefault(true);
    setTabOrder(command1, Command2);
    setTabOrder(Command2, Command3);
    connect(command1, &QPushButton::clicked, this, [this] { rispondi(RispostaOk); });
    connect(Command2, &QPushButton::clicked, this, [this] { rispondi(RispostaSi); });
    connect(Command3, &QPushButton::clicked, this, [this] { rispondi(RispostaNo); });

    Image1 = immagine(this, "Image1", QStyle::SP_MessageBoxWarning);
    Image2 = immagine(this, "Image2", QStyle::SP_MessageBoxInformation);
    Image3 = immagine(this, "Image3", QStyle::SP_MessageBoxQuestion);
    Image4 = immagine(this, "Image4", QStyle::SP_MessageBoxCritical);
    Image1->show();

    // Comes last because it changes controls that must all exist by now.
    carica();
}

void MESSAGG::carica() {
    QApplication::beep();
    centra();
    if (fornitoresfondo) sfondo = fornitoresfondo();
    // Clears the answer to an earlier message, so it cannot be taken for the answer to this one.
    messaggiorisposta = RispostaNessuna;
    // An hourglass left on by the caller must not stay over the question.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();

    QString testo = messaggiotesto;
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), '\n');
    Label1->setText(testo);
    Label2->setText(testo);
    setWindowTitle(messaggiotitolo.isEmpty() ? titoloprogramma : messaggiotitolo);

    const AspettoMessaggio aspetto = aspettoperstile(messaggiostile);
    command1->setVisible(!aspetto.sino);
    Command2->setVisible(aspetto.sino);
    Command3->setVisible(aspetto.sino);
    QPushButton* fuoco = aspetto.fuoco == PulsanteMessaggio::Si   ? Command2
                         : aspetto.fuoco == PulsanteMessaggio::No ? Command3
                                                                  : command1;
    // With NO as the default, Tab should go from NO to SI, so the order set in the constructor is
    // reversed.
    if (fuoco == Command3) setTabOrder(Command3, Command2);
    fuoco->setDefault(true);
    fuoco->setFocus();

    // The text is measured before it is wrapped, as the layout depends on its natural width.
    const int misura = larghezzatestotwips(messaggiotesto, Label2->font());
    Label2->resize(twipsapixel(misura), Label2->height());
    const DisposizioneMessaggio d = disposizioneperlarghezza(misura);
    // Must be updated before the second centra(), which computes the horizontal place from it.
    larghezzaesterna = d.larghezzafinestra;
    setFixedSize(twipsapixel(d.larghezzafinestra - bordoprogetto), twipsapixel(altezzaprogetto));
    posiziona(Label1, d.sinistralabel1, d.altolabel1, d.larghezzalabel1, altezzalabel1);
    Label1->setAlignment((d.centrato ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    command1->move(twipsapixel(d.sinistraok), command1->y());
    Command2->move(twipsapixel(d.sinistrasi), Command2->y());
    Command3->move(twipsapixel(d.sinistrano), Command3->y());

    // The picture numbers count from 1, hence i + 1.
    QLabel* const immagini[] = {Image1, Image2, Image3, Image4};
    for (int i = 0; i < 4; ++i)
        immagini[i]->setVisible(i + 1 == aspetto.immagine);

    // Centred again, because the first call still used the design width.
    centra();
}

// Works in twips: on a screen 1920 pixels wide at 96 dpi, 28800 less 4785 halved is 12007, or
// pixel 800. The screen's own origin is added so the box lands on the right monitor when there are
// several.
void MESSAGG::centra() {
    const QScreen* s = screen();
    if (!s) return;
    const QRect schermo = s->geometry();
    const int altezzaesterna = pixelatwips(frameGeometry().height());
    const int sinistra = (pixelatwips(schermo.width()) - larghezzaesterna) / 2;
    const int alto = (pixelatwips(schermo.height()) - altezzaesterna) / 2;
    move(schermo.x() + twipsapixel(sinistra), schermo.y() + twipsapixel(alto));
}

// The answer is stored before accept(), since the caller reads it as soon as exec() returns.
void MESSAGG::rispondi(int16_t risposta) {
    messaggiorisposta = risposta;
    accept();
}

// Esc does not reach QDialog, which would close the box without recording an answer.
void MESSAGG::keyPressEvent(QKeyEvent* evento) {
    if (evento->matches(QKeySequence::Cancel)) {
        // Esc presses "OK"; a yes/no question waits for its answer.
        if (!command1->isHidden()) command1->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The picture is drawn unscaled from the top left corner and cut off at the window's edge; the
// controls are painted over it.
void MESSAGG::paintEvent(QPaintEvent* evento) {
    QDialog::paintEvent(evento);
    if (sfondo.isNull()) return;
    QPainter pittore(this);
    pittore.drawPixmap(0, 0, sfondo);
}

// exec() returns only after the answer. With no active window the parent is nullptr and the box
// stands alone.
void mostramessagg() {
    MESSAGG finestra(QApplication::activeWindow());
    finestra.exec();
}
