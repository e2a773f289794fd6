// The accounts remembered per client and per company ("nx"): after an invoice or fee note is
// saved its rows' accounts, VAT codes and percentages are stored, and put back into the rows
// of the next document. The document window reads and writes the same records.
#pragma once

#include "common/importi.h"

#include <QString>
#include <array>
#include <optional>
#include <utility>

struct RigaVendita;

// What one row gets back: the account's name, the VAT code and (rows 2 to 4) the percentage.
struct ContoRicordato {
    QString conto;
    QString codiceiva;
    QString percentuale;
    bool operator==(const ContoRicordato&) const = default;
};
using ContiRicordati = std::array<std::optional<ContoRicordato>, righeimporti>;

// The row kinds: "FV", "FV1" ... "FV4".
QString generericordo(int riga);
// The company's default ("00") or a client's code.
inline const QString codiceazienda00 = QStringLiteral("00");

// The rows remembered under that code; a row without a record, or whose account is no longer
// in the chart, is empty. Reads are not reported.
ContiRicordati proponiconti(const QString& codice);

// Stores the rows for the client of that name, then as the company's default. Row 0 always;
// rows 1 to 4 when their account box is filled, and the withholding row (which has no account
// box) when its percentage is. Failed writes are not told: the registration stands.
// A record of the same archive written in the same commit (the document window's layout of
// its kind); nothing when its key is empty.
struct RicordoAggiunto {
    QString chiave;
    QString valore;
};
void ricordaconticliente(const QString& cliente, const std::array<RigaVendita, righeimporti>& righe,
                         const RicordoAggiunto& aggiunto = {});

// The same in two steps, for a save: the client's code and the rows' account codes read from
// the year's chart under the caller's lock (inside the save's transaction, which holds it
// already), then, after the commit, the records written. Nothing is written when the client
// was not found.
struct RigaRicordata {
    bool ricordata = false;
    QString conto; // the account's code; "" for the withholding row, which has no account
};
struct ContiDaRicordare {
    bool cliente = false; // the client was found
    QString codice;       // its code
    std::array<RigaRicordata, righeimporti> righe;
};
// The chart's codes a save has read already in the same transaction, by the names it looked up
// (an empty name was not read): the lookups are not made again.
struct CodiciLetti {
    QString cliente, codicecliente, terminecliente;              // its name, code and payment term
    std::array<std::pair<QString, QString>, righeimporti> conti; // each row's account, its code
};
ContiDaRicordare leggiconticliente(const QString& cliente,
                                   const std::array<RigaVendita, righeimporti>& righe,
                                   const CodiciLetti* letti = nullptr);
// After the save's commit: an archive error it reports (the open or creation of "nx") ends by
// saying that the registration was made and the accounts were not remembered.
void scriviconticliente(const ContiDaRicordare& conti,
                        const std::array<RigaVendita, righeimporti>& righe,
                        const RicordoAggiunto& aggiunto = {});
