/*
 * Runs a spreadsheet window around a QTableWidget. A toolbar action passes its key to comando,
 * which calls the sheet functions or the window's own methods. Typed values go from the cell
 * editor through DelegatoBordi to the table, whose itemChanged reaches cellamodificata; writes
 * made under scrivendo_ are neither counted as changes nor converted there. modificato decides
 * whether closing or clearing asks first. The one window in use is held by aperto, made by
 * caricafoglio and ended by scaricafoglio or chiudifoglio. Watch the two ways of counting cells:
 * scrivi, formatonumero and cellafoglio start from 1, the table from 0.
 */
#include "office/Foglio.h"

#include "common/dialoghi.h"
#include "common/guida.h"
#include "common/lettore.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "office/esporta.h"
#include "office/leggifoglio.h"
#include "office/operazioni.h"
#include "office/scrivifoglio.h"
#include "office/stampafoglio.h"
#include "tables/ricerca.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Turns null by itself when the window is deleted, by whatever route, so the functions at the end
// can still test it after a close.
QPointer<Foglio> aperto;
// Called with a newly made window so that it can be placed; may be empty.
std::function<void(Foglio*)> ospite;

constexpr int nessuno = 0;
// Where Enter and Tab move the current cell: 1 down, -1 up, 2 right, -2 left, nessuno for
// another key.
int spostamentotasto(const QKeyEvent& tasto) {
    const bool indietro = tasto.modifiers() & Qt::ShiftModifier;
    switch (tasto.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return indietro ? -1 : 1;
    case Qt::Key_Tab:
        return 2;
    case Qt::Key_Backtab:
        return -2;
    default:
        return nessuno;
    }
}

// The current cell moves as the key says; below the last row the sheet grows by one.
void spostacella(QTableWidget& foglio, const QKeyEvent& tasto) {
    const int verso = spostamentotasto(tasto);
    // With no current cell both indexes are -1, and the move starts from the first cell.
    int r = std::max(0, foglio.currentRow()), c = std::max(0, foglio.currentColumn());
    if (verso == 1 || verso == -1) r = std::max(0, r + verso);
    // verso / 2 turns 2 and -2 into one column right or left. Tab past the last column adds one,
    // and Shift+Tab in the first column stays there.
    if (verso == 2 || verso == -2) c = std::max(0, c + verso / 2);
    if (r >= foglio.rowCount()) foglio.setRowCount(r + 1);
    if (c >= foglio.columnCount()) foglio.setColumnCount(c + 1);
    foglio.setCurrentCell(r, c);
}

