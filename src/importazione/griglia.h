// The import grid: the rows of the chosen table as read, shown through a model over them, so
// that a large sheet is not copied into one item per cell. Row numbers count data rows from 0;
// the header shows "(n) " before each field name.
#pragma once

#include "importazione/sorgente.h"

#include <QTableView>

class ModelloGriglia;

class GrigliaImportazione : public QTableView {
    Q_OBJECT
public:
    explicit GrigliaImportazione(QWidget* parent = nullptr);

    void mostra(TabellaSorgente tabella);
    // Empty: no column, righevuote blank rows.
    void svuota(int righevuote);

    int rowCount() const;
    int columnCount() const;
    QString testo(int riga, int colonna) const;
    QString intestazione(int colonna) const;

private:
    ModelloGriglia* modello_;
};
