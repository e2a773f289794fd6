/*
 * Turns the three-digit codes of a print layout into the text of the document being printed, and
 * builds the list of codes offered to the designer. The static table feeds that list: caricacodici
 * walks it, and aggiungicodice formats an item and records its maximum length. Printing goes
 * through risolvicodice, which reads the number out of the code and takes the value from the
 * context or from the shared records letturaxx, letturapc and letturadataz. Those records and the
 * context must therefore hold the right document, client and company before the call.
 */
#include "printing/codici.h"

#include "common/archivi.h"
#include "common/importi.h"
#include "common/money.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"

#include <QRegularExpression>

// The table is built on the first call and then shared. Rows with offerto false have no texts:
// caricacodici skips them, while risolvicodice still answers their numbers. The switch there does
// not consult this table, so a new code needs both a row here and a case there.
const std::vector<CodiceModulo>& tabellacodici() {
    static const std::vector<CodiceModulo> tabella = {
        {1, true, "Ragione sociale (propria azienda)", "(40)"},
        {2, true, "Indirizzo (propria azienda)", "(40)"},
        {3, true, "Città (propria azienda)", "(40)"},
        {4, true, "Partita iva (propria azienda)", "(16)"},
        {6, true, "Numero documento", "(05)"},
        {7, true, "Data documento", "(10)"},
        {8, true, "Numero documento/anno", "(10)"},
        {9, true, "Tipo documento", "(21)"},
        {10, true, "Pagina", "(03)"},
        {11, true, "Ragione sociale 1°rigo", "(30)"},
        {12, true, "Ragione sociale 2°rigo", "(30)"},
        {13, true, "Indirizzo", "(30)"},
        {14, true, "C.A.P.", "(05)"},
        {15, true, "Città", "(25)"},
        {16, true, "Provincia", "(02)"},
        {17, true, "Partita iva", "(11)"},
        {19, true, "Codice fiscale", "(16)"},
        {26, true, "Condizioni di pagamento", "(30)"},
        {34, true, "Telefono", "(30)"},
        {35, true, "Fax", "(30)"},
        {36, true, "Email", "(40)"},
        {50, true, "Descrizione (rigo movimento)", "(65)"},
        {51, true, "Importo (rigo movimento)", "(12)"},
        {60, true, "Totale importo compenso", "(14)"},
        {61, true, "Totale importo spese", "(14)"},
        {62, true, "Importo cassa previdenziale 1", "(14)"},
        {63, true, "Importo cassa previdenziale 2", "(14)"},
        {65, true, "Aliquota cassa previdenziale 1", "(05)"},
        {66, true, "Aliquota cassa previdenziale 2", "(05)"},
        {67, true, "Imponibile ritenuta acconto", "(14)"},
        {68, true, "Importo ritenuta acconto", "(14)"},
        {69, true, "Aliquota ritenuta acconto", "(05)"},
        {70, true, "Dicitura cassa previdenziale 1", "(23)"},
        {71, true, "Dicitura cassa previdenziale 2", "(23)"},
        {72, true, "Dicitura aliquota ritenuta acconto", "(20)"},
        {73, true, "Dicitura ritenuta acconto", "(18)"},
        {96, true, "Totale imponibile formato nnn.nnn.nnn,00", "(14)"},
        {98, true, "Totale iva formato nnn.nnn.nnn,00", "(14)"},
        {100, true, "Totale fattura formato nnn.nnn.nnn,00", "(14)"},
        {101, true, "Totale fattura più Importo rit. acconto", "(14)"},
        {102, true, "Voce iva 1° (compensi)", "(21)"},
        {103, true, "Voce iva 2° (rimborso spese)", "(21)"},
        {104, true, "Voce iva 3° (cassa previdenziale)", "(21)"},
        {105, true, "Voce iva 4° (cassa previdenziale 2)", "(21)"},
        {106, true, "Codice iva 1°", "(02)"},
        {107, true, "Codice iva 2°", "(02)"},
        {108, true, "Codice iva 3°", "(02)"},
        {109, true, "Codice iva 4°", "(02)"},
        {110, false, "", ""},
        {111, true, "Aliquota iva 1°", "(05)"},
        {112, true, "Aliquota iva 2°", "(05)"},
        {113, true, "Aliquota iva 3°", "(05)"},
        {114, true, "Aliquota iva 4°", "(05)"},
        {115, false, "", ""},
        {116, true, "Descrizione iva 1°", "(15)"},
        {117, true, "Descrizione iva 2°", "(15)"},
        {118, true, "Descrizione iva 3°", "(15)"},
        {119, true, "Descrizione iva 4°", "(15)"},
        {120, false, "", ""},
        {121, false, "", ""},
        {122, false, "", ""},
        {123, true, "Imponibile iva 1° formato nnn.nnn.nnn,00", "(14)"},
        {126, true, "Imponibile iva 2° formato nnn.nnn.nnn,00", "(14)"},
        {129, true, "Imponibile iva 3° formato nnn.nnn.nnn,00", "(14)"},
        {132, true, "Imponibile iva 4° formato nnn.nnn.nnn,00", "(14)"},
        {138, true, "Importo iva 1° formato nnn.nnn.nnn,00", "(14)"},
        {141, true, "Importo iva 2° formato nnn.nnn.nnn,00", "(14)"},
        {144, true, "Importo iva 3° formato nnn.nnn.nnn,00", "(14)"},
        {147, true, "Importo iva 4° formato nnn.nnn.nnn,00", "(14)"},
    };
    return tabella;
}

