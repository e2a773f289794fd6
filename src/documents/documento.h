// An issued document as plain data: what the document windows' boxes hold, the texts its
// number takes, and the record of "xx" it is stored as.
#pragma once

#include "common/rec_documenti.h"
#include "salesreg/registrazione.h"

#include <QString>
#include <array>

// The four kinds, as the options of the document windows name them.
enum class TipoDocumento {
    Fattura = 1,     // "Fattura/parcella"
    NotaCredito = 2, // "Nota di credito"
    Proforma = 3,    // "Fattura/nota proforma"
    Ddt = 4,         // "D.D.T.": no number kept
};

constexpr int lineedocumento = 50;

// One description line: the texts of Des(n) and Importo(n), and the kind chosen in
// ComboX(n): 0 "Compenso", 1 "Spesa", -1 none.
struct LineaTesto {
    QString descrizione;
    QString importo;
    int genere = 0;
};

struct DatiDocumento {
    TipoDocumento tipo = TipoDocumento::Fattura;
    QString numero;                               // text1, digits
    QString data;                                 // text2, dd/mm/yyyy
    QString cliente;                              // text3, the client's name
    bool splitpayment = false;                    // Check9
    bool sezionale = false;                       // Check15
    std::array<LineaTesto, lineedocumento> linee; // lines 1 to 50
    std::array<RigaVendita, righeimporti> righe;
    QString totale;    // text6
    QString totaleiva; // xxTotIva
    // The collection (the issue window only).
    bool incasso = false; // Check99
    bool contanti = true; // Option5; false: Option6 "Conto corrente"
    QString testobanca;   // combo4's text
    QString banca;        // the code of the bank account chosen, "" when none
    QString modulo;       // Combo66
};

// A line's box as the windows name it, and a save's refusal with them: the column and the line
// ("Descrizione riga 3").
QString nomecasellalinea(const QString& colonna, int n);

// Kinds 1 and 2 go into the sales VAT register.
bool registrabile(TipoDocumento tipo);

// The number as the document and its register rows keep it: five digits, or for kinds 1 and
// 2 of the separate series "2" and four digits; "" for a delivery note.
QString numerodocumento(const DatiDocumento& documento);

// The kind the print takes: "fv", "nc", "fp", and "bv" for a delivery note.
QString tipostampa(TipoDocumento tipo);

// The counter of "pr" holding the last number of the series: "fv1", "fv2" (separate series),
// "fp"; "" for a delivery note.
QString contatoreserie(TipoDocumento tipo, bool sezionale);

// The key of "nx" remembering the kind's print layout: "mod1", "mod2", "mod3"; "" for a
// delivery note.
QString chiavemodulodocumento(TipoDocumento tipo);

// The sales registration of kinds 1 and 2: its dates are the document's.
FatturaVendita fatturadadocumento(const DatiDocumento& documento);

// The record "xx" holds: cliente and pagamento are the client's code and payment term; the
// registration number and the collection key are the caller's.
RecXx recorddocumento(const DatiDocumento& documento, const QString& cliente,
                      const QString& pagamento);
