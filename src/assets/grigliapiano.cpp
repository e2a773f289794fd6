/*
 * Shows a depreciation plan as an editable table: a model over the plan's rows, a delegate that
 * edits the cells, and a view whose first columns stay put while the others scroll. A typed key
 * passes the delegate's event filter, the finished text passes numerocella, and setData stores it
 * and emits modificata; the registration window then recomputes the plan and returns it through
 * ripristina. Rows flagged as posted are locked except for their note. Model, delegate and view
 * all index the colonne table by column number, so its order and those numbers must change
 * together.
 */
#include "assets/grigliapiano.h"

#include "common/controlli.h"
#include "common/messaggio.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

struct Colonna {
    const char* titolo;
    int larghezza; // twips
    bool importo;  // "###,###,##0.00", else "#0.00" for the numbers
};
// Indexed by column number, so the entries must keep the order of the Col constants. An entry too
// few would still compile and leave the last column with a null title and no width.
const Colonna colonne[ColonnePiano] = {
    {"", 400, false},           {"Anno", 600, false},    {"Costo", 1500, true},
    {"% Ord.", 870, false},     {"-Ri +Ac", 975, false}, {"% Tot.", 854, false},
    {"Quota ord.", 1500, true}, {"% Ant.", 824, false},  {"Quota ant.", 1365, true},
    {"Totale", 1500, true},     {"Note", 4200, false},
};

// Columns that hold text fall to the default and give 0.0; data answers for them before it calls
// here.
double valore(const RigaPiano& r, int colonna) {
    switch (colonna) {
    case ColCosto:
        return r.costo;
    case ColOrdinaria:
        return r.ordinaria;
    case ColRiduzione:
        return r.riduzione;
    case ColTotalePerc:
        return r.totale_perc;
    case ColQuotaOrdinaria:
        return r.quota_ordinaria;
    case ColAnticipata:
        return r.anticipata;
    case ColQuotaAnticipata:
        return r.quota_anticipata;
    case ColTotale:
        return r.totale;
    default:
        return 0.0;
    }
}

// Only the figures a user may type have an address here. For computed ones such as the quotas and
// totals the result is null, and setData refuses them even if a caller lists them as editable.
double* campo(RigaPiano& r, int colonna) {
    switch (colonna) {
    case ColCosto:
        return &r.costo;
    case ColOrdinaria:
        return &r.ordinaria;
    case ColRiduzione:
        return &r.riduzione;
    case ColAnticipata:
        return &r.anticipata;
    default:
        return nullptr;
    }
}

// Said once the edit is over, not from inside the grid's commit of the cell.
void avvisacella(int colonna, const QString& testo) {
    const QString avviso = testonumerorifiutato(QString::fromUtf8(colonne[colonna].titolo), testo,
                                                !colonne[colonna].importo);
    // The lambda carries its own copy of the text, since this function has returned and the editor
    // may be gone when the event loop runs it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [avviso] { messaggio(avviso, 48, QString()); },
        Qt::QueuedConnection);
}