// Draws the cells' own borders over the grid.
class DelegatoBordi : public QStyledItemDelegate {
public:
    DelegatoBordi(Foglio* foglio) : QStyledItemDelegate(foglio), foglio_(foglio) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QStyledItemDelegate::paint(p, o, i);
        const QTableWidgetItem* cella = foglio_->F1Book1->item(i.row(), i.column());
        if (!cella) return;
        const Bordi b = Bordi::dacella(*cella);
        if (b.vuoti()) return;
        const QRect r = o.rect.adjusted(0, 0, -1, -1);
        // Left, right, top, bottom: the same order as stile, colore and the rows of stilibordo.
        const QLine lati[4] = {{r.topLeft(), r.bottomLeft()},
                               {r.topRight(), r.bottomRight()},
                               {r.topLeft(), r.topRight()},
                               {r.bottomLeft(), r.bottomRight()}};
        p->save();
        for (int lato = 0; lato < 4; ++lato) {
            const int stile = b.stile[lato];
            if (!stile) continue;
            QPen penna{QColor::fromRgb(b.colore[lato])};
            // Style 2 is two pixels wide, 4 is dotted and 6 gets a second line; other styles are a
            // thin single line.
            penna.setWidth(stile == 2 ? 2 : 1);
            if (stile == 4) penna.setStyle(Qt::DotLine);
            p->setPen(penna);
            p->drawLine(lati[lato]);
            if (stile == 6) {
                // The second line of a double border, inside the cell.
                const QPoint dentro = lato == 0   ? QPoint(2, 0)
                                      : lato == 1 ? QPoint(-2, 0)
                                      : lato == 2 ? QPoint(0, 2)
                                                  : QPoint(0, -2);
                p->drawLine(lati[lato].translated(dentro));
            }
        }
        p->restore();
    }
    // No more of a text is laid out than the cell can show, a character a pixel across each of
    // its lines at most: a cell may hold 32,767 of them, and a sheet of such cells laid out
    // whole at every paint would take seconds to scroll. What shows is the text's start however
    // it is aligned, as when it is cut where the cell ends.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        if (o->rect.isEmpty()) return;
        // A cell 100 wide and 20 high with a font 16 high gives 20 / 16 + 1 = 2 lines, so at most
        // 200 characters stay. The max keeps a font height of 0 from dividing.
        const qsizetype righe = o->rect.height() / std::max(1, o->fontMetrics.height()) + 1;
        o->text.truncate(std::max<qsizetype>(1, o->rect.width()) * righe);
    }
    // Every cell is typed as text, whatever it holds now: a number cell takes a formula or a
    // word as well.
    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new QLineEdit(genitore);
        editor->setFrame(false);
        // The window's filter gives the editor the keypad comma, F5 and F1; the view itself adds
        // this delegate as a filter, for Enter and Tab.
        editor->installEventFilter(foglio_);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        if (auto* casella = qobject_cast<QLineEdit*>(editor))
            casella->setText(testodigitato(foglio_->F1Book1->item(i.row(), i.column())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modello,
                      const QModelIndex& i) const override {
        // setData raises itemChanged, and so cellamodificata marks the sheet as changed.
        if (auto* casella = qobject_cast<QLineEdit*>(editor))
            modello->setData(i, valoredigitato(casella->text()), Qt::EditRole);
    }
    // Enter confirms what was typed and goes to the cell below, Tab to the right (Shift back),
    // as in any sheet: the next value typed lands in the next cell.
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        auto* editor = qobject_cast<QWidget*>(oggetto);
        if (editor && evento->type() == QEvent::KeyPress) {
            const auto* tasto = static_cast<QKeyEvent*>(evento);
            // The value is committed before the editor closes and the current cell moves. NoHint
            // keeps Qt from moving the cell as well, and keys with Ctrl or Alt go on to Qt's own
            // handling.
            if (spostamentotasto(*tasto) != nessuno &&
                !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                spostacella(*foglio_->F1Book1, *tasto);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(oggetto, evento);
    }

private:
    Foglio* foglio_;
};

// One toolbar button. chiave becomes the action's object name and the key that comando compares;
// nome stays null when the tip serves as the accessible name too.
struct Pulsante {
    const char* chiave;
    const char* suggerimento;
    QStyle::StandardPixmap immagine;
    bool separatoreprima;
    const char* nome = nullptr; // what a screen reader says, when the tip does not tell it
};
// Shown in this order. A key renamed here must be renamed in comando, and for p8 in the
// constructor as well.
const Pulsante pulsanti[] = {
    {"p1", "Nuovo", QStyle::SP_FileIcon, false},
    {"p2", "Apri", QStyle::SP_DialogOpenButton, false},
    {"p3", "Salva", QStyle::SP_DialogSaveButton, false},
    {"p4", "Stampa", QStyle::SP_FileDialogDetailedView, true},
    {"p5", "Taglia", QStyle::SP_DialogDiscardButton, true},
    {"p6", "Copia", QStyle::SP_FileLinkIcon, false},
    {"p7", "Incolla", QStyle::SP_DialogApplyButton, false},
    {"p8", "Ordina", QStyle::SP_ArrowDown, true, "Ordina crescente"},
    {"p9", "Ordina", QStyle::SP_ArrowUp, false, "Ordina decrescente"},
    {"p10", "Font", QStyle::SP_FileDialogInfoView, true},
    {"p11", "Colore sfondo", QStyle::SP_DesktopIcon, false},
    {"p12", "Allinea a sinistra", QStyle::SP_ArrowLeft, true},
    {"p13", "Centra", QStyle::SP_TitleBarNormalButton, false},
    {"p14", "Allinea a destra", QStyle::SP_ArrowRight, false},
    {"p15", "Centra fra le celle", QStyle::SP_ToolBarHorizontalExtensionButton, false},
    {"p16", "Griglia", QStyle::SP_FileDialogListView, true},
    {"p17", "Bordi", QStyle::SP_TitleBarMaxButton, false},
    {"p19", "Excel", QStyle::SP_ComputerIcon, true, "Apri il foglio in Excel"},
};

// The border panel: the side styles (left, right, top, bottom) each button sets.
const int stilibordo[12][4] = {
    {0, 0, 0, 0},    {1, -1, -1, -1}, {-1, -1, 1, -1}, {-1, 1, -1, -1},
    {-1, -1, -1, 1}, {2, -1, -1, -1}, {-1, -1, 2, -1}, {-1, 2, -1, -1},
    {-1, -1, -1, 2}, {-1, -1, 6, -1}, {-1, -1, -1, 6}, {-1, -1, -1, 4},
};

// What each button of the border panel does, in the order of stilibordo.
const char* const nomibordo[12] = {
    "Nessun bordo",           "Bordo sinistro sottile",  "Bordo superiore sottile",
    "Bordo destro sottile",   "Bordo inferiore sottile", "Bordo sinistro medio",
    "Bordo superiore medio",  "Bordo destro medio",      "Bordo inferiore medio",
    "Bordo superiore doppio", "Bordo inferiore doppio",  "Bordo inferiore punteggiato",
};

// The designed size, which the main window's area gives the window when it opens there.
constexpr int larghezzaprogetto = 700, altezzaprogetto = 400;

// Percentages. The constructor selects entry 6, "100", so an entry added before it shifts that
// index.
const char* const voci_zoom[] = {"25",  "50",  "60",  "70",  "80", "90",
                                 "100", "150", "200", "300", "400"};

} // namespace

