/*
 * Shows one page of formatted text per day and stores it as it changes. The calendar's selected
 * date decides the page: its selectionChanged moves giornocorrente and loads the day, while the
 * scroll bar, the search and the today button act by selecting a date. Changes of the text go
 * through textChanged to registragg, which writes them under giornocorrente, so that field must
 * move before another day's text enters the box. "gg" is opened in the constructor and closed by
 * chiudi, from closeEvent or the destructor.
 */
#include "office/AGENDA.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/dialoghi.h"
#include "common/errori.h"
#include "common/guida.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "office/agenda.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

namespace {

constexpr int16_t archivioagenda = 21;

// Indexed by the month number less one: March, 3, is mesi[2].
const char* const mesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                            "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

// The button belongs to genitore. TabFocus lets the keyboard reach it, while a click leaves the
// focus where it was, in the page for instance.
QPushButton* bottone(QWidget* genitore, const char* nome, const char* segno,
                     const char* suggerimento) {
    auto* b = new QPushButton(QString::fromUtf8(segno), genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(QString::fromUtf8(suggerimento));
    b->setAccessibleName(b->toolTip());
    b->setFixedSize(26, 26);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// A printer drawn rather than written: no font shipped with the program has a printer glyph.
QIcon iconastampa() {
    QPixmap disegno(16, 16);
    disegno.fill(Qt::transparent);
    QPainter p(&disegno);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5); // the sheet going in
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(1, 6, 13, 6); // the body
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 7, 5); // the sheet coming out
    // The painter must let go of the pixmap before the icon takes its copy.
    p.end();
    return QIcon(disegno);
}

} // namespace

QDate AGENDA::dataoggi() {
    const QDate presa = QDate::fromString(dataodierna, QStringLiteral("dd/MM/yyyy"));
    return presa.isValid() ? presa : QDate::currentDate();
}

