// One of the seven lists of the communication window: its columns, and its rows as the plain
// rows of datielenco.h. The row's own text keeps every "&" doubled, as the lists hold names,
// and is shown with one.
#pragma once

#include "vatlist/datielenco.h"

#include <QTreeWidget>
#include <vector>

class ListaOperazioni : public QTreeWidget {
    Q_OBJECT
public:
    ListaOperazioni(Lista lista, QWidget* genitore);

    Lista lista() const { return lista_; }
    // The columns of the list, its rows untouched; redrawn once.
    void impostacolonne();
    // All rows replaced, redrawn once after the batch.
    void sostituisci(const std::vector<RigaOperazione>& righe);
    void aggiungi(const RigaOperazione& riga);
    std::vector<RigaOperazione> righe() const;
    // The row's own text as held (names with "&&") and its account code.
    static QString testoriga(const QTreeWidgetItem* riga);
    static QString contoriga(const QTreeWidgetItem* riga);

private:
    QTreeWidgetItem* nuovariga(const RigaOperazione& riga) const;

    Lista lista_;
};
