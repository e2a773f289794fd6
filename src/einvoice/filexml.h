// The FatturaPA file of an invoice: its text forms, the checks that refuse what the exchange
// system would discard, the writer, the name and the save. Plain functions of the state; the
// window only shows what they answer.
#pragma once

#include "einvoice/statofattura.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// A value of an element as the file holds it: "&", "<" and ">" always as references; with
// lettere the accented vowels and the degree sign too ("Caffè & Co" -> "Caff&#232; &#38; Co").
QString codificacaratteri(const QString& valore, bool lettere = true);
// "25/03/2014" -> "2014-03-25", the characters only moved.
QString dataconlineette(const QString& data);

// "IT", the transmitter code trimmed and upper-cased, "_", the progressive in five digits.
QString nomefilexml(const StatoFattura& s);
// The file's full path in the company-year folder of the invoices.
QString percorsofilexml(const StatoFattura& s);

// The first check that refuses the invoice: its message and the page of the window it is on.
struct Rifiuto {
    QString testo;
    int pagina = 0;
};
// Every check but the attachment's readability, which the reading of the file is.
std::optional<Rifiuto> controllafattura(const StatoFattura& s);

// The file's bytes; allegato the attached file's bytes (unused when Check750 is not ticked),
// foglio whether the stylesheet instruction is written. origini, when given, gets for every
// line written where it comes from: a page of the window ("Pagamento") or a row of a list
// ("Riga fattura 2", "DDT, riga 1"); the lines of the attachment's text have none.
QByteArray scrivifattura(const StatoFattura& s, const QByteArray& allegato, bool foglio,
                         std::vector<QString>* origini = nullptr);

struct ErroreSchema;
// The refusal of a fault of the schema: where it comes from, the element and its value.
QString testoerroreschema(const ErroreSchema& e, const std::vector<QString>& origini);

// Writes the bytes under percorso only once they are all written; "" on success, else the
// system's error text (an older file of that name stays as it was). A file put in place while
// the disk then reported an error is saved: its warning is shown, and the answer is "".
QString salvaatomico(const QString& percorso, const QByteArray& byte);

enum class EsitoXml {
    NonScritto,       // nothing written
    Scritto,          // the file and the seller data file
    SenzaDatiCedente, // the file, but the seller data file kept its old data
};
// The whole of "Generazione file xml": the checks (their message, style 48), the attachment
// read (a failure: its path and reason, titled "Errore"), the file composed and checked against
// the schema (a fault: its message, style 48), the file written (a failure: the system's text
// titled "Errore"), then LabelXXX and the seller data file (a failure: its path and reason, and
// that the seller data were not saved, titled "Errore").
EsitoXml generafilexml(StatoFattura& s);
