// The current company's name, address, city and VAT number in its slot of the register.
#pragma once

#include <QString>

struct DatiAzienda {
    QString ragionesociale;
    QString indirizzo;
    QString citta;
    QString partitaiva;
};

// Reads the current company's slot again into letturadataz (reported) and gives its data;
// after a failed read, what letturadataz held.
DatiAzienda leggidatiazienda();

enum class EsitoDatiAzienda {
    Salvati,
    RagioneSocialeMancante, // empty or blanks only
    GiaRegistrata,          // another company of the register has the name
    NonSalvati,             // the register write failed (reported)
};

// Saves the data into the current company's slot, keeping its flags and password, then
// letturadataz and the main window's company label. nomecaricato is the name the window
// opened with: keeping it is no duplicate. A refusal shows its message and writes nothing.
EsitoDatiAzienda salvadatiazienda(const DatiAzienda& dati, const QString& nomecaricato);