Foglio::Foglio(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Foglio"));
    setWindowTitle(QStringLiteral("Foglio elettronico"));
    resize(larghezzaprogetto, altezzaprogetto);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    for (const Pulsante& p : pulsanti) {
        if (p.separatoreprima) {
            QAction* separatore = Toolbar1->addSeparator();
            // The separator before the sort buttons names them and does nothing.
            if (QLatin1String(p.chiave) == QLatin1String("p8"))
                separatore->setToolTip(QStringLiteral("Ordina"));
        }
        const QString nome = QString::fromUtf8(p.nome ? p.nome : p.suggerimento);
        QAction* a = Toolbar1->addAction(style()->standardIcon(p.immagine), nome);
        a->setObjectName(QString::fromLatin1(p.chiave));
        a->setToolTip(QString::fromUtf8(p.suggerimento));
        Toolbar1->widgetForAction(a)->setAccessibleName(nome);
        const QString chiave = QString::fromLatin1(p.chiave);
        connect(a, &QAction::triggered, this, [this, chiave] { comando(chiave); });
    }

    text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->setAccessibleName(QStringLiteral("Nome foglio"));
    text1->setToolTip(QStringLiteral("Nome del foglio"));
    text1->installEventFilter(this);
    installamenupopup(text1, mostramenumodifica);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setAccessibleName(QStringLiteral("Zoom"));
    for (const char* v : voci_zoom)
        Combo1->addItem(QString::fromLatin1(v));
    Combo1->setCurrentIndex(6);
    connect(Combo1, &QComboBox::textActivated, this, &Foglio::zoom);

    F1Book1 = new QTableWidget(this);
    F1Book1->setObjectName(QStringLiteral("F1Book1"));
    F1Book1->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    F1Book1->setFont(QFont(QStringLiteral("Arial"), 10));
    // Cells the table makes itself, as when a value is typed into an empty one, are cloned from
    // this and so are CellaFoglio too.
    F1Book1->setItemPrototype(new CellaFoglio);
    F1Book1->setItemDelegate(new DelegatoBordi(this));
    F1Book1->installEventFilter(this);
    installamenupopup(F1Book1, mostramenufoglio);

    // The border panel lies outside the layout; comando places it over the sheet when p17 shows
    // it.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setAutoFillBackground(true);
    auto* griglia = new QGridLayout(Frame1);
    for (int n = 0; n < 12; ++n) {
        auto* b = new QToolButton(Frame1);
        b->setObjectName(QStringLiteral("bordo%1").arg(n));
        b->setFixedSize(25, 25);
        b->setText(QString::number(n));
        b->setAccessibleName(QString::fromUtf8(nomibordo[n]));
        b->setToolTip(QString::fromUtf8(nomibordo[n]));
        connect(b, &QToolButton::clicked, this, [this, n] { bordo(n); });
        // Three rows of four: button 5 goes to row 1, column 1, counted from 0.
        griglia->addWidget(b, n / 4, n % 4);
    }
    Frame1->hide();

    auto* disposizione = new QVBoxLayout(this);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->addWidget(Toolbar1);
    auto* riga = new QHBoxLayout;
    riga->setContentsMargins(8, 4, 8, 4);
    riga->addWidget(text1, 4);
    riga->addWidget(Combo1, 1);
    riga->addStretch(2);
    disposizione->addLayout(riga);
    disposizione->addWidget(F1Book1);

    nomefoglio = QStringLiteral("Foglio1");
    text1->setText(nomefoglio);
    connect(F1Book1, &QTableWidget::itemChanged, this, &Foglio::cellamodificata);
    // Columns are named by letters, as the formulas name them.
    auto lettere = [this] {
        // The whole header is rewritten, because an inserted or removed column shifts the letters
        // of those after it.
        QStringList nomi;
        for (int c = 1; c <= F1Book1->columnCount(); ++c)
            nomi << letterecolonna(c);
        F1Book1->setHorizontalHeaderLabels(nomi);
    };
    connect(F1Book1->model(), &QAbstractItemModel::columnsInserted, this, lettere);
    connect(F1Book1->model(), &QAbstractItemModel::columnsRemoved, this, lettere);
}

