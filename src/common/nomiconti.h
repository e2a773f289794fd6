// The names of the chart's entries (clients, suppliers, accounts) that a report prints over and
// over: each is read once a run, its name alone. Given a walk's esito, a read that fails is
// kept there (the chart, at posizione), and the report made of it is none.
#pragma once

#include "common/archivi.h"
#include "common/errori.h"
#include "common/letturacampi.h"

#include <QString>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class NomiConti {
public:
    NomiConti() = default;
    NomiConti(EsitoLettura& esito, int16_t posizione) : esito_(&esito), posizione_(posizione) {}

    // The name of the entry under codice in "pc" (hpc), "" for none or no code.
    QString nome(const QString& codice) {
        return codice.isEmpty() ? QString() : nome(codice.toStdString());
    }
    // The same of a code as the engine gives it (UTF-8), as a walk reads it.
    QString nome(const std::string& codice) {
        if (codice.empty()) return {};
        const auto trovato = nomi_.find(codice);
        if (trovato != nomi_.end()) return trovato->second;
        // The engine's value as it comes: no record of the chart made for one field.
        const int16_t stato = leggivalori(hpc, 0, vmx::ModeEqual, codice, solonome_, campi_);
        if (esito_) esito_->letto(stato, 1, posizione_);
        const QString nome = stato == 0 ? QString::fromStdString(testocampo(campi_, 0)) : QString();
        nomi_.emplace(codice, nome);
        return nome;
    }

private:
    std::unordered_map<std::string, QString> nomi_;
    const std::vector<int16_t> solonome_{1};
    vmx::Record campi_;
    EsitoLettura* esito_ = nullptr;
    int16_t posizione_ = 0;
};
