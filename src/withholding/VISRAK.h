// "Visualizzazione registrazioni ritenute d'acconto": the registrations of a period, of every
// causal code or of one, with the total of their withholdings.
#pragma once

#include "withholding/ritenute.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The grid's rows: a year of registrations is shown without a cell object each, every cell
// written when it is drawn.
class RigheRitenute : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void imposta(std::vector<RitenutaRegistrata> righe);
    int rowCount(const QModelIndex& genitore = {}) const override;
    int columnCount(const QModelIndex& genitore = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation verso,
                        int ruolo = Qt::DisplayRole) const override;

private:
    std::vector<RitenutaRegistrata> righe_;
};

class VISRAK : public QWidget {
    Q_OBJECT
public:
    explicit VISRAK(QWidget* parent = nullptr);

    QLineEdit* text1;
    QLineEdit* Text2;
    QComboBox* Combo801;
    QPushButton* Command2;
    QTableView* Grid1;
    RigheRitenute* righe;
    QLabel* Label3;

    void caricadati(); // "Carica dati"
};