// itemChanged comes for a cell's font as well as for its content, and either counts as a change.
// Writes made under scrivendo_ are left alone.
void Foglio::cellamodificata(QTableWidgetItem* cella) {
    if (scrivendo_) return;
    modificato = true;
    // What the user typed the Italian way becomes a number.
    const QVariant v = cella->data(Qt::EditRole);
    if (v.typeId() == QMetaType::QString) {
        const QVariant digitato = valoredigitato(v.toString());
        if (digitato.typeId() != QMetaType::QString) {
            // setData raises itemChanged again; the flag ends that inner call at its first line.
            scrivendo_ = true;
            cella->setData(Qt::EditRole, digitato);
            scrivendo_ = false;
        }
    }
    // The formulas reading the cell show their new value.
    F1Book1->viewport()->update();
}

QSize Foglio::sizeHint() const {
    // Hosted, the window opens at its hint: its layout's alone would squeeze the tool bar
    // behind its extension button.
    const QSize disposizione = QWidget::sizeHint();
    // The largest width wins: a layout of 500 and a tool bar of 760 give 760, and the designed 700
    // holds when both are smaller.
    return {std::max({disposizione.width(), Toolbar1->sizeHint().width(), larghezzaprogetto}),
            std::max(disposizione.height(), altezzaprogetto)};
}

// The sheet only grows here: one of 300 rows read from a file keeps them, one of 40 gets 100.
void Foglio::showEvent(QShowEvent* evento) {
    // A sheet the user sees has room to type in.
    if (F1Book1->rowCount() < 100) F1Book1->setRowCount(100);
    if (F1Book1->columnCount() < 26) F1Book1->setColumnCount(26);
    QWidget::showEvent(evento);
}

