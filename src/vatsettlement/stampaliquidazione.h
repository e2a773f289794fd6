// The printouts of the periodic and the annual VAT settlement: plain text lines in columns for
// the fixed-pitch print font, built from a computed settlement, then laid out on the page
// surface of the preview window.
#pragma once

#include "vatsettlement/liquidazione.h"

#include <QString>
#include <QStringList>

class Superficie;

struct OpzioniStampaLiquidazione {
    bool intestazione = true; // the company's name, address, city and VAT number
    bool descrizioni = false; // the codes' descriptions in the rate rows, longer rules
    bool anteprima = false;
    QString nota1, nota2; // periodic settlement only
    QString nomestampa;   // the print job's name: the window's title
};

// Pieces of the layout, shared by both printouts.
QString aliquotastampata(double aliquota); // 22 -> "22", 4.5 -> "4.5", 0.5 -> ".5"
QString campoimporto(Importo importo, int larghezza, bool zerovuoto);

// The lines of the periodic printout, heading to notes.
QStringList righeliquidazione(const Liquidazione& l, const SceltaLiquidazione& scelta,
                              const OpzioniStampaLiquidazione& opzioni);
// The 59 lines of the annual printout (fewer when its optional lines are absent).
QStringList righeliquidazioneannuale(const Liquidazione& l, const SceltaLiquidazione& scelta,
                                     const OpzioniStampaLiquidazione& opzioni);

// Page set-up from the print settings, one line each, the end of the document (which goes to
// the printer unless anteprima): false when it went nowhere.
bool componiliquidazione(Superficie& superficie, const QString& titolo, const QStringList& righe,
                         bool anteprima);

// A whole run from a window: compute, compose on the preview window's surface, then the final
// write of a periodic settlement when chosen and the document is for the preview or went out,
// then the preview shown.
// Answers the settlement computed.
Liquidazione eseguiliquidazione(const SceltaLiquidazione& scelta,
                                const OpzioniStampaLiquidazione& opzioni);