// The cell editor: the longest entry of the column and the plan's key filter; a text that is
// no number of the column is refused: left by Tab or Enter the cell stays open on it, left
// otherwise the cell keeps its value.
class EditoreCella : public QStyledItemDelegate {
public:
    EditoreCella(std::vector<int> percentuali, QObject* parent)
        : QStyledItemDelegate(parent), percentuali_(std::move(percentuali)) {}

    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem&,
                          const QModelIndex& indice) const override {
        auto* casella = new QLineEdit(genitore);
        casella->setObjectName(QStringLiteral("editorecella"));
        casella->setFrame(false);
        // Five characters are enough for a percentage such as 12,50; costs get 16 and notes 40.
        casella->setMaxLength(indice.column() == ColNota ? 40
                                                         : (indice.column() == ColCosto ? 16 : 5));
        // The event filter receives only the widget, not the index, so the column travels with the
        // editor as a property.
        casella->setProperty("colonna", indice.column());
        casella->installEventFilter(const_cast<EditoreCella*>(this));
        return casella;
    }
    void setEditorData(QWidget* editore, const QModelIndex& indice) const override {
        static_cast<QLineEdit*>(editore)->setText(indice.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editore, QAbstractItemModel* modello,
                      const QModelIndex& indice) const override {
        const QString testo = static_cast<QLineEdit*>(editore)->text();
        // This catches what the key check cannot, such as a cell left with the mouse. Returning
        // without setData leaves the old value and emits nothing, so no recomputation starts.
        if (indice.column() != ColNota && !numerocella(testo, colonne[indice.column()].importo)) {
            avvisacella(indice.column(), testo);
            return;
        }
        modello->setData(indice, testo, Qt::EditRole);
    }
    // Column 0 is drawn as a row of buttons captioned with the row number; pressing one does
    // nothing.
    void paint(QPainter* pittore, const QStyleOptionViewItem& opzione,
               const QModelIndex& indice) const override {
        if (indice.column() != 0) {
            QStyledItemDelegate::paint(pittore, opzione, indice);
            return;
        }
        QStyleOptionButton pulsante;
        pulsante.rect = opzione.rect;
        pulsante.text = indice.data(Qt::DisplayRole).toString();
        pulsante.state = QStyle::State_Enabled | QStyle::State_Raised;
        // The option may come without a widget; the application's style then draws the button.
        const QWidget* vista = opzione.widget;
        QStyle* stile = vista ? vista->style() : QApplication::style();
        stile->drawControl(QStyle::CE_PushButton, &pulsante, pittore, vista);
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        auto* casella = qobject_cast<QLineEdit*>(oggetto);
        if (casella && evento->type() == QEvent::KeyPress) {
            auto* tasto = static_cast<QKeyEvent*>(evento);
            // k stays null for keys that type nothing, such as the arrows or Escape. They skip the
            // checks below, so Escape can still abandon a cell whose text is no number.
            QChar k;
            if (tasto->key() == Qt::Key_Backspace)
                k = u'\b';
            else if (tasto->key() == Qt::Key_Tab || tasto->key() == Qt::Key_Backtab)
                k = u'\t';
            else if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter)
                k = u'\r';
            else if ((tasto->modifiers() & Qt::KeypadModifier) &&
                     (tasto->key() == Qt::Key_Period || tasto->key() == Qt::Key_Comma))
                k = u',';
            else if (!tasto->text().isEmpty() && tasto->text().at(0).isPrint())
                k = tasto->text().at(0);
            const int colonna = casella->property("colonna").toInt();
            // Left by the keys with a text that is no number of its column: said, and the cell
            // stays open on the text for its correction.
            if ((k == u'\t' || k == u'\r') && colonna != ColNota &&
                !numerocella(casella->text(), colonne[colonna].importo)) {
                avvisacella(colonna, casella->text());
                return true;
            }
            if (!k.isNull()) {
                // The filter is given the text as it stands once the key has replaced the
                // selection. With "12,50" wholly selected, typing 7 is judged against an empty
                // text, not as a sixth character.
                QString testo = casella->text();
                if (casella->hasSelectedText())
                    testo.remove(casella->selectionStart(), casella->selectedText().size());
                // Returning true swallows the key, so a refused character never reaches the box.
                // Text pasted in does not pass here character by character; numerocella judges it
                // when the cell is left.
                if (!filtrotastipiano(colonna, testo, k, percentuali_)) {
                    if (k == u'.')
                        avvisacella(colonna, testo + k);
                    else
                        QApplication::beep();
                    return true;
                }
                // The keypad's decimal key may carry a point as its text. It was judged as a
                // comma, so a comma is inserted by hand and the key itself dropped: 12 followed by
                // that key reads "12,".
                if (k == u',' && tasto->text() != QStringLiteral(",")) {
                    casella->insert(QStringLiteral(","));
                    return true;
                }
            }
        }
        // Accepted keys go on to Qt's delegate, which commits and closes the editor on Tab and
        // Enter and drops the edit on Escape.
        return QStyledItemDelegate::eventFilter(oggetto, evento);
    }

