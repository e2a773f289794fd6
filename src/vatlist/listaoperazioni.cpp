/*
 * Shows one list of documents as a flat table and converts between RigaOperazione values and tree
 * items. nuovariga builds the item for both sostituisci and aggiungi, and righe reads the items
 * back into values. Column 0 shows a name derived from the stored text, so the text itself and the
 * account travel in two data roles of that column. colonne(lista_) sets the number and order of
 * cells in both directions; the constructor does not apply it to the widget, which is left to
 * impostacolonne.
 */
#include "vatlist/listaoperazioni.h"

#include <QHeaderView>

namespace {

// Roles from Qt::UserRole upwards are free for the program, so these values stay apart from the
// displayed text.
constexpr int ruolotesto = Qt::UserRole;
constexpr int ruoloconto = Qt::UserRole + 1;

Qt::Alignment allineamento(Allineamento a) {
    switch (a) {
    case Allineamento::Centro:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Allineamento::Destra:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Allineamento::Sinistra:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Suspends the redrawing of a list for one batch of changes.
class Sospensione {
public:
    // Keeps the earlier state instead of assuming true, so a suspension inside another does not
    // turn redrawing on too soon.
    explicit Sospensione(QWidget* w) : w_(w), prima_(w->updatesEnabled()) {
        w_->setUpdatesEnabled(false);
    }
    ~Sospensione() { w_->setUpdatesEnabled(prima_); }
    Sospensione(const Sospensione&) = delete;
    Sospensione& operator=(const Sospensione&) = delete;

private:
    QWidget* w_;
    bool prima_;
};

} // namespace

ListaOperazioni::ListaOperazioni(Lista lista, QWidget* genitore)
    : QTreeWidget(genitore), lista_(lista) {
    setObjectName(nomelista(lista));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    const bool piurighe = lista == Lista::FattureEmesse || lista == Lista::FattureRicevute ||
                          lista == Lista::NoteEmesse;
    setSelectionMode(piurighe ? QAbstractItemView::ExtendedSelection
                              : QAbstractItemView::SingleSelection);
}

void ListaOperazioni::impostacolonne() {
    Sospensione sospesa(this);
    const std::vector<Colonna>& c = colonne(lista_);
    setColumnCount(0);
    setColumnCount(static_cast<int>(c.size()));
    auto* testata = new QTreeWidgetItem;
    for (int i = 0; i < static_cast<int>(c.size()); ++i) {
        testata->setText(i, QString::fromUtf8(c[i].intestazione));
        testata->setTextAlignment(i, allineamento(c[i].allineamentointestazione));
    }
    // The tree takes ownership of testata, so it is not deleted here.
    setHeaderItem(testata);
    for (int i = 0; i < static_cast<int>(c.size()); ++i) {
        setColumnWidth(i, c[i].larghezza);
        // "Registro" has no width: it never shows.
        setColumnHidden(i, c[i].larghezza == 0);
    }
}

// value() gives an empty string for a missing cell, so a short row shows blanks and surplus cells
// are dropped. The item belongs to the caller until it is added to a tree.
QTreeWidgetItem* ListaOperazioni::nuovariga(const RigaOperazione& riga) const {
    const std::vector<Colonna>& c = colonne(lista_);
    auto* r = new QTreeWidgetItem;
    const QString testo = riga.celle.value(0);
    r->setText(0, nomedallista(testo));
    r->setData(0, ruolotesto, testo);
    r->setData(0, ruoloconto, riga.conto);
    for (int i = 1; i < static_cast<int>(c.size()); ++i) {
        r->setText(i, riga.celle.value(i));
        r->setTextAlignment(i, allineamento(c[i].allineamentocella));
    }
    return r;
}

void ListaOperazioni::sostituisci(const std::vector<RigaOperazione>& righe) {
    Sospensione sospesa(this);
    clear();
    QList<QTreeWidgetItem*> nuove;
    nuove.reserve(static_cast<qsizetype>(righe.size()));
    for (const RigaOperazione& r : righe)
        nuove.append(nuovariga(r));
    // One call adds the whole batch, so the view handles a single insertion instead of one for
    // each row.
    addTopLevelItems(nuove);
}

void ListaOperazioni::aggiungi(const RigaOperazione& riga) {
    addTopLevelItem(nuovariga(riga));
}

QString ListaOperazioni::testoriga(const QTreeWidgetItem* riga) {
    return riga->data(0, ruolotesto).toString();
}

QString ListaOperazioni::contoriga(const QTreeWidgetItem* riga) {
    return riga->data(0, ruoloconto).toString();
}

std::vector<RigaOperazione> ListaOperazioni::righe() const {
    // Counting from colonne includes the hidden columns, so their values are not lost.
    const int colonnelista = static_cast<int>(colonne(lista_).size());
    std::vector<RigaOperazione> tutte;
    tutte.reserve(static_cast<size_t>(topLevelItemCount()));
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* r = topLevelItem(i);
        RigaOperazione riga;
        // Takes the stored text, not the shown name, so that a row read back and inserted again
        // keeps its first cell.
        riga.celle.append(testoriga(r));
        for (int c = 1; c < colonnelista; ++c)
            riga.celle.append(r->text(c));
        riga.conto = contoriga(r);
        tutte.push_back(std::move(riga));
    }
    return tutte;
}
