// What the register windows list: a party's open due dates in fixed columns, the bank
// accounts, and the document numbers as the lists show them.
#pragma once

#include "common/errori.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct ScadenzaAperta {
    QString riga;
    double importo = 0.0;
};

// The party's open due dates of "sd" (cliente) or "sf", in due-date order. A line: number in
// 16, date, amount in 14, due date, blanks (spazi), registration number or 8 blanks, a blank,
// the due date's key. A client's number made of digits loses its leading zeros.
std::vector<ScadenzaAperta> scadenzeaperte(bool cliente, const QString& codice, int spazi);

// A due date read by its key (reported at 5, archive, 1801); nullopt when it is missing.
struct ScadenzaLetta {
    QString numero;
    QString datafattura; // yyyymmdd
    double importo = 0.0;
};
std::optional<ScadenzaLetta> leggiscadenza(bool cliente, const QString& chiave);

// The two places read back from a line: the due date's key (last 8) and the registration
// number (the 8 before the last 9, blank when there is none).
QString chiaverigascadenza(const QString& riga);
QString registrazionerigascadenza(const QString& riga);

// The bank accounts of "cc" in description order, the cash account "99999" left out.
struct ContiCorrenti {
    QStringList descrizioni;
    QStringList codici;
};
ContiCorrenti caricaconticorrenti();

// A number text shown with the pattern "######": digits alone lose their leading zeros (0
// gives ""), any other text stays as stored.
QString numeroformato(const QString& numero);
// The number at the start of a text (blanks skipped), without leading zeros; 0 when there is
// none.
long long numeroiniziale(const QString& numero);

// The chart's account of that code (name and kind), or nullopt-like empty name.
struct VocePiano {
    QString codice;
    QString nome;
    QString tipo;
};
// By name (index 1); the code is empty when no account of that name exists.
VocePiano vocepernome(const QString& nome);
// By code (primary key); an empty name when it is missing or the read fails, which esito tells
// apart (untouched for an empty code), unreported.
QString nomepercodice(const QString& codice, EsitoRicerca* esito = nullptr);
