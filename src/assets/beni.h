// The archive work of the asset windows on the company's "ba": finding an asset by its
// description, registering, changing, dismissing and deleting it, its manual plan, and the
// posting of a year's rows and its cancellation. "ba" is open only during each operation.
#pragma once

#include "assets/piano.h"
#include "common/errori.h"

#include <QString>
#include <QStringList>

struct RecBa;

// The asset of exactly that description (key 1, find) into letturaba and, when asked, its
// primary key: found, not there, or a failed read (the open's or the lookup's), which is
// reported and tells nothing of the asset.
EsitoRicerca trovabene(const QString& descrizione, QString* chiave = nullptr);

enum class EsitoBene {
    Fatto,
    Presente, // another asset has the description
    Mancante, // the asset is no longer there
    Dismesso, // the asset is dismissed
    NonFatto, // an archive step failed (reported), or a text could not be kept (told)
};

// The new asset under the next number of the counter "ba" (a taken key moves it 200 on, one
// more try), counter and asset in one transaction under the counter's lock. chiave gets the
// key used.
EsitoBene registrabene(const RecBa& bene, QString* chiave = nullptr);

// The asset of that key rewritten with what the window shows, keeping the stored manual-plan
// flag and each row's posted flag, read again inside the transaction.
EsitoBene variabene(const QString& chiave, const RecBa& bene);

// The plan entered by hand for the asset of that description: the plan fields and the
// manual-plan flag; everything else, the posted flags included, as stored.
EsitoBene registrapianomanuale(const QString& descrizione, const TabellaPiano& piano);

enum class ControlloDismissione { Possibile, Mancante, GiaDismesso, DataPrecedente };
// What the dismissal on that date would meet; data is "dd/mm/yyyy".
ControlloDismissione controlladismissione(const QString& descrizione, const QString& data);
// The dismissal fields written on a fresh read; a dismissed or missing asset is refused.
EsitoBene dismettibene(const QString& descrizione, const QString& data, const QString& nota);

// Deletes the asset of that description and logs it. Mancante when there is none.
EsitoBene eliminabene(const QString& descrizione);

// Rows of a year: assets not dismissed whose category and class equal the filters (ignoring
// case, not trimmed; empty filters take every asset), rows whose year is anno and whose posted
// flag is contabilizzato, in description order.
struct RigaAnno {
    QString descrizione; // as the description key holds it
    double quota = 0.0;
};
std::vector<RigaAnno> righeanno(int anno, const QString& categoria, const QString& classe,
                                int16_t contabilizzato);
// A line of the posting's list: the description in 31, the quota right-aligned in 14 (cut to
// 14), every "&" doubled.
QString rigalistaammortamento(const RigaAnno& riga);

// Sets the posted flag of the selected rows to valore (1 posts a year, 0 cancels a posting),
// each asset written once with all its rows, in one transaction. False when a step failed
// (reported): nothing is changed then.
bool contabilizzaanno(int anno, const QString& categoria, const QString& classe, int16_t valore);

// The year box of the posting windows: 1940 to 2100.
bool annoammortamentovalido(int anno);

// Whether a text filter takes a value: empty, or equal ignoring case.
bool filtrocorrisponde(const QString& filtro, const QString& valore);
