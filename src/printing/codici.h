// Placeholder codes of the print layouts: five characters, "[" three digits "]", each standing
// for one value of the document being printed. The designer lists the codes it offers; the
// document printing turns each code into its text for the page and body row being drawn.
#pragma once

#include "common/money.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

struct RecXx;

// A row of the code table: its number, whether the designer offers it, the designer's
// description and the parenthesised maximum length ("(40)").
struct CodiceModulo {
    int numero = 0;
    bool offerto = false;
    const char* descrizione = "";
    const char* lunghezza = "";
};

// Every code the printer resolves, in ascending order.
const std::vector<CodiceModulo>& tabellacodici();

// The designer's list of codes: one item of 60 characters per offered code (description,
// maximum length, code last) and the maximum length by code number.
struct ElencoCodici {
    QStringList voci;
    std::array<int16_t, 301> lunghezzecodici{};
};

// Appends one item and records its maximum length at the code's number.
void aggiungicodice(ElencoCodici& elenco, const QString& codice, const QString& descrizione,
                    const QString& lunghezza);
// The offered codes in ascending order.
void caricacodici(ElencoCodici& elenco);

// What the codes show of the document being printed, prepared before the layout is drawn;
// the page and the body row advance while it is drawn. VAT summary rows are 1 to 5.
struct ContestoCodici {
    QString tipodocumento;
    QString chiavedocumento;
    QString numerodocumento;
    QString datadocumento; // "dd/mm/yyyy"
    int paginacorrente = 1;
    int rigacorrente = 0; // also the index of the document line the body row shows
    std::array<QString, 6> codiciiva;
    std::array<double, 6> aliquoteiva{};
    std::array<double, 6> imponibiliiva{};
    std::array<double, 6> importiiva{};
    std::array<QString, 6> descrizioniiva;
    double totaleimponibile = 0.0;
    double totaleiva = 0.0;
};

// The VAT of a document's rows 0 to 3, as its VAT total box held it.
Importo ivadocumento(const RecXx& documento);
// What the document asks its client to pay, its net to pay ("[100]"): importodapagare of its
// total and VAT, by its split-payment mark.
Importo nettoapagare(const RecXx& documento);
// What a split-payment document carries beside its net to pay.
inline const QString diciturascissione =
    QStringLiteral("Scissione dei pagamenti – art. 17-ter D.P.R. 633/1972");
constexpr int codicenettoapagare = 100;
inline const QString camponettoapagare =
    QStringLiteral("[%1]").arg(codicenettoapagare, 3, 10, QLatin1Char('0'));

// The text of a code ("[001]") for the document in the context, the company in letturadataz,
// the client in letturapc and the document record in letturaxx. Anything that is not a code
// of the table gives the empty text.
QString risolvicodice(const QString& codicecampo, const ContestoCodici& contesto);

// The kind of a document ("fv", "nc", "fp", "bv") as the issue window names it; empty for
// another.
QString nometipodocumento(const QString& tipo);

// The formats of the codes, with the Italian separators whatever the system's.
QString formatoimporto(double importo);      // "###,##0.00": "1.234,56", "0,00"
QString formatopercentuale(double valore);   // "#0.00": "1234,50"
QString formatointero(double importo);       // "###,###,###": "1.235"
QString formatonumero(const QString& testo); // "#####": "00012" gives "12", 0 gives ""
QString testonumero(double valore);          // " 22", " 4.5", "-1.5"