AGENDA::AGENDA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AGENDA"));
    setWindowTitle(QStringLiteral("Agenda"));

    CSCalendar1 = new QCalendarWidget(this);
    CSCalendar1->setObjectName(QStringLiteral("CSCalendar1"));
    CSCalendar1->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    // Weeks start on Monday, as Italian calendars print them.
    CSCalendar1->setFirstDayOfWeek(Qt::Monday);
    CSCalendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    CSCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    CSCalendar1->setDateRange(datagiorno(primogiornoagenda), datagiorno(ultimogiornoagenda));
    CSCalendar1->setAccessibleName(QStringLiteral("Calendario"));

    HPScroll = new QScrollBar(Qt::Horizontal, this);
    HPScroll->setObjectName(QStringLiteral("HPScroll"));
    // The bar's value is the day number itself, within the same limits as the calendar, so either
    // can be set from the other through datagiorno and giornocalendario.
    HPScroll->setRange(primogiornoagenda, ultimogiornoagenda);
    HPScroll->setSingleStep(30);
    HPScroll->setPageStep(30);
    HPScroll->setValue(primogiornoagenda);
    HPScroll->setAccessibleName(QStringLiteral("Giorno"));

    XPButton203 = bottone(this, "XPButton203", "A", "Font e colore");
    XPButton201 = bottone(this, "XPButton201", "⇤", "Allinea a sinistra");
    XPButton202 = bottone(this, "XPButton202", "≡", "Centra");
    XPButton204 = bottone(this, "XPButton204", "⇥", "Allinea a destra");
    XPButton206 = bottone(this, "XPButton206", "", "Stampa");
    XPButton206->setIcon(iconastampa());
    XPButton207 = bottone(this, "XPButton207", "◉", "Data odierna");
    text1 = creacasella(this, "text1", 100);
    text1->setToolTip(QStringLiteral("Testo da ricercare"));
    text1->setAccessibleName(text1->toolTip());
    installavirgoladecimale(text1);
    XPButton2013 = bottone(this, "XPButton2013", "◀", "Ricerca indietro");
    XPButton2012 = bottone(this, "XPButton2012", "▶", "Ricerca avanti");

    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Hidden, so creagg runs from it only when code clicks it.
    Command1->setVisible(false);

    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setAcceptRichText(true);
    RichTextBox1->setAccessibleName(QStringLiteral("Pagina del giorno"));
    QFont carattere(QStringLiteral("MS Sans Serif"));
    carattere.setPointSizeF(9.75);
    RichTextBox1->document()->setDefaultFont(carattere);

    auto* barra = new QHBoxLayout;
    for (QPushButton* b :
         {XPButton203, XPButton201, XPButton202, XPButton204, XPButton206, XPButton207})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(text1);
    barra->addWidget(XPButton2013);
    barra->addWidget(XPButton2012);
    auto* griglia = new QGridLayout(this);
    griglia->addWidget(CSCalendar1, 0, 0, 2, 1);
    griglia->addWidget(HPScroll, 2, 0);
    griglia->addLayout(barra, 0, 1);
    griglia->addWidget(RichTextBox1, 1, 1, 2, 1);
    griglia->setColumnStretch(1, 1);
    resize(650, 330);

    preparafinestra(this);
    installaguida(this, QStringLiteral("AGENDA"));
    installaesc(this);
    installamenumodifica(this);
    // Mouse presses arrive at the viewport, keys and focus changes at the text box itself, so the
    // filter is set on both.
    RichTextBox1->viewport()->installEventFilter(this);
    RichTextBox1->installEventFilter(this);
    installatabulazione(RichTextBox1);

    // Today before anything is open: the day notification finds no page yet.
    CSCalendar1->setSelectedDate(dataoggi());
    // Set by hand, as selectionChanged is connected only below.
    giornocorrente = giornocalendario();
    nomimesi();
    connect(CSCalendar1, &QCalendarWidget::currentPageChanged, this, [this] { nomimesi(); });
    connect(CSCalendar1, &QCalendarWidget::selectionChanged, this, [this] {
        // The new day comes first: caricagiorno fills the box, textChanged fires, and registragg
        // would otherwise store the loaded page under the day just left.
        giornocorrente = giornocalendario();
        caricagiorno();
    });
    // One way only: a day picked in the calendar does not move the bar. Selecting the date already
    // shown sends no signal, so setting the bar after the date does not load the page twice.
    connect(HPScroll, &QScrollBar::valueChanged, this,
            [this](int valore) { CSCalendar1->setSelectedDate(datagiorno(valore)); });
    connect(RichTextBox1, &QTextEdit::textChanged, this, [this] { registragg(); });
    connect(XPButton201, &QPushButton::clicked, this, [this] { allinea(Qt::AlignLeft); });
    connect(XPButton202, &QPushButton::clicked, this, [this] { allinea(Qt::AlignHCenter); });
    connect(XPButton204, &QPushButton::clicked, this, [this] { allinea(Qt::AlignRight); });
    connect(XPButton203, &QPushButton::clicked, this, [this] { fontecolore(); });
    connect(XPButton206, &QPushButton::clicked, this, [this] { stampagiorno(); });
    connect(XPButton207, &QPushButton::clicked, this, [this] { oggi(); });
    connect(XPButton2012, &QPushButton::clicked, this, [this] { cercapagina(true); });
    connect(XPButton2013, &QPushButton::clicked, this, [this] { cercapagina(false); });
    connect(Command1, &QPushButton::clicked, this, [] { creagg(); });

    statoarchivio = apriarchivio(nomeinstallazione(QStringLiteral("gg")), hgg, passwordarchivio);
    // Zero is success. registragg and chiudi go by this flag, since statoarchivio changes with
    // later archive calls.
    aperto_ = statoarchivio == 0;
    erroriarchivio(OpApertura, archivioagenda, 1291);
    caricagiorno();
    HPScroll->setValue(giornocalendario());
}

// The child widgets are still alive here, so chiudi can read the text box; after a closeEvent it
// returns at once.
AGENDA::~AGENDA() {
    chiudi();
}

void AGENDA::creagg() {
    statoarchivio = creaarchivio<RecGg>(nomeinstallazione(QStringLiteral("gg")));
    erroriarchivio(OpCreazione, archivioagenda, 1290);
}

int32_t AGENDA::giornocalendario() const {
    return serialegiorno(CSCalendar1->selectedDate());
}

// The button is found by the name Qt gives it inside the calendar; when it is not found, the names
// stay as Qt wrote them.
void AGENDA::nomimesi() {
    auto* mese = CSCalendar1->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    if (!mese) return;
    mese->setText(QString::fromUtf8(mesi[CSCalendar1->monthShown() - 1]));
    if (QMenu* menu = mese->menu()) {
        const QList<QAction*> voci = menu->actions();
        for (qsizetype i = 0; i < voci.size() && i < 12; ++i)
            voci[i]->setText(QString::fromUtf8(mesi[i]));
    }
}

// The :: reaches the free function, which the member of the same name hides.
void AGENDA::registragg() {
    // The failed open was told once; a message for every keystroke would follow otherwise.
    if (!aperto_) return;
    ::registragg(giornocorrente, RichTextBox1->toPlainText(), RichTextBox1->toHtml());
}

