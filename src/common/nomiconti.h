// The names of the chart's entries (clients, suppliers, accounts) that a report prints over and
// over: each is read once a run, its name alone.
#pragma once

#include "common/archivi.h"
#include "common/letturacampi.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

class NomiConti {
public:
    // The name of the entry under codice in "pc" (hpc), "" for none or no code.
    QString nome(const QString& codice) {
        if (codice.isEmpty()) return {};
        const auto trovato = nomi_.constFind(codice);
        if (trovato != nomi_.constEnd()) return *trovato;
        // The engine's value as it comes: no record of the chart made for one field.
        const QString nome =
            leggivalori(hpc, 0, vmx::ModeEqual, codice.toStdString(), solonome_, campi_) == 0
                ? QString::fromStdString(testocampo(campi_, 0))
                : QString();
        nomi_.insert(codice, nome);
        return nome;
    }

private:
    QHash<QString, QString> nomi_;
    const std::vector<int16_t> solonome_{1};
    vmx::Record campi_;
};