// An item that has no usable number still enters the list; only its length goes unrecorded.
void aggiungicodice(ElencoCodici& elenco, const QString& codice, const QString& descrizione,
                    const QString& lunghezza) {
    // The padding makes up for the width of the length, so that items stay aligned at 60
    // characters: 48 + 4 + 3 + 5 with "(40)", 48 + 5 + 2 + 5 with a three-digit length.
    const bool quattro = lunghezza.size() == 4;
    // The code must stay last and five characters long, because the designer's panel reads it back
    // as the last five characters of the item. leftJustified pads but does not cut, so a
    // description over 48 characters would push the columns out of line.
    elenco.voci << descrizione.trimmed().leftJustified(48, QLatin1Char(' ')) + lunghezza +
                       QString(quattro ? 3 : 2, QLatin1Char(' ')) + codice;
    bool numero = false;
    // "[026]" gives 26. The bound is the size of the length array, whose last index is 300.
    const int indice = codice.mid(1, 3).toInt(&numero);
    if (!numero || indice < 0 || indice >= static_cast<int>(elenco.lunghezzecodici.size())) return;
    // Skips the parenthesis and reads the digits: "(05)" gives 5.
    elenco.lunghezzecodici[indice] =
        static_cast<int16_t>(lunghezza.mid(1, quattro ? 2 : 3).toInt());
}

// Appends without clearing, so the list passed in should be empty. The number is padded with
// zeros, 1 becoming "[001]", which is the form risolvicodice accepts.
void caricacodici(ElencoCodici& elenco) {
    for (const CodiceModulo& c : tabellacodici())
        if (c.offerto)
            aggiungicodice(elenco, QStringLiteral("[%1]").arg(c.numero, 3, 10, QLatin1Char('0')),
                           QString::fromUtf8(c.descrizione), QString::fromLatin1(c.lunghezza));
}

// The comparison is exact and case-sensitive: "FV" gives the empty text.
QString nometipodocumento(const QString& tipo) {
    if (tipo == QLatin1String("fv")) return QStringLiteral("Fattura/parcella");
    if (tipo == QLatin1String("nc")) return QStringLiteral("Nota di credito");
    if (tipo == QLatin1String("fp")) return QStringLiteral("Fattura/nota proforma");
    if (tipo == QLatin1String("bv")) return QStringLiteral("D.D.T.");
    return {};
}

