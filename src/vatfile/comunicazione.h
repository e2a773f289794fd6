// The telematic file of the communication of VAT operations (".spe"): records A and B from the
// declarant boxes, the detail records D of the seven lists, the totals E and the tail Z.
//
// The input is plain data, as the window of the lists holds it: its declarant boxes, every
// list as rows of cells by column number (column 0 the row's own text, columns 1 upward its
// sub-items in the order of the list's headings; a row may be shorter, its missing cells are
// empty). The window fills it, calls generacomunicazione and, when that answers a path, puts it
// into Label999.
#pragma once

#include "vatfile/datidichiarante.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

using RigheElenco = std::vector<QStringList>;

struct DatiComunicazione : DatiDichiarante {
    // The seven lists, in the file's order.
    RigheElenco XPLV1;  // invoices issued ("FE")
    RigheElenco FXPLV1; // invoices received ("FR")
    RigheElenco XPLV2;  // credit notes issued ("NE")
    RigheElenco XPLV6;  // credit notes received ("NR")
    RigheElenco XPLV7;  // residents without VAT number ("DF")
    RigheElenco XPLV8;  // non-residents ("FN")
    RigheElenco XPLV9;  // services from non-residents ("SE")
};

// The message of the first check that fails; empty when the file can be written.
QString controllacomunicazione(const DatiComunicazione& dati);

// A text as the file carries it: composed (NFC), a non-breaking space as a blank and a soft
// hyphen left out; ASCII comes back as it is.
QString testocomunicabile(const QString& testo);

// A character that Windows-1252 cannot hold, with where it stands as the messages name it.
struct CarattereFuoriPagina {
    QString dove;
    QString carattere;
};
// The first of the declarant's boxes, as the file carries them (also upper-cased when
// maiuscolo): "Dati contribuente, Cognome".
std::optional<CarattereFuoriPagina> caratteredichiarante(const DatiDichiarante& dati,
                                                         bool maiuscolo);
// Where a cell of a list stands (lists 0 to 6 in the file's order, rows and columns from 0):
// "Elenco fatture emesse, riga 2, N. fattura"; a column without a caption is left out.
QString posizionecella(int lista, size_t riga, int colonna);
// The captions of a list's columns, in the order of its rows' cells ("" for none).
const std::vector<const char*>& intestazionielenco(int lista);

// The first character of the declarant's boxes or the lists' cells that the file cannot carry
// (Windows-1252, upper-cased where the file upper-cases), as the message that names the box, or
// the list, its row and its column; empty when every text can be written.
QString caratterenoncomunicabile(const DatiComunicazione& dati);

// The whole file, record after record, every record 1,900 bytes.
QByteArray scrivicomunicazione(const DatiComunicazione& dati);

// The folder of the files, the data folder's "Spesometro", and a file's name and full path (the
// text of Label5 after its caption): the trimmed tax code upper-cased, "-", the year, ".spe".
QString cartellacomunicazione();
// Only text1 and text10 are read.
QString nomecomunicazione(const DatiDichiarante& dati);
QString percorsocomunicazione(const DatiDichiarante& dati);

// The click of "Generazione file": the checks (a failure shows its message, style 48), the
// folder made, the file written whole or not at all (a failure shows the system's error text
// titled "Errore", an earlier file of that name stays as it was), the end message. Answers the
// path written, for Label999; empty when nothing was written.
QString generacomunicazione(const DatiComunicazione& dati);