// A sheet without changes closes unasked, and only an answer of no keeps a changed one open. The
// ignored event makes close() return false, which chiudifoglio passes on.
void Foglio::closeEvent(QCloseEvent* evento) {
    if (modificato &&
        messaggio(QStringLiteral("Uscire senza registrare il foglio ") + text1->text(), 308,
                  QString()) == RispostaNo) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

// Rows and columns count from 1, and anything lower is ignored. Under scrivendo_ cellamodificata
// returns at once, so it does not turn testocella's text into a number, and modificato stays as it
// was.
void Foglio::scrivi(int riga, int colonna, const QVariant& valore) {
    if (riga < 1 || colonna < 1) return;
    scrivendo_ = true;
    cellafoglio(*F1Book1, riga, colonna)->setData(Qt::EditRole, valore);
    scrivendo_ = false;
}

void Foglio::testocella(int riga, int colonna, const QString& testo) {
    scrivi(riga, colonna, testo);
}

void Foglio::numerocella(int riga, int colonna, double numero) {
    scrivi(riga, colonna, numero);
}

void Foglio::formulacella(int riga, int colonna, const QString& formula) {
    scrivi(riga, colonna, formula);
}

// Both ends are included and the range is cut to the sheet: rows 1 to 200 of a sheet of 100 stop
// at 100. Cells without an item are passed over and get no format.
void Foglio::formatonumero(int riga1, int colonna1, int riga2, int colonna2,
                           const QString& formato) {
    for (int r = std::max(riga1, 1); r <= std::min(riga2, F1Book1->rowCount()); ++r)
        for (int c = std::max(colonna1, 1); c <= std::min(colonna2, F1Book1->columnCount()); ++c)
            if (QTableWidgetItem* cella = F1Book1->item(r - 1, c - 1)) {
                scrivendo_ = true;
                cella->setData(ruoloformato, formato);
                scrivendo_ = false;
            }
}

// Hosted, the window sits inside a frame, so callers close and delete the frame, and the window
// goes with it.
QWidget* Foglio::cornice() {
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(parentWidget())) return sotto;
    return this;
}

void Foglio::tornaalfoglio() {
    F1Book1->setFocus();
}

// The interval is used only where selezione is true. Branches that return skip the tornaalfoglio
// at the end; the others run through to it and give the sheet its focus back.
void Foglio::comando(const QString& chiave) {
    Intervallo i;
    const bool selezione = intervalloselezionato(*F1Book1, &i);
    if (chiave == u"p1") return nuovofoglio();
    if (chiave == u"p2") return aprifoglio();
    if (chiave == u"p3") return salvafoglio();
    if (chiave == u"p4") return stampafoglio();
    if (chiave == u"p19") return esportafoglioexcel();
    if (chiave == u"p5") taglia(*F1Book1);
    if (chiave == u"p6") copia(*F1Book1);
    if (chiave == u"p7") incolla(*F1Book1);
    // The sign carries the direction: column C is passed as 3 for ascending and as -3 for
    // descending.
    if ((chiave == u"p8" || chiave == u"p9") && selezione)
        ordina(*F1Book1, i, true, chiave == u"p8" ? i.colonna1 : -i.colonna1);
    if (chiave == u"p10" && selezione) {
        // The interval counts from 1 and item from 0. The first cell's font opens the dialog, or
        // the table's when that cell has no item.
        const QTableWidgetItem* prima = F1Book1->item(i.riga1 - 1, i.colonna1 - 1);
        if (const auto scelto = dialoghi().carattere(this, prima ? prima->font() : F1Book1->font()))
            for (int r = i.riga1; r <= i.riga2; ++r)
                for (int c = i.colonna1; c <= i.colonna2; ++c)
                    cellafoglio(*F1Book1, r, c)->setFont(*scelto);
    }
    if (chiave == u"p11")
        if (const auto colore = dialoghi().colore(this, Qt::white)) riempimento(*F1Book1, *colore);
    if (chiave == u"p12") allinea(*F1Book1, 2);
    if (chiave == u"p13") allinea(*F1Book1, 3);
    if (chiave == u"p14") allinea(*F1Book1, 4);
    if (chiave == u"p15") allinea(*F1Book1, 7);
    if (chiave == u"p16") {
        grigliavisibile = !grigliavisibile;
        // Kept in the print settings too, so stampafoglio and scrivifile receive the choice made
        // on screen.
        stampa.griglia = grigliavisibile;
        F1Book1->setShowGrid(grigliavisibile);
        return;
    }
    if (chiave == u"p17") {
        bordivisibili = !bordivisibili;
        Frame1->setVisible(bordivisibili);
        if (bordivisibili) {
            // The size comes first, since the position is worked out from the panel's width; raise
            // puts it above the table.
            Frame1->adjustSize();
            Frame1->move(width() - Frame1->width() - 8, Toolbar1->height());
            Frame1->raise();
        }
    }
    tornaalfoglio();
}

