// The printed due dates: the schedules of every client's or supplier's due dates over a range
// of due dates (all, not paid or paid) and the statement of one client or supplier with its
// Dare and Avere columns and its balance. Each is composed as plain lines page by page in the
// standard report frame, then laid out on the page surface.
#pragma once

#include "duedates/scadenzario.h"
#include "printing/rapporto.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class SelezionePagamento { Tutte, NonPagate, Pagate };

SchemaRapporto schemascadenzario(TipoScadenza tipo);
// Page 1 names the party; the later pages carry the title and their number.
SchemaRapporto schemaestratto(TipoScadenza tipo, const QString& nome);

// Due dates from inizio to fine (yyyymmdd) in due-date order, their total at the end. An open
// or a read that fails is told once and gives no page, as it prints none.
std::vector<QStringList> paginescadenzario(TipoScadenza tipo, SelezionePagamento selezione,
                                           const QString& inizio, const QString& fine,
                                           int righeperpagina);

// The party named (an account of "pc" by its name): every due date of it from inizio to fine,
// a paid one on a second line in Avere, then the balance. Nothing when the name is empty; a
// name no account carries gives a statement without lines.
std::vector<QStringList> pagineestratto(TipoScadenza tipo, const QString& nome,
                                        const QString& inizio, const QString& fine,
                                        int righeperpagina);

// What the print window hands a report: its date boxes as typed, the party box, the preview.
struct RichiestaStampa {
    QString dallascadenza;
    QString allascadenza;
    QString nome;
    bool anteprima = false;
    QString nomestampa; // the print job's name: the window's title
};

// The report procedures of the print window.
void stampascadenzeclienti(const RichiestaStampa& r);
void stampascadenzeclientinonpagate(const RichiestaStampa& r);
void stampascadenzeclientipagate(const RichiestaStampa& r);
void stampascadenzefornitori(const RichiestaStampa& r);
void stampascadenzefornitorinonpagate(const RichiestaStampa& r);
void stampascadenzefornitoripagate(const RichiestaStampa& r);
void stampasingolocliente(const RichiestaStampa& r);
void stampasingolofornitore(const RichiestaStampa& r);
