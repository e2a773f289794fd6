// The chart of accounts printout, composed as plain lines page by page: the five-line heading,
// the body lines aligned with blanks for the fixed-pitch print font, and the closing rule of
// each page. The page surface only lays them out.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

QString lineastampa(); // 95 macrons
QString titolostampapc(const QString& data, int pagina);
QString testatastampapc();

struct DatiStampaPc {
    bool alfabetico = false; // "Alfabetico" rather than "Per mastro"
    QString data;            // "dd/mm/yyyy", taken when printing starts
    QString azienda;         // the current company's name
    int righepagina = 65;
};

// Reads "pc" (hpc) and each printed account's total (sommaimporticonto).
std::vector<QStringList> paginestampapc(const DatiStampaPc& dati);
