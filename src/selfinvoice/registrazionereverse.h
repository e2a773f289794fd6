// The save of a reverse-charge or intra-EU purchase: the purchase into the purchase VAT register
// with its typed rows, protocol and supplier's due dates, and its self-invoice into the sales
// VAT register, both halves in one transaction of the company-year database under the "iv"
// lock, or nothing.
#pragma once

#include "purchasereg/autofattura.h"
#include "purchasereg/registrazione.h"

#include <QString>

constexpr int righereverse = 5;

struct AcquistoReverse {
    FatturaAcquisto acquisto; // rows 0 to 4, never paid at once
    QString numero;           // Text2x: the self-invoice's sales number
    QString cliente;          // Text5x
    QString codiceiva;        // codiva(5)
};

struct RisultatoReverse {
    EsitoAcquisto esito = EsitoAcquisto::Rifiutata;
    // The box of a refusal: a purchase box, else a self-invoice box.
    CampoAcquisto campo = CampoAcquisto::Nessuno;
    CampoAutofattura campoautofattura = CampoAutofattura::Nessuno;
    int riga = 0;
    QString registrazione; // the purchase's, eight digits
    QString autofattura;   // the self-invoice's
    QString datadocumento; // the document date used (an empty one takes the registration's)
};

// The self-invoice of the purchase: its taxable and VAT are the sums of the purchase rows.
Autofattura autofatturadi(const AcquistoReverse& reverse);

// Checks the purchase and its self-invoice and registers both. Every refusal beeps and shows
// its message (style 48) before it answers.
RisultatoReverse registrareverse(const AcquistoReverse& reverse);
