// The names of the chart's entries (clients, suppliers, accounts) that a report prints over and
// over: each is read once a run, its name alone. Given a walk's esito, a read that fails is
// kept there (the chart, at posizione), and the report made of it is none.
#pragma once

#include "common/archivi.h"
#include "common/errori.h"
#include "common/letturacampi.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

class NomiConti {
public:
    NomiConti() = default;
    NomiConti(EsitoLettura& esito, int16_t posizione) : esito_(&esito), posizione_(posizione) {}

    // The name of the entry under codice in "pc" (hpc), "" for none or no code.
    QString nome(const QString& codice) {
        if (codice.isEmpty()) return {};
        const auto trovato = nomi_.constFind(codice);
        if (trovato != nomi_.constEnd()) return *trovato;
        // The engine's value as it comes: no record of the chart made for one field.
        const int16_t stato =
            leggivalori(hpc, 0, vmx::ModeEqual, codice.toStdString(), solonome_, campi_);
        if (esito_) esito_->letto(stato, 1, posizione_);
        const QString nome = stato == 0 ? QString::fromStdString(testocampo(campi_, 0)) : QString();
        nomi_.insert(codice, nome);
        return nome;
    }

private:
    QHash<QString, QString> nomi_;
    const std::vector<int16_t> solonome_{1};
    vmx::Record campi_;
    EsitoLettura* esito_ = nullptr;
    int16_t posizione_ = 0;
};
