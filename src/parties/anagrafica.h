// Client and supplier accounts of the chart of accounts "pc": the values of the account form,
// the checks made as the user leaves a box, registration with its number from the counter
// "conto", and the change of an existing account.
//
// A client is an entry of mastro "00001" and kind "c", a supplier of mastro "00002" and kind
// "f"; the full code is the mastro followed by the five-digit code.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct RecPc;

enum class Parte { Cliente, Fornitore };

QString mastroparte(Parte parte); // "00001", "00002"
QString tipoparte(Parte parte);   // "c", "f"

// The four fixed columns of the foreign payee: 16, 30, 30 and 3 characters.
struct PercipienteEstero {
    QString codice;   // "Codice identif. estero"
    QString localita; // "Località residenza estera"
    QString via;      // "Via e numero civico"
    QString codstato; // "Cod.stato"
};
// Each piece trimmed, padded with blanks and cut to its width: always 79 characters.
QString componipercipiente(const PercipienteEstero& p);
// The pieces back by their positions, each trimmed.
PercipienteEstero scomponipercipiente(const QString& campo);

// What the account form holds, as the boxes show it.
struct DatiAnagrafica {
    QString nome, nome2, indirizzo, citta, provincia, cap, partitaiva, codicefiscale;
    QString note; // rich text, as Qt HTML
    QString pagamento, telefono, fax, email;
    // The supplier's third page.
    QString datanascita, comunenascita, provincianascita, cognome, nomeproprio;
    PercipienteEstero percipiente;
    QString sesso; // "M", "F" or ""
    bool personafisica = false;
};

// The descriptions of every payment term of "cpag", in description order.
QStringList terminipagamento();

// A character typed in the postal-code or VAT-number box: digits and Backspace pass.
bool caratterecifra(int carattere);

// The tax code as the box is left: upper-cased in testo, then checked; the check only warns.
void controllacodicefiscalecasella(QString& testo);

// The duplicate test when the name box of a registration window is left: "Già registrato"
// when any entry of the chart has exactly that name. True when the name was found.
bool nomegiaregistrato(const QString& nome);

enum class EsitoAnagrafica {
    Registrata,
    Rifiutata,     // a check failed; its message was shown
    NomeEsistente, // change: the new name is already in the chart; message shown
    NonRegistrata, // the counter could not be taken or an archive step failed (reported)
    NessunConto,   // change: no account loaded, or it was deleted meanwhile
};

struct RisultatoRegistrazione {
    EsitoAnagrafica esito;
    QString codice;
};

// The form's values into a record: the fields of the form, and for a client every field of
// the third page empty. Code, mastro, kind and full code are left as they are.
void datiinrecord(const DatiAnagrafica& dati, Parte parte, RecPc& record);
DatiAnagrafica datidarecord(const RecPc& record, Parte parte);

// Registers a new account: the name stored trimmed, "Non è stata inserita la ragione sociale"
// for a blank name, "Non è stata selezionato il pagamento" for no term. The code is taken from
// the counter "conto" under its lock, in one transaction with the entry, moving on while the
// code is taken; when the next year exists the account goes into its chart in the same
// transaction (unless a name or code is there already), so that it is in both years or in none.
RisultatoRegistrazione registraanagrafica(const DatiAnagrafica& dati, Parte parte);

// The account chosen by name for a change: found by its exact name and of the party's kind.
struct AnagraficaCaricata {
    QString codice;
    QString nome; // field 1 as loaded
    DatiAnagrafica dati;
};
std::optional<AnagraficaCaricata> leggianagrafica(const QString& nome, Parte parte);

// Rewrites the loaded account with the form's values: the record is read again by its code
// just before, so the fields the form does not edit keep what is stored now.
EsitoAnagrafica variaanagrafica(const QString& codice, const QString& nomecaricato,
                                const DatiAnagrafica& dati, Parte parte);
