/*
 * Builds two printed summaries of revenues and costs. vocipiano lists the accounts of one type
 * with zero amounts, sommaregistri adds the register amounts to them and leggiprevisioni sets the
 * forecasts beside them. paginecostiricavi and paginebilancio then turn such a list into pages,
 * sharing sezioni for the sections, page breaks and totals. The reading functions record their
 * failures in an EsitoLettura, which the caller has to look at, since after a failure the list may
 * be only partly filled.
 */
#include "reports/costiricavi.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "printing/rapporto.h"

#include <QHash>
#include <optional>
#include <vector>

namespace {

// Pads to 14 characters but does not cut: a longer amount pushes the columns after it to the
// right.
QString importo(Importo v) {
    return formattaimporto(v).rightJustified(14);
}

// Where the summaries' reads are told when they fail.
enum : int16_t { PosizioneVoci = 2661, PosizioneMastri, PosizioneRegistri, PosizionePrevisioni };

// Every row of a register that names an account, under one read lock, only the listed fields
// decoded; the open's and the walk's failures kept in esito.
template <typename R, typename F>
void leggiregistro(int32_t& handle, void (*apri)(), void (*chiudi)(), int16_t indice,
                   const std::vector<int16_t>& campi, int16_t archivio, EsitoLettura& esito,
                   F riga) {
    // A failed open returns before chiudi, as there is nothing to close.
    if (!esito.apri(apri)) return;
    {
        // The inner block ends the snapshot before chiudi closes the handle it was taken on.
        const vmx::Snapshot lettura(handle);
        const auto letta = [&](int16_t stato) {
            return esito.letto(stato, archivio, PosizioneRegistri);
        };
        // One record serves the whole walk and only the fields in campi are decoded into it, so
        // riga must not rely on any other field.
        R r;
        if (letta(VmxBOF(handle, indice)))
            while (!esito.fallita() &&
                   letta(leggicampi(handle, indice, vmx::ModeNext, QString(), campi, r)))
                riga(r);
    }
    chiudi();
}

// The revenue and cost sections with their totals; riga writes an entry's line, totali the
// totals line of a section after its label, intestazione the heading of a later page.
template <typename Riga, typename Totali, typename Intestazione>
void sezioni(PagineRapporto& pagine, const std::vector<VoceRiepilogo>& voci, int trattini,
             int righeperpagina, Intestazione intestazione, Riga riga, Totali totali) {
    const QString regola = rigarapporto(95);
    Importo registrati[2], previsti[2];
    // Section 0 takes the entries of class "r" and section 1 those of class "c"; an entry of
    // another class is neither printed nor added to a total.
    const char* classi[2] = {"r", "c"};
    for (int s = 0; s < 2; ++s) {
        for (const VoceRiepilogo& v : voci) {
            if (v.classe != QLatin1String(classi[s])) continue;
            // The page breaks before the entry after the one that passed its last line, so that
            // a section's totals stay under its last entry.
            if (pagine.contatore() > righeperpagina) {
                pagine.scrivi(regola);
                pagine.nuovapagina();
                pagine.scrivi(intestazione(static_cast<int>(pagine.pagine().size())));
                pagine.azzera(5);
            }
            pagine.scrivi(riga(v));
            registrati[s] += v.importo;
            previsti[s] += v.previsione;
        }
        pagine.scrivi(QString(trattini, QLatin1Char('-')));
        pagine.scrivi(
            totali(s == 0 ? QStringLiteral("Totale ricavi:") : QStringLiteral("Totale costi:"),
                   registrati[s], previsti[s]));
        // The blank lines after the revenues count towards the page, as the cost entries follow
        // them. What comes after the cost totals is not counted, because no entry is left that
        // could need a page break.
        if (s == 0)
            pagine.scrivi({QString(), QString()});
        else
            pagine.scrivisenzacontare({QString(), QString()});
    }
    // Only the registered amounts enter the difference, not the forecasts: revenues of 1000 and
    // costs of 1200 give -200.
    pagine.scrivisenzacontare({QStringLiteral("Ricavi - Costi:").leftJustified(30) +
                               importo(registrati[0] - registrati[1])});
}

} // namespace