QString formatoimporto(double importo) {
    return formattaimporto(Importo::dadouble(importo), 2);
}

// Reuses the amount format and drops the thousands dot: 1234.5 goes through "1.234,50" to
// "1234,50". The decimal comma is untouched.
QString formatopercentuale(double valore) {
    return formatoimporto(valore).remove(QLatin1Char('.'));
}

QString formatointero(double importo) {
    return formattaimporto(Importo::dadouble(importo), 0);
}

// Only an optional sign followed by digits, with spaces around, is rewritten. A number such as
// "12/A" comes back as it was given.
QString formatonumero(const QString& testo) {
    static const QRegularExpression intero(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!intero.match(testo).hasMatch()) return testo;
    bool ok = false;
    const qlonglong numero = testo.trimmed().toLongLong(&ok);
    // More digits than a 64-bit integer holds make the conversion fail, and the text is kept as
    // written.
    if (!ok) return testo;
    return numero == 0 ? QString() : QString::number(numero);
}

QString testonumero(double valore) {
    if (valore == 0.0) valore = 0.0; // no "-0"
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3. The decimal
    // separator is a point here, not the comma of the amounts, and a value that is not negative
    // gets a space where the sign would stand.
    const QString testo = QString::number(valore, 'g', 15);
    return valore < 0 ? testo : QLatin1Char(' ') + testo;
}

Importo ivadocumento(const RecXx& xx) {
    Importo iva;
    // Each row becomes an Importo before it is added, so the sum is made on converted amounts and
    // not on raw doubles.
    for (const double riga : {xx.iva0, xx.iva1, xx.iva2, xx.iva3})
        iva += Importo::dadouble(riga);
    return iva;
}

Importo nettoapagare(const RecXx& xx) {
    // Just the value 1 marks split payment; another value counts as none.
    return importodapagare({Importo::dadouble(xx.totale_documento), ivadocumento(xx)},
                           xx.split_payment == 1);
}

