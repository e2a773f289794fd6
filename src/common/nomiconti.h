// The names of the chart's entries (clients, suppliers, accounts) that a report prints over and
// over: each is read once a run, its name alone.
#pragma once

#include "common/archivi.h"
#include "common/letturacampi.h"
#include "common/rec_conti.h"

#include <QHash>
#include <QString>

class NomiConti {
public:
    // The name of the entry under codice in "pc" (hpc), "" for none or no code.
    QString nome(const QString& codice) {
        if (codice.isEmpty()) return {};
        const auto trovato = nomi_.constFind(codice);
        if (trovato != nomi_.constEnd()) return *trovato;
        RecPc conto;
        const QString nome = leggicampi(hpc, 0, vmx::ModeEqual, codice, {1}, conto) == 0
                                 ? conto.descrizione
                                 : QString();
        nomi_.insert(codice, nome);
        return nome;
    }

private:
    QHash<QString, QString> nomi_;
};