// Goes to tipo in index 11 and follows the index until the type changes; a type without accounts
// gives an empty list. hpc is not opened here, so it must be open already.
std::vector<VoceRiepilogo> vocipiano(const QString& tipo, EsitoLettura& esito) {
    std::vector<VoceRiepilogo> voci;
    if (esito.fallita()) return voci;
    RecPc r;
    QString codice;
    const auto letta = [&](int16_t stato) { return esito.letto(stato, 1, PosizioneVoci); };
    if (!letta(VmxBOF(hpc, 11))) return voci;
    bool trovata = letta(leggirecord(hpc, 11, vmx::ModeEqual, tipo, r, nullptr, &codice));
    while (trovata && r.tipo == tipo) {
        voci.push_back({codice, r.descrizione, r.costi_ricavi, Importo(), Importo()});
        trovata = letta(leggirecord(hpc, 11, vmx::ModeNext, QString(), r, nullptr, &codice));
    }
    return voci;
}

void sommaregistri(std::vector<VoceRiepilogo>& voci, const QString& dal, const QString& al,
                   bool permastro, EsitoLettura& esito) {
    // Each account's summary account read once, each entry's place found once.
    QHash<QString, std::optional<QString>> mastri;
    // Holds pointers into voci, which therefore must not grow or shrink until the registers have
    // been read.
    QHash<QString, VoceRiepilogo*> posti;
    // When a code is repeated, its first entry gets the amounts.
    for (VoceRiepilogo& v : voci)
        if (!posti.contains(v.codice)) posti.insert(v.codice, &v);
    const auto somma = [&](const QString& data, const QString& conto, double a, double b) {
        // The dates are compared as text, which works because the year comes first: "20240131" is
        // before "20240201". Both limits belong to the range.
        if (data < dal || data > al) return;
        QString voce = conto;
        // With permastro an amount goes to the entry of the account's summary account; without it,
        // to the entry of the account itself.
        if (permastro) {
            auto trovato = mastri.constFind(conto);
            if (trovato == mastri.constEnd()) {
                RecPc r;
                // Stays empty when the account was not found and is remembered like that, so the
                // rows of such an account are left out without a new read each time.
                std::optional<QString> mastro;
                if (esito.letto(leggicampi(hpc, 0, vmx::ModeEqual, conto, {10}, r), 1,
                                PosizioneMastri))
                    mastro = r.mastro;
                trovato = mastri.insert(conto, mastro);
            }
            if (!*trovato) return;
            voce = **trovato;
        }
        const auto posto = posti.constFind(voce);
        // Accounts that are not in voci are passed over. The two amounts are converted one by one,
        // so the sum is made on Importo values and not on doubles.
        if (posto != posti.constEnd())
            (*posto)->importo += Importo::dadoublepari(a) + Importo::dadoublepari(b);
    };
    // The listed numbers must cover the four fields the lambda uses, since the others are not
    // decoded; the same holds for the two registers below.
    leggiregistro<RecIa>(hia, apriia, chiudiia, 12, {6, 10, 11, 12}, 6, esito, [&](const RecIa& r) {
        somma(dataaaaammgg(r.data_registrazione), r.conto, r.imponibile, r.importo_indetraibile);
    });
    leggiregistro<RecIv>(hiv, apriiv, chiudiiv, 11, {5, 9, 10, 11}, 5, esito, [&](const RecIv& r) {
        somma(dataaaaammgg(r.data_registrazione), r.conto, r.imponibile, r.importo_aggiuntivo);
    });
    // r.data is passed without dataaaaammgg, unlike the dates of the other two registers, so it
    // must already be in the form of dal and al.
    leggiregistro<RecIc>(hic, apriic, chiudiic, 9, {2, 4, 8, 9}, 7, esito, [&](const RecIc& r) {
        somma(r.data, r.conto, r.imponibile, r.importo_aggiuntivo);
    });
}

