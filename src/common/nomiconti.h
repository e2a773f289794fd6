// The names of the chart's entries (clients, suppliers, accounts) that a report prints over and
// over: each is read once a run, its name alone. Given a walk's esito, a read that fails is
// kept there (the chart, at posizione), and the report made of it is none.
#pragma once

#include "common/archivi.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/rec_conti.h"

#include <QHash>
#include <QString>

class NomiConti {
public:
    NomiConti() = default;
    NomiConti(EsitoLettura& esito, int16_t posizione) : esito_(&esito), posizione_(posizione) {}

    // The name of the entry under codice in "pc" (hpc), "" for none or no code.
    QString nome(const QString& codice) {
        if (codice.isEmpty()) return {};
        const auto trovato = nomi_.constFind(codice);
        if (trovato != nomi_.constEnd()) return *trovato;
        RecPc conto;
        const int16_t stato = leggicampi(hpc, 0, vmx::ModeEqual, codice, {1}, conto);
        if (esito_) esito_->letto(stato, 1, posizione_);
        const QString nome = stato == 0 ? conto.descrizione : QString();
        nomi_.insert(codice, nome);
        return nome;
    }

private:
    QHash<QString, QString> nomi_;
    EsitoLettura* esito_ = nullptr;
    int16_t posizione_ = 0;
};
