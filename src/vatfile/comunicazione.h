// The telematic file of the communication of VAT operations (".spe"): records A and B from the
// declarant boxes, the detail records D of the seven lists, the totals E and the tail Z.
//
// The input is plain data, as the window of the lists holds it: every box as its text, the
// option pairs and the signer box as booleans, every list as rows of cells by column number
// (column 0 the row's own text, columns 1 upward its sub-items in the order of the list's
// headings; a row may be shorter, its missing cells are empty). The window fills it, calls
// generacomunicazione and, when that answers a path, puts it into Label999.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

using RigheElenco = std::vector<QStringList>;

struct DatiComunicazione {
    // Tab "1) Dati contribuente".
    QString text1;        // tax code of the declarant
    QString text2;        // VAT number
    QString text3;        // company name (Option1)
    QString text1xx;      // activity code
    QString Text9a;       // phone
    QString Text9b;       // e-mail
    bool Option1 = false; // "Persona giuridica"
    bool Option2 = true;  // "Persona fisica"
    QString text500;      // surname
    QString text501;      // first name
    QString Combo500;     // sex, "M" or "F"
    QString text502;      // birth date, "dd/mm/yyyy" or the mask "__/__/____"
    QString text503;      // birth town
    QString text504;      // birth province
    QString text10;       // year of the communication

    // Kind of communication.
    bool Option10 = true;  // "Comunicazione ordinaria"
    bool Option11 = false; // "Comunicazione sostitutiva"
    QString Text650;       // protocol of the replaced communication
    QString Text651;       // its document number

    // Signer other than the taxpayer.
    bool Check1 = false;
    QString Text601;  // tax code
    QString Combo601; // the role's entry text, beginning with its two-digit code
    QString Text602;  // start date of the procedure
    QString Text603;  // end date
    QString Text604;  // company name
    QString Text605;  // surname
    QString Text606;  // first name
    QString Combo602; // sex
    QString Text607;  // birth date
    QString Text608;  // birth town
    QString Text609;  // birth province

    // Intermediary.
    QString text7;        // tax code
    QString text8;        // registration number in the register of assistance centres
    QString combo2;       // the text of the commitment chosen
    int combo2scelta = 0; // the entry chosen counted from 1 (currentIndex() + 1), 0 for none
    QString text9;        // date of the commitment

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

// The whole file, record after record, every record 1,900 bytes.
QByteArray scrivicomunicazione(const DatiComunicazione& dati);

// The folder of the files, the data folder's "Spesometro", and a file's name and full path (the
// text of Label5 after its caption): the trimmed tax code upper-cased, "-", the year, ".spe".
QString cartellacomunicazione();
QString nomecomunicazione(const DatiComunicazione& dati);
QString percorsocomunicazione(const DatiComunicazione& dati);

// The click of "Generazione file": the checks (a failure shows its message, style 48), the
// folder made, the file written whole or not at all (a failure shows the system's error text
// titled "Errore", an earlier file of that name stays as it was), the end message. Answers the
// path written, for Label999; empty when nothing was written.
QString generacomunicazione(const DatiComunicazione& dati);
