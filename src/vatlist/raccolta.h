// The collection of the invoices and credit notes of the working year from the VAT registers,
// one list row per registration, into the four lists of pages 3 to 6.
#pragma once

#include "vatlist/datielenco.h"

#include <QString>
#include <QStringList>
#include <vector>

// True when an exclusion code is also an "IVA non esposta" or reverse-charge code: the
// collection then loads nothing.
bool codiciincoerenti(const CodiciIva& codici);

struct EsitoRaccolta {
    std::vector<RigaOperazione> righe;
    bool ivanonesposta = false;      // a row marked "IVA non esposta" has VAT
    bool reverseautofattura = false; // a row marked both reverse charge and self-invoice
    // Documents left out because their account is not in the chart: document numbers on the
    // sales side, protocols on the purchase side, as whole numbers.
    QStringList senzaconto;
    bool fallita = false; // an open or a read failed, told: nothing collected
};

// Walks the register of the list (sales "iv" for the issued lists, purchases "ia" for the
// received ones) in number order, sums the rows of each registration of the working year
// whose code is not excluded, and makes a row for each document of the list's sign whose
// counterpart qualifies. Opens and closes the register; "pc" must be open. Only the four
// lists of pages 3 to 6 are collected; any other gives nothing. An open or a read that fails
// is told once and collects nothing.
EsitoRaccolta raccoglidocumenti(Lista lista, const CodiciIva& codici);

// The messages of the collection.
QString domandasostituzione();
QString messaggiocodiciincoerenti();
QString avvisoivanonesposta();
QString avvisoreverseautofattura();
QString titoloavvisi();
QString messaggiosenzaconto(const QStringList& numeri);
