// The register printout and the list of unpaid invoices: landscape pages of fixed-pitch lines,
// built here as plain data and then laid out on the page surface.
#pragma once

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
};

// The company line of the heading, with the page number when asked.
QString rigaazienda(const OpzioniStampa& opzioni, int pagina);

StampaComposta componiregistro(const OpzioniStampa& opzioni);
StampaComposta componinonpagate(const OpzioniStampa& opzioni);

// "regia9": the last number of a definitive print of the register.
int leggiregia9();
// Written in one transaction, after the document is complete; false when it failed
// (reported).
bool registraregia9(int valore);