void leggiprevisioni(std::vector<VoceRiepilogo>& voci, int mese, EsitoLettura& esito) {
    if (!esito.apri(apribp)) return;
    const int16_t archiviobp = archiviocatalogo("bp").numero;
    for (VoceRiepilogo& v : voci) {
        RecBp r;
        // A month outside 0 to 12 reads nothing, and an entry without a forecast record keeps the
        // value it had. After a failure the loop runs on without reading, so chiudibp is still
        // reached.
        if (mese >= 0 && mese <= 12 && !esito.fallita() &&
            esito.letto(leggirecord(hbp, 0, vmx::ModeEqual, v.codice, r), archiviobp,
                        PosizionePrevisioni))
            v.previsione = Importo::dadoublepari(r.importi[static_cast<size_t>(mese)]);
    }
    chiudibp();
}

std::vector<QStringList> paginecostiricavi(const std::vector<VoceRiepilogo>& voci,
                                           const TestataRiepilogo& testata, int righeperpagina) {
    SchemaRapporto schema;
    schema.titolo = QStringLiteral("RIEPILOGO RICAVI E COSTI       dal ") + testata.dal +
                    QStringLiteral(" al ") + testata.al;
    schema.spaziprimatitolo = 16;
    schema.spazidopotitolo = 2;
    const QString regola = rigarapporto(95);
    const auto titolo = [&](int pagina) {
        return rigadatarapporto(schema, testata.datastampa, pagina);
    };
    const QString colonne = QStringLiteral("Descrizione").leftJustified(36) +
                            QStringLiteral("Totale importi registrati");
    PagineRapporto pagine;
    pagine.scrivi({regola, titolo(1), letturadataz.ragione_sociale, letturadataz.indirizzo,
                   letturadataz.citta, QStringLiteral("P.IVA ") + letturadataz.partita_iva, regola,
                   colonne});
    // The first heading has eight lines and the later ones five, but azzera gets 5 after both, so
    // the first page takes as many lines under its heading as the others.
    pagine.azzera(5);
    // The 45 hyphens reach one past the name of 30 characters and the amount of 14.
    sezioni(
        pagine, voci, 45, righeperpagina,
        [&](int pagina) {
            return QStringList{regola, titolo(pagina), letturadataz.ragione_sociale, regola,
                               colonne};
        },
        [](const VoceRiepilogo& v) { return colonnasinistra(v.nome, 30) + importo(v.importo); },
        [](const QString& etichetta, Importo registrato, Importo) {
            return etichetta.leftJustified(30) + importo(registrato);
        });
    return pagine.pagine();
}

std::vector<QStringList> paginebilancio(const std::vector<VoceRiepilogo>& voci,
                                        int righeperpagina) {
    SchemaRapporto schema;
    schema.titolo = QStringLiteral("BILANCIO PREVISIONALE");
    schema.lunghezzariga = 95;
    schema.spaziprimatitolo = 26;
    schema.spazidopotitolo = 2;
    schema.colonne =
        QStringLiteral("Descrizione                          Importo    Previsione           +/-");
    PagineRapporto pagine;
    // No azzera follows here, unlike in paginecostiricavi: the lines of the first heading stay in
    // the count.
    pagine.scrivi(intestazionerapporto(schema, 1));
    // Registered, forecast and their difference: 1000 against a forecast of 1200 prints -200 in
    // the last column. With the name this takes 30 + 3 x 14 = 72 characters, one less than the
    // line of hyphens.
    const auto tre = [](Importo a, Importo b) { return importo(a) + importo(b) + importo(a - b); };
    sezioni(
        pagine, voci, 73, righeperpagina,
        [&](int pagina) { return intestazionerapporto(schema, pagina); },
        [&](const VoceRiepilogo& v) {
            return colonnasinistra(v.nome, 30) + tre(v.importo, v.previsione);
        },
        [&](const QString& etichetta, Importo registrato, Importo previsto) {
            return etichetta.leftJustified(30) + tre(registrato, previsto);
        });
    return pagine.pagine();
}
