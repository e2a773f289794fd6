/*
 * Shows a table in a view whose model owns the rows and answers for each cell on request. Showing
 * and emptying both replace the whole content through imposta. The grid's own reading calls go to
 * the same model, so they give the texts on display.
 */
#include "importazione/griglia.h"

#include <QAbstractTableModel>
#include <QHeaderView>

class ModelloGriglia : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The change stands between the two reset calls, or the view would keep counts and indexes of
    // the former table.
    void imposta(TabellaSorgente tabella, int righevuote) {
        beginResetModel();
        tabella_ = std::move(tabella);
        righevuote_ = righevuote;
        endResetModel();
    }
    int rowCount(const QModelIndex& genitore = {}) const override {
        // A valid parent is a cell, and cells have no children in a flat table.
        if (genitore.isValid()) return 0;
        // With no rows read and righevuote 20 there are 20 rows; with 300 read and 0 there are
        // 300.
        return std::max(static_cast<int>(tabella_.righe.size()), righevuote_);
    }
    int columnCount(const QModelIndex& genitore = {}) const override {
        return genitore.isValid() ? 0 : static_cast<int>(tabella_.intestazioni.size());
    }
    QString testo(int r, int c) const {
        // Blank rows lie past the end of the list and read as empty text.
        if (r < 0 || r >= tabella_.righe.size()) return {};
        return tabella_.righe[r].value(c);
    }
    QString intestazione(int c) const {
        // Column 0 named Nome gives "(1) Nome".
        return QStringLiteral("(%1) ").arg(c + 1) + tabella_.intestazioni.value(c);
    }
    QVariant data(const QModelIndex& indice, int ruolo) const override {
        if (ruolo != Qt::DisplayRole) return {};
        return testo(indice.row(), indice.column());
    }
    QVariant headerData(int sezione, Qt::Orientation verso, int ruolo) const override {
        if (ruolo != Qt::DisplayRole) return {};
        if (verso == Qt::Horizontal) return intestazione(sezione);
        return sezione + 1;
    }

private:
    TabellaSorgente tabella_;
    int righevuote_ = 0;
};

GrigliaImportazione::GrigliaImportazione(QWidget* parent)
    : QTableView(parent), modello_(new ModelloGriglia(this)) {
    setModel(modello_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setDefaultSectionSize(167); // 2500 twips
}

void GrigliaImportazione::mostra(TabellaSorgente tabella) {
    modello_->imposta(std::move(tabella), 0);
}

void GrigliaImportazione::svuota(int righevuote) {
    modello_->imposta({}, righevuote);
}

int GrigliaImportazione::rowCount() const {
    return modello_->rowCount();
}
int GrigliaImportazione::columnCount() const {
    return modello_->columnCount();
}
QString GrigliaImportazione::testo(int riga, int colonna) const {
    return modello_->testo(riga, colonna);
}
QString GrigliaImportazione::intestazione(int colonna) const {
    return modello_->intestazione(colonna);
}
