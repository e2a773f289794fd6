// The plan grid of the asset windows: a table view over the plan rows with the columns'
// captions, widths, formats and locks, the key filter of the typed cells, the posted rows
// drawn in their own style and locked but for the note, and a signal after each committed
// edit.
#pragma once

#include "assets/piano.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <initializer_list>
#include <vector>

class ModelloPiano : public QAbstractTableModel {
    Q_OBJECT
public:
    ModelloPiano(std::vector<int> modificabili, QObject* parent);

    int rowCount(const QModelIndex& = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return ColonnePiano; }
    QVariant data(const QModelIndex& indice, int ruolo) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valore, int ruolo) override;

    const TabellaPiano& piano() const { return piano_; }
    // The table given to the grid again; flags are the rows' posted flags.
    void impostapiano(const TabellaPiano& piano, const FlagPiano& contabilizzati = {});
    const FlagPiano& contabilizzati() const { return contabilizzati_; }
    // The asset's plan rows with their posted flags.
    void impostabene(const RecBa& bene);
    // The table emptied to one blank row.
    void svuota();
    bool modificabile(int colonna) const;
    // A posted row takes no edit but in its note.
    bool bloccata(const QModelIndex& indice) const;

signals:
    void modificata(int colonna, int riga);

private:
    TabellaPiano piano_;
    FlagPiano contabilizzati_{};
    std::vector<int> modificabili_;
};

class GrigliaPiano : public QTableView {
    Q_OBJECT
public:
    // modificabili: the columns the user types into; percentuali: those whose value stays
    // below 100.
    GrigliaPiano(QWidget* parent, std::vector<int> modificabili, std::vector<int> percentuali);

    ModelloPiano* modello() const { return modello_; }
    // The table given again, keeping the first visible row and the current cell when they
    // still exist.
    void ripristina(const TabellaPiano& piano);

    // The left pane of the columns that do not scroll sideways (0 and 1).
    QTableView* colonnefisse() const { return fisse_; }
    static constexpr int ColonneFisse = 2;

    void scrollTo(const QModelIndex& indice, ScrollHint suggerimento = EnsureVisible) override;

protected:
    bool edit(const QModelIndex& indice, EditTrigger trigger, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void preparacolonnefisse();
    void posizionacolonnefisse();
    int larghezzafisse() const;

    ModelloPiano* modello_;
    QTableView* fisse_ = nullptr;
};