// A day whose read does not return 0 shows an empty page; otherwise the text comes from the shared
// record letturagg.
void AGENDA::caricagiorno() {
    if (::caricagiorno(giornocalendario()) == 0)
        RichTextBox1->setHtml(letturagg.gg_rtf);
    else
        RichTextBox1->clear();
}

void AGENDA::oggi() {
    CSCalendar1->setSelectedDate(dataoggi());
    // Needed when today was already selected: no signal came then, and the page would not be read
    // again.
    caricagiorno();
    HPScroll->setValue(giornocalendario());
}

void AGENDA::allinea(Qt::Alignment allineamento) {
    RichTextBox1->setAlignment(allineamento);
    // Stores outright, without relying on textChanged for a change of format alone.
    registragg();
}

void AGENDA::fontecolore() {
    // A cancelled dialog changes nothing; the colour follows the font.
    const QTextCharFormat formato = RichTextBox1->currentCharFormat();
    const std::optional<QFont> scelto = dialoghi().carattere(this, formato.font());
    if (!scelto) return;
    // Carries only the font and the colour, so merging leaves the text's other properties alone.
    // Without a selection it applies to what is typed next. Cancelling the colour still applies
    // the font.
    QTextCharFormat nuovo;
    nuovo.setFont(*scelto);
    if (const auto colore = dialoghi().colore(this, formato.foreground().color()))
        nuovo.setForeground(*colore);
    RichTextBox1->mergeCurrentCharFormat(nuovo);
    registragg();
}

void AGENDA::cercapagina(bool avanti) {
    const QString testo = text1->text();
    if (testo.isEmpty()) return;
    const auto trovata = ::cercapagina(giornocalendario(), testo, avanti);
    if (!trovata) {
        messaggio(QStringLiteral("Fine ricerca"), 64, QStringLiteral("Agenda"));
        return;
    }
    // Selecting another day moves giornocorrente before the setHtml below sets off a save. The bar
    // is set too, since the calendar does not move it.
    CSCalendar1->setSelectedDate(datagiorno(trovata->giorno));
    HPScroll->setValue(giornocalendario());
    RichTextBox1->setHtml(trovata->html);
    QTextCursor cursore = RichTextBox1->textCursor();
    // The anchor goes to the start and KeepAnchor stretches the selection: "nota" found at 10
    // selects 10 to 14. This comes after setHtml, which resets the cursor.
    cursore.setPosition(trovata->inizio);
    cursore.setPosition(trovata->inizio + static_cast<int>(testo.size()), QTextCursor::KeepAnchor);
    RichTextBox1->setTextCursor(cursore);
}

void AGENDA::stampagiorno() {
    ::stampagiorno(CSCalendar1->selectedDate(), RichTextBox1->toHtml());
}

// The last save comes before the close, while aperto_ still holds. The box is then disconnected,
// so its changes no longer reach this window, and chiuso_ makes a second call, as from the
// destructor after closeEvent, do nothing.
void AGENDA::chiudi() {
    if (chiuso_) return;
    chiuso_ = true;
    registragg();
    RichTextBox1->disconnect(this);
    if (!aperto_) return;
    statoarchivio = VmxClose(hgg);
    aperto_ = false;
    erroriarchivio(OpChiusura, archivioagenda, 1293);
}

void AGENDA::closeEvent(QCloseEvent* evento) {
    chiudi();
    QWidget::closeEvent(evento);
}

// Focus entering the box brings giornocorrente back in line with the calendar, and focus leaving
// it saves. A press on the viewport sets the focus but is passed on, so the cursor still goes
// where the click fell.
bool AGENDA::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == RichTextBox1 && evento->type() == QEvent::FocusIn)
        giornocorrente = giornocalendario();
    else if (oggetto == RichTextBox1 && evento->type() == QEvent::FocusOut)
        registragg();
    else if (oggetto == RichTextBox1 && evento->type() == QEvent::KeyPress) {
        auto* tasto = static_cast<QKeyEvent*>(evento);
        // The keypad's decimal key types the decimal comma.
        if ((tasto->modifiers() & Qt::KeypadModifier) &&
            (tasto->key() == Qt::Key_Period || tasto->key() == Qt::Key_Comma)) {
            // insertText replaces a selection as typing does, and returning true keeps the
            // original key from being typed too.
            RichTextBox1->textCursor().insertText(QStringLiteral(","));
            return true;
        }
    } else if (oggetto == RichTextBox1->viewport() && evento->type() == QEvent::MouseButtonPress)
        RichTextBox1->setFocus(Qt::MouseFocusReason);
    return QWidget::eventFilter(oggetto, evento);
}
