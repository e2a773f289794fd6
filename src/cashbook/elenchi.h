// The lists of the register: the collections or payments of a period (the view and the
// cancellation window show the same columns) and the withholding taxes suffered per client.
#pragma once

#include "common/money.h"
#include "common/rec_cassa.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct VocePp {
    QString chiave;
    RecPp voce;
};

// The entries of one side ("c" collections, "f" payments) registered from dal to al
// (yyyymmdd, compared as texts), in registration-date order; nullopt when the register could
// not be read, the error reported.
std::optional<std::vector<VocePp>> vociperiodo(const QString& dal, const QString& al, bool incassi);

QStringList intestazionielenco(bool incassi);
std::vector<int> larghezzeelenco(bool incassi);
// A row's cells: the party's name, or an other entry's description. Qt's lists show an "&" as
// it is, so names are not doubled for them. nullopt when the party's name cannot be read (the
// error reported): a blank would read as a party without a name.
std::optional<QStringList> celleelenco(const RecPp& voce, bool incassi);
// The sum of the paid amounts, as "Totale:" shows it.
Importo totaleelenco(const std::vector<VocePp>& voci);

// Which columns the export writes as numbers.
bool colonnanumericaelenco(bool incassi, int colonna); // columns from 1

struct RitenutaCliente {
    QString codice;
    QString nome;
    Importo totale;
};
struct RitenuteSubite {
    std::vector<RitenutaCliente> righe; // clients with a total other than 0, by name
    Importo totale;                     // of every client, from 0 at every computation
    bool fallita = false;               // a read failed, told: no row, no total
};
RitenuteSubite ritenutesubite();