private:
    std::vector<int> percentuali_;
};

} // namespace

// The plan starts with one blank row and impostapiano keeps at least one, so the grid is never
// without a line.
ModelloPiano::ModelloPiano(std::vector<int> modificabili, QObject* parent)
    : QAbstractTableModel(parent), piano_(1), modificabili_(std::move(modificabili)) {}

int ModelloPiano::rowCount(const QModelIndex& genitore) const {
    // A table's cells have no children, and Qt expects zero rows under any valid parent.
    return genitore.isValid() ? 0 : static_cast<int>(piano_.size());
}

bool ModelloPiano::modificabile(int colonna) const {
    return std::find(modificabili_.begin(), modificabili_.end(), colonna) != modificabili_.end();
}

// A posted year's figures are fixed, but its note may still be written. Rows beyond the end of the
// flags count as not posted.
bool ModelloPiano::bloccata(const QModelIndex& indice) const {
    const auto riga = static_cast<size_t>(indice.row());
    return indice.column() != ColNota && riga < contabilizzati_.size() &&
           contabilizzati_[riga] == 1;
}

QVariant ModelloPiano::data(const QModelIndex& indice, int ruolo) const {
    if (!indice.isValid() || indice.row() >= rowCount()) return {};
    const RigaPiano& r = piano_[static_cast<size_t>(indice.row())];
    const int c = indice.column();
    const bool contabilizzata = contabilizzati_[static_cast<size_t>(indice.row())] == 1;
    // The blank row of an empty grid shows nothing.
    const bool vuota = piano_.size() == 1 && r.numero.isEmpty();
    switch (ruolo) {
    case Qt::DisplayRole:
        if (c == ColNumero) return r.numero;
        if (c == ColAnno) return r.anno;
        if (c == ColNota) return r.nota;
        // Without this the blank row would show a formatted zero in every numeric column.
        if (vuota) return QString();
        return formattaimporto(Importo::dadouble(valore(r, c)));
    case Qt::EditRole:
        if (c == ColNumero) return r.numero;
        if (c == ColAnno) return r.anno;
        if (c == ColNota) return r.nota;
        // A zero opens as an empty editor, so a figure can be typed without first deleting the old
        // one, although the cell displays the zero.
        return valore(r, c) == 0.0 ? QString() : testocasella(valore(r, c));
    case Qt::TextAlignmentRole:
        if (c == ColNumero) return int(Qt::AlignCenter);
        if (c == ColAnno || c == ColNota) return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The button colour marks what cannot be typed into. A posted row is coloured throughout,
        // its note included, even though that note stays editable.
        if (contabilizzata || !modificabile(c) || c == ColNumero)
            return QApplication::palette().brush(QPalette::Button);
        return {};
    case Qt::FontRole:
        if (contabilizzata) {
            // The style of the posted rows.
            QFont carattere(QStringLiteral("courier new"), 10);
            carattere.setItalic(true);
            carattere.setBold(false);
            return carattere;
        }
        return {};
    default:
        return {};
    }
}

QVariant ModelloPiano::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const {
    if (orientamento == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 &&
        sezione < ColonnePiano)
        return QString::fromUtf8(colonne[sezione].titolo);
    return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
}