// The index picks a row of stilibordo: 5 gives {2, -1, -1, -1}, style 2 on the left side. The
// panel stays open for further sides.
void Foglio::bordo(int indice) {
    if (indice < 0 || indice > 11) return;
    // The named side takes the colour 4 (red 4, green 0, blue 0); "none" keeps no colour.
    bordi(*F1Book1, stilibordo[indice], indice == 0 ? QColor() : QColor(4, 0, 0));
    tornaalfoglio();
}

// Zoom works through the font: 150 gives 10 * 150 / 100 = 15 points, and the default row height
// follows. Column widths are not set here. Text that is no number, zero and negative values leave
// the view as it was.
void Foglio::zoom(const QString& voce) {
    bool numero = false;
    const double valore = voce.toDouble(&numero);
    if (!numero || valore <= 0) return;
    scala = valore;
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSizeF(10 * valore / 100);
    F1Book1->setFont(carattere);
    F1Book1->verticalHeader()->setDefaultSectionSize(
        std::max(4, QFontMetrics(carattere).height() + 6));
}

// A changed sheet is cleared only on a yes. modificato is reset last, so nothing done while
// clearing leaves it set.
void Foglio::nuovofoglio() {
    if (modificato && messaggio(QStringLiteral("Cancellare il foglio ") + text1->text(), 308,
                                QString()) != RispostaSi)
        return;
    scrivendo_ = true;
    pulisciintervallo(*F1Book1, -1, -1, -1, -1);
    scrivendo_ = false;
    text1->clear();
    tornaalfoglio();
    modificato = false;
}

// The file is read whole into letto first, so a refused one leaves the sheet, its name and its
// settings as they were. applica runs under scrivendo_, which keeps cellamodificata from
// converting text cells and from marking a change. A warning is shown only once the sheet is in
// place.
bool Foglio::leggifile(const QString& percorso, QString* rifiuto) {
    FoglioLetto letto;
    if (!leggifoglio(percorso, &letto, rifiuto)) return false;
    scrivendo_ = true;
    letto.applica(*F1Book1);
    scrivendo_ = false;
    stampa = letto.stampa;
    // The view the window shows at load comes back: grid lines on screen.
    F1Book1->setShowGrid(true);
    grigliavisibile = true;
    nomefoglio = letto.nome.isEmpty() ? QStringLiteral("Foglio1") : letto.nome;
    text1->setText(nomefoglio);
    modificato = false;
    if (!letto.avviso.isEmpty()) messaggio(letto.avviso, 48, QString());
    return true;
}

// Writes under nomefoglio, not the text in the box, so applicanome must have run for a name just
// typed.
bool Foglio::scrivifile(const QString& percorso, QString* errore) {
    return scrivifoglioxlsx(*F1Book1, nomefoglio, percorso, stampa, errore);
}

// Ends the waiting that lettorepronto() in aprifoglio began.
Foglio::~Foglio() {
    lettorepronto(false);
}

void Foglio::aprifoglio() {
    // An old workbook is read in the reader program: one is started while the user chooses the
    // file, and kept waiting for the next "Apri" while the window is open.
    lettorepronto();
    const QString percorso = dialoghi().apri(
        this, {QString(), QString(),
               QStringLiteral("Fogli di lavoro (*.xlsx *.xls);;Tutti i file (*)"), QString()});
    if (percorso.isEmpty()) return;
    QString rifiuto;
    if (!leggifile(percorso, &rifiuto)) messaggio(rifiuto, 48, QString());
}

void Foglio::salvafoglio() {
    // A click on the tool bar need not take the focus from text1, so a name just typed is taken
    // over here.
    applicanome();
    const QString proposto = text1->text().isEmpty() ? QString() : text1->text() + ".xlsx";
    const QString percorso = dialoghi().salva(this, {QStringLiteral("Salva"), proposto,
                                                     QStringLiteral("Cartella di lavoro (*.xlsx)"),
                                                     QStringLiteral("xlsx")});
    if (percorso.isEmpty()) return;
    QString errore;
    if (!scrivifile(percorso, &errore)) {
        messaggio(QStringLiteral("Impossibile salvare il foglio in %1").arg(percorso) +
                      (errore.isEmpty() ? QString() : QStringLiteral(": ") + errore),
                  48, QStringLiteral("Errore"));
        return;
    }
    // Reached only after a successful write: after a failure or a cancelled choice, closing a
    // changed sheet still asks.
    modificato = false;
}