// The pattern wants the brackets and exactly three digits, so "[1]" and "001" give the empty text,
// as does a well-formed number without a case below.
QString risolvicodice(const QString& codicecampo, const ContestoCodici& c) {
    static const QRegularExpression forma(QStringLiteral("^\\[(\\d{3})\\]$"));
    const auto trovato = forma.match(codicecampo);
    if (!trovato.hasMatch()) return {};
    const int numero = trovato.captured(1).toInt();

    // Amounts of the rows marked so print nothing when they are exactly zero.
    const auto senzazero = [](double valore, QString (*formato)(double)) {
        // The test is on the raw value, before any rounding by the formatter.
        return valore == 0.0 ? QString() : formato(valore);
    };
    // Captions that stand beside an amount print only with it.
    const auto con = [](double valore, const char* dicitura) {
        return valore == 0.0 ? QString() : QString::fromUtf8(dicitura);
    };
    // References, not copies: the text follows whatever was last read into the shared records.
    const RecXx& xx = letturaxx;
    const RecPc& pc = letturapc;
    // Body rows past the document's 101 lines, indexes 0 to 100, print empty instead of reading
    // outside the arrays.
    const bool rigo = c.rigacorrente >= 0 && c.rigacorrente < 101;

    switch (numero) {
    case 1:
        return letturadataz.ragione_sociale;
    case 2:
        return letturadataz.indirizzo;
    case 3:
        return letturadataz.citta;
    case 4:
        return letturadataz.partita_iva;
    case 6:
        return formatonumero(c.numerodocumento);
    case 7:
        return c.datadocumento;
    case 8:
        // A document number of zero formats as empty, which leaves the slash and the year.
        return formatonumero(c.numerodocumento) + QLatin1Char('/') + annolavoro;
    case 9:
        return nometipodocumento(c.tipodocumento);
    case 10:
        return QString::number(c.paginacorrente);
    case 11:
        return pc.descrizione;
    case 12:
        return pc.descrizione2;
    case 13:
        return pc.indirizzo;
    case 14:
        return pc.cap;
    case 15:
        return pc.citta;
    case 16:
        return pc.provincia;
    case 17:
        return pc.partita_iva;
    case 19:
        return pc.codice_fiscale;
    case 26:
        return pc.pagamento;
    case 34:
        return pc.telefono;
    case 35:
        return pc.fax;
    case 36:
        return pc.email;
    case 50:
        return rigo ? xx.righe_descrizione[c.rigacorrente] : QString();
    case 51:
        return rigo ? senzazero(xx.righe_importo[c.rigacorrente], formatoimporto) : QString();
    case 60:
        return senzazero(xx.imponibile0, formatoimporto);
    case 61:
        return senzazero(xx.imponibile1, formatoimporto);
    case 62:
        return senzazero(xx.importo_cassa2, formatoimporto);
    case 63:
        return senzazero(xx.importo_cassa3, formatoimporto);
    case 65:
        return senzazero(xx.percentuale_cassa2, formatopercentuale);
    case 66:
        return senzazero(xx.percentuale_cassa3, formatopercentuale);
    case 67:
        return senzazero(xx.imponibile4, formatoimporto);
    case 68:
        return senzazero(xx.importo_ritenuta, formatoimporto);
    case 69:
        return senzazero(xx.percentuale_ritenuta, formatopercentuale);
    case 70:
        return con(xx.importo_cassa2, "Cassa previdenziale %");
    case 71:
        return con(xx.importo_cassa3, "Cassa previdenziale 2 %");
    case 72:
        return con(xx.importo_ritenuta, "Ritenuta d'acconto %");
    case 73:
        return con(xx.importo_ritenuta, "Ritenuta d'acconto");
    case 96:
        // The totals, codes 96 to 101, do not go through senzazero: a zero total prints as "0,00".
        return formatoimporto(c.totaleimponibile);
    case 98:
        return formatoimporto(c.totaleiva);
    case codicenettoapagare:
        // Worked out from the document record, not from the totals in the context.
        return formattaimporto(nettoapagare(xx));
    case 101:
        return formattaimporto(Importo::dadouble(xx.totale_documento) +
                               Importo::dadouble(xx.importo_ritenuta));
    case 102:
    case 103:
    case 104:
    case 105: {
        // What the VAT row taxes, as the document's rows name it.
        static const char* const voci[] = {"Compensi", "Rimborso spese", "Cassa previdenziale",
                                           "Cassa previdenziale 2"};
        // The summary rows of the context start at 1 while voci starts at 0: code 102 gives n = 1,
        // which reads row 1 and the caption "Compensi".
        const int n = numero - 101;
        // One of the two amounts is enough, so a row with a taxable amount and no VAT still prints
        // its name.
        const bool importi = c.imponibiliiva[n] != 0.0 || c.importiiva[n] != 0.0;
        return importi ? QString::fromUtf8(voci[n - 1]) : QString();
    }
    case 106:
    case 107:
    case 108:
    case 109:
    case 110:
        // Codes 106 to 110 map to summary rows 1 to 5, as 111 to 115 and 116 to 120 do below.
        return c.codiciiva[numero - 105];
    case 111:
    case 112:
    case 113:
    case 114:
    case 115:
        return senzazero(c.aliquoteiva[numero - 110], testonumero);
    case 116:
    case 117:
    case 118:
    case 119:
    case 120:
        return c.descrizioniiva[numero - 115];
    case 121:
    case 122:
        return senzazero(c.imponibiliiva[1], formatointero);
    case 123:
    case 126:
    case 129:
    case 132:
        // These codes go up by three: 123 gives (123 - 120) / 3 = 1 and 132 gives 4. The VAT
        // amounts below follow the same step from 135, so 138 gives 1 and 147 gives 4.
        return senzazero(c.imponibiliiva[(numero - 120) / 3], formatoimporto);
    case 138:
    case 141:
    case 144:
    case 147:
        return senzazero(c.importiiva[(numero - 135) / 3], formatoimporto);
    default:
        return {};
    }
}
