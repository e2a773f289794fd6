// The year of the plan, typed once through the windows into a data folder of its own, and what it
// left: the archives, the settlements and the reports composed from them, before and after a
// backup restored into an empty folder.
#pragma once

#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_iva.h"
#include "piano.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace annata {

// A settlement as its run computed it, in cents.
struct Liquidata {
    Centesimi venditenormale = 0, splitiva = 0, vendite = 0;
    Centesimi acquistinormale = 0, acquisti = 0, precedente = 0, saldo = 0;
};

// Every archive of the company and its two years, each record a line of its key and fields, and
// every report of the year as the lines of its pages.
struct Istantanea {
    std::map<QString, QStringList> archivi;
    std::map<QString, QStringList> rapporti;
};

// A printout of the year composed while the year was open, at the installation's print
// settings: its pages and the print window's own orientation, for the sheets' check.
struct Foglio {
    const char* nome;
    std::vector<QStringList> pagine;
    std::optional<int16_t> orientamento;
};

struct Anno {
    QStringList guasti; // what went wrong while the year was typed

    std::map<QString, RecIv> iv, ivprecedente;
    std::map<QString, RecIa> ia;
    std::map<QString, RecXx> xx; // the issued documents
    std::map<QString, RecPp> pp;
    std::map<QString, RecSd> sd;
    std::map<QString, RecSf> sf;
    std::map<QString, RecCc> cc;
    std::map<QString, RecCx> cx;
    RecSi si;
    std::map<QString, RecPr> progressi;    // "regiv1", "regiv2", "regia1"
    std::map<QString, Centesimi> ritenute; // the withholding list by client, "" its total
    std::map<QString, Centesimi> mastri;   // the cost and revenue summary by mastro
    std::vector<RecBa> beni;
    std::map<QString, QString> codici; // the keys the windows gave: clients, bank, mastro

    Centesimi minimo = 0;        // the settlement's minimum debit
    std::vector<Liquidata> mesi; // 1..12, computed just before each final run
    Liquidata annuale;
    QStringList salti;      // the numbering gaps the registers told
    Centesimi compensi = 0; // RE6, RE20, RE21 of the section RE summary
    Centesimi spese = 0;
    Centesimi reddito = 0;
    QStringList righere; // the summary's lines

    Istantanea prima, dopo;
    std::vector<Foglio> fogli; // of the restored year
};

// Built on first use.
const Anno& anno();

} // namespace annata
