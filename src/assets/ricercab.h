// The asset lookup: the descriptions of "ba" from the text in chiavericerca on, the chosen
// one answered in risultatoricerca ("" after Esc).
#pragma once

#include "common/listaricerca.h"

#include <QString>
#include <QStringList>

// The exact description first when there is one, then the 101 reads after it, every "&"
// doubled.
QStringList righericercab(const QString& chiave);

class ricercab : public ListaRicerca {
    Q_OBJECT
public:
    explicit ricercab(QWidget* parent = nullptr);
};

// Shows the lookup modally and unloads it; false when it had nothing to list.
bool mostraricercab(QWidget* parent);