Qt::ItemFlags ModelloPiano::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    // This is what keeps the view from opening an editor; setData repeats both conditions for
    // callers that write to the model directly.
    if (indice.isValid() && modificabile(indice.column()) && !bloccata(indice))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModelloPiano::setData(const QModelIndex& indice, const QVariant& dato, int ruolo) {
    if (ruolo != Qt::EditRole || !indice.isValid() || !modificabile(indice.column()) ||
        bloccata(indice))
        return false;
    RigaPiano& r = piano_[static_cast<size_t>(indice.row())];
    const QString testo = dato.toString();
    if (indice.column() == ColNota)
        r.nota = testo;
    else if (double* numero = campo(r, indice.column())) {
        const std::optional<double> letto = numerocella(testo, colonne[indice.column()].importo);
        // Leaving before the assignment keeps the old figure and sends no signal.
        if (!letto) return false;
        *numero = *letto;
    } else {
        return false;
    }
    emit dataChanged(indice, indice);
    // Emitted only for a typed value, never when a whole plan is set. The owner can therefore
    // answer it by setting a new plan without starting a loop.
    emit modificata(indice.column(), indice.row());
    return true;
}

void ModelloPiano::impostapiano(const TabellaPiano& piano, const FlagPiano& contabilizzati) {
    beginResetModel();
    // An empty plan becomes one blank row, whose empty number is what data recognises to leave the
    // figures blank.
    piano_ = piano.empty() ? TabellaPiano(1) : piano;
    contabilizzati_ = contabilizzati;
    endResetModel();
}

void ModelloPiano::impostabene(const RecBa& bene) {
    FlagPiano contabilizzati;
    // Rows and posted flags come from the same record in one call and are set together, so that
    // flag i always speaks of row i.
    const TabellaPiano piano = pianodabene(bene, &contabilizzati);
    impostapiano(piano, contabilizzati);
}

void ModelloPiano::svuota() {
    impostapiano(TabellaPiano(1));
}

GrigliaPiano::GrigliaPiano(QWidget* parent, std::vector<int> modificabili,
                           std::vector<int> percentuali)
    : QTableView(parent) {
    setObjectName(QStringLiteral("TDBGrid1"));
    // Created with the grid as parent, so it is deleted with it.
    modello_ = new ModelloPiano(std::move(modificabili), this);
    setModel(modello_);
    setItemDelegate(new EditoreCella(std::move(percentuali), this));
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    // Twips become pixels at 15 to 1, the fraction dropped: 1500 asks for 100 pixels, 400 for 26.
    // The columns exist only once the model is set, so this follows setModel.
    for (int c = 0; c < ColonnePiano; ++c)
        setColumnWidth(c, colonne[c].larghezza / 15);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setMinimumHeight(180);
    // Last, because the pane copies the widths, delegate, selection model and scroll mode settled
    // above.
    preparacolonnefisse();
}

// Columns 0 and 1 stay in a left pane of their own over the grid, on the same model, selection
// and delegate, scrolling down with it; the keyboard stays in the grid, whose current cell the
// pane shows.
void GrigliaPiano::preparacolonnefisse() {
    fisse_ = new QTableView(this);
    fisse_->setObjectName(QStringLiteral("TDBGrid1Fisse"));
    fisse_->setModel(modello_);
    // Must follow setModel, which gives the pane a selection model of its own. Sharing the grid's
    // makes both show the same current cell.
    fisse_->setSelectionModel(selectionModel());
    fisse_->setItemDelegate(itemDelegate());
    fisse_->setFocusPolicy(Qt::NoFocus);
    // Editing belongs to the grid alone; the pane only displays its columns.
    fisse_->setEditTriggers(NoEditTriggers);
    fisse_->verticalHeader()->hide();
    fisse_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fisse_->horizontalHeader()->setHighlightSections(false);
    fisse_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fisse_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bars below exchange raw values, which mean the same position only if both views
    // count in the same unit, rows or pixels.
    fisse_->setVerticalScrollMode(verticalScrollMode());
    for (int c = 0; c < ColonnePiano; ++c) {
        fisse_->setColumnHidden(c, c >= ColonneFisse);
        fisse_->setColumnWidth(c, columnWidth(c));
    }
    // The pane took its widths once, just above. If these columns could be dragged in the grid,
    // the two would no longer line up.
    for (int c = 0; c < ColonneFisse; ++c)
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    // Connected in both directions, so the wheel works over either view. It does not go round
    // endlessly, because setting a scroll bar to the value it already has emits nothing.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, fisse_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(fisse_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    // The pane takes no focus, so a click there is handed on: the cell becomes current in the
    // grid, where the keys go.
    connect(fisse_, &QTableView::clicked, this, [this](const QModelIndex& indice) {
        setCurrentIndex(indice);
        setFocus();
    });
    // A reset may bring new rows, whose heights are copied again so that each line of the pane
    // meets its line in the grid.
    connect(modello_, &QAbstractItemModel::modelReset, this, [this] {
        for (int r = 0; r < modello_->rowCount(); ++r)
            fisse_->setRowHeight(r, rowHeight(r));
    });
    posizionacolonnefisse();
    fisse_->show();
}

