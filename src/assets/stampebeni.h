// The asset printouts as plain lines: the asset card, the list of assets with its pages and
// the summary of a year's quotas. The windows lay them out on the page surface.
#pragma once

#include "common/money.h"
#include "printing/rapporto.h"

#include <QString>
#include <QStringList>
#include <vector>

struct RecBa;

// The residual of a card: what is left under six ten-thousandths of a cent is dropped, the
// rest is rounded by the format.
Importo residuoscheda(Importo totale, Importo contabilizzato);

enum class NumerazioneScheda { Nessuna, Numero, AnnoNumero };
struct OpzioniScheda {
    bool intestazionecompleta = true;
    bool noteriga = false;
    NumerazioneScheda numerazione = NumerazioneScheda::Nessuna;
    int numero = 0;
};
// The card of one asset, for the company of letturadataz.
QStringList schedabene(const RecBa& bene, const OpzioniScheda& opzioni);

enum class ModoSchede { Singolo, CategoriaClasse, Tutti };
struct SceltaSchede {
    ModoSchede modo = ModoSchede::Singolo;
    QString descrizione; // Singolo
    QString categoria, classe;
    OpzioniScheda opzioni;
    int primonumero = 1; // the first card's number, when numbered (Tutti)
};
// The cards chosen, one per page, in description order; none when the single asset is not
// found (beep) or nothing qualifies.
std::vector<QStringList> schedebeni(const SceltaSchede& scelta);

struct SceltaElenco {
    QString categoria, classe;
    bool anchedismessi = false;
    bool note = false;
};
// The list's pages: a heading of five lines, the asset lines (with their notes), a rule
// closing every page that goes on, and the separator with the totals at the end.
std::vector<QStringList> pagineelenco(const SceltaElenco& scelta, int righeperpagina);
// The same read once, each asset's lines a group, and the frame that pages them.
GruppiRapporto righeelenco(const SceltaElenco& scelta);
SchemaRapporto schemaelenco();
QStringList intestazioneelenco();

enum class ModoRiepilogo { Generale, PerCategoria, PerClasse };
// The summary lines of the year: the rows of that year (only the posted ones when asked) of
// every asset, totalled as the mode says.
QStringList righeriepilogo(int anno, ModoRiepilogo modo, bool solocontabilizzati);
