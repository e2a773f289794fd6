// The cost and revenue summary by mastro and the forecast budget comparison: the rows of "ia",
// "iv" and "ic" summed per chart-of-accounts entry, revenues ("r") first, then costs ("c").
#pragma once

#include "common/money.h"

#include <QString>
#include <QStringList>
#include <vector>

class EsitoLettura;

struct VoceRiepilogo {
    QString codice;
    QString nome;
    QString classe; // "r", "c"; any other keeps the entry off the printout
    Importo importo;
    Importo previsione;
};

// Each read below keeps an open's or a read's failure in esito and reads nothing after one: a
// summary whose esito failed is none, its failure to be told (EsitoLettura::riporta).

// The entries of one kind ("m" mastri, "cc" accounts) in the order of the kind index.
std::vector<VoceRiepilogo> vocipiano(const QString& tipo, EsitoLettura& esito);

// Sums into the entries the rows registered from dal to al (yyyymmdd, both included; dal may be
// empty): each row to the entry of its account, or with permastro to the entry of its
// account's mastro. A row whose account is not in the chart adds to nothing.
void sommaregistri(std::vector<VoceRiepilogo>& voci, const QString& dal, const QString& al,
                   bool permastro, EsitoLettura& esito);

// Each entry's budget of the month (1..12) from "bp", created empty when missing.
void leggiprevisioni(std::vector<VoceRiepilogo>& voci, int mese, EsitoLettura& esito);

struct TestataRiepilogo {
    QString datastampa;
    QString dal;
    QString al;
};

// "RIEPILOGO RICAVI E COSTI" by mastro.
std::vector<QStringList> paginecostiricavi(const std::vector<VoceRiepilogo>& voci,
                                           const TestataRiepilogo& testata, int righeperpagina);
// "BILANCIO PREVISIONALE": registered, budget and their difference.
std::vector<QStringList> paginebilancio(const std::vector<VoceRiepilogo>& voci, int righeperpagina);
