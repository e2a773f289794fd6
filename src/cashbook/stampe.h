// The register printout and the list of unpaid invoices: landscape pages of fixed-pitch lines,
// built here as plain data and then laid out on the page surface.
#pragma once

#include "printing/rapporto.h"

#include <QString>
#include <QStringList>
#include <vector>

struct OpzioniStampa {
    QString dal; // dd/mm/yyyy (the register only)
    QString al;
    int progressivo = 1; // number of the first entry printed
    int saltorighe = 0;  // empty lines at the top of every page
    bool numerazione = false;
    int primapagina = 1;
    bool annonumero = false; // the page number as year/number
    bool intestazione = true;
    bool totali = true;
};

struct StampaComposta {
    std::vector<QStringList> pagine;
    int ultimoprogressivo = 0; // the number of the last entry printed
    bool fallita = false;      // a read or open failed, told: no page, nothing to record
};

// The printout's entries read once, each a group of lines, to be laid out for any sheet.
struct StampaLetta {
    GruppiRapporto voci;
    SchemaRapporto schema; // the heading of every page, the totals after the last rule
    int saltorighe = 0;
    int ultimoprogressivo = 0;
    bool fallita = false; // a read failed, told: nothing of it is the printout
    // Pages closed after the entry that brings their lines, heading included, to chiusura.
    std::vector<QStringList> pagine(int chiusura) const;
};

// The company line of the heading, with the page number when asked.
QString rigaazienda(const OpzioniStampa& opzioni, int pagina);

// A read or open that fails is told once and reads nothing.
StampaLetta registroletto(const OpzioniStampa& opzioni);
StampaLetta nonpagateletto(const OpzioniStampa& opzioni);
// Laid out for the sheet under the print settings: each page closed at its 55th line, or
// earlier where a sheet holds fewer, so that every page is one sheet with its heading.
StampaComposta componiregistro(const OpzioniStampa& opzioni);
StampaComposta componinonpagate(const OpzioniStampa& opzioni);

// "regia9": the last number of a definitive print of the register.
int leggiregia9();
// Written in one transaction, after the document is complete; false when it failed
// (reported).
bool registraregia9(int valore);