// Adds up the widths the header really holds rather than those of the colonne table, so pane and
// grid agree even where a requested width was not granted.
int GrigliaPiano::larghezzafisse() const {
    int larghezza = 0;
    for (int c = 0; c < ColonneFisse; ++c)
        larghezza += columnWidth(c);
    return larghezza;
}

void GrigliaPiano::posizionacolonnefisse() {
    // Starts inside the grid's frame and covers the header as well as the rows. The viewport's
    // height leaves out the horizontal scroll bar, which therefore stays uncovered.
    fisse_->setGeometry(frameWidth(), frameWidth(), larghezzafisse() + fisse_->frameWidth() * 2,
                        viewport()->height() + horizontalHeader()->height());
}

void GrigliaPiano::resizeEvent(QResizeEvent* evento) {
    // The base class goes first, as it settles the viewport whose height the pane takes.
    QTableView::resizeEvent(evento);
    posizionacolonnefisse();
}

// A cell of the scrolling columns is never left under the fixed pane.
void GrigliaPiano::scrollTo(const QModelIndex& indice, ScrollHint suggerimento) {
    if (!indice.isValid() || indice.column() < ColonneFisse) {
        QTableView::scrollTo(indice, suggerimento);
        return;
    }
    QTableView::scrollTo(indice, suggerimento);
    const int sinistra = columnViewportPosition(indice.column());
    if (sinistra < larghezzafisse())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                        (larghezzafisse() - sinistra));
}

void GrigliaPiano::ripristina(const TabellaPiano& piano) {
    // Resetting the model makes the view forget its current cell and may move the scroll bar, so
    // both are noted before and put back after.
    const int primavisibile = verticalScrollBar()->value();
    const QModelIndex corrente = currentIndex();
    // The present flags are passed along with the new figures, so posted rows stay locked after a
    // recomputation.
    modello_->impostapiano(piano, modello_->contabilizzati());
    // The new plan may have fewer rows than the old one; a current cell beyond its end is not
    // restored.
    if (corrente.isValid() && corrente.row() < modello_->rowCount())
        setCurrentIndex(modello_->index(corrente.row(), corrente.column()));
    // After setCurrentIndex, which may itself scroll to show the cell. The focus then returns to
    // the grid, so typing can go on from the same place.
    verticalScrollBar()->setValue(primavisibile);
    setFocus();
}

bool GrigliaPiano::edit(const QModelIndex& indice, EditTrigger trigger, QEvent* evento) {
    // Beeps only when the user really tries to open a locked cell, by double click or key. The
    // view also calls edit with the excluded triggers on a plain click or a move between cells,
    // which must stay silent. Columns that are never editable, and the note of a posted row, go on
    // to the base class.
    if (trigger != NoEditTriggers && trigger != CurrentChanged && trigger != SelectedClicked &&
        indice.isValid() && modello_->modificabile(indice.column()) && modello_->bloccata(indice)) {
        QApplication::beep();
        return false;
    }
    return QTableView::edit(indice, trigger, evento);
}