void Foglio::stampafoglio() {
    stampafogliosu(*F1Book1, stampa, this);
}

// Takes the current cell's text as the search key and moves the current cell one down, adding a
// row when there is none: from index 99 of 100 rows the sheet grows to 101. r and c count from 0
// and cellafoglio from 1, so the result goes into the cell the key came from. It is written
// without scrivendo_ and so counts as a change.
void Foglio::cercanome() {
    const int r = F1Book1->currentRow(), c = F1Book1->currentColumn();
    if (r < 0 || c < 0) return;
    if (r + 1 >= F1Book1->rowCount()) F1Book1->setRowCount(r + 2);
    F1Book1->setCurrentCell(r + 1, c);
    const QTableWidgetItem* cella = F1Book1->item(r, c);
    chiavericerca = cella ? testodigitato(cella) : QString();
    // A lookup that found nothing leaves the cell below as it was.
    if (mostraricerca(GenereNome::Tutti, this))
        cellafoglio(*F1Book1, r + 1, c + 1)->setData(Qt::EditRole, risultatoricerca);
}

void Foglio::applicanome() {
    nomefoglio = text1->text();
}

// Serves the name box, the table and the open cell editors. Returning true ends the event here;
// anything not matched goes on to its widget.
bool Foglio::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == text1 && evento->type() == QEvent::FocusOut) applicanome();
    if (evento->type() == QEvent::KeyPress) {
        auto* tasto = static_cast<QKeyEvent*>(evento);
        // The keypad's decimal key types the Italian comma.
        if ((tasto->modifiers() & Qt::KeypadModifier) &&
            (tasto->key() == Qt::Key_Period || tasto->key() == Qt::Key_Comma) &&
            tasto->text() != u",") {
            // The replacement comes back through this filter, but its text is already a comma, so
            // it is not replaced again.
            QKeyEvent virgola(QEvent::KeyPress, Qt::Key_Comma, tasto->modifiers(),
                              QStringLiteral(","));
            QApplication::sendEvent(oggetto, &virgola);
            return true;
        }
        // Only for keys sent to the table itself; in an open editor the delegate handles them,
        // after committing the value.
        if (oggetto == F1Book1 && spostamentotasto(*tasto) != nessuno &&
            !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            spostacella(*F1Book1, *tasto);
            return true;
        }
        if (tasto->key() == Qt::Key_F5 && oggetto != text1) {
            cercanome();
            return true;
        }
        if (tasto->key() == Qt::Key_F1) {
            apriguida(QStringLiteral("Foglio"));
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Takes F1 and F5 when they reach the window unhandled, as from a control without this window's
// filter.
void Foglio::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {
        apriguida(QStringLiteral("Foglio"));
        return;
    }
    if (evento->key() == Qt::Key_F5) {
        cercanome();
        return;
    }
    QWidget::keyPressEvent(evento);
}

Foglio* foglioaperto() {
    return aperto;
}

// The window is made without a parent and is not shown here; placing it is left to ospite, called
// once for a new window. A sheet already open is returned as it is.
Foglio* caricafoglio() {
    if (!aperto) {
        aperto = new Foglio;
        if (ospite) ospite(aperto);
    }
    return aperto;
}

// Deletes without a closeEvent, so changes are not asked about. aperto turns null through the
// deletion.
void scaricafoglio() {
    if (!aperto) return;
    delete aperto->cornice();
}

// close() asks first and a refusal leaves all as it was. A frame that has already deleted itself
// leaves aperto null, which scaricafoglio accepts. True also when no sheet was open.
bool chiudifoglio() {
    if (!aperto) return true;
    if (!aperto->cornice()->close()) return false;
    scaricafoglio();
    return true;
}

// Takes effect for windows made from now on; one already open is not handed over.
void impostaospitefoglio(std::function<void(Foglio*)> o) {
    ospite = std::move(o);
}
