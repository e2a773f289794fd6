/*
 * Makes the card of one account for a range of dates: contoscheda turns the name into a code,
 * righescheda gathers the account's rows from three registers and paginescheda lays them out with
 * a total. The registers are opened, read and closed one after the other through leggiregistro,
 * and each adds to the same list of rows. One EsitoLettura follows the whole gathering, so a
 * failure in any register leaves no card rather than a partial one.
 */
#include "reports/schedacontabile.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/nomiconti.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/valore.h"
#include "printing/rapporto.h"

#include <QByteArray>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The account's rows of a register in the order of its date index (the index value, then
// insertion order; a row without a date is in none), read through the account's index, which
// holds that account's rows alone, under one read lock; riga answers the card's row, if the
// record is one. The open's and the walk's failures are kept in esito (the walk's as a read of
// archivio at posizione), and nothing is read after one.
template <typename R, typename F>
void leggiregistro(int32_t& handle, void (*apri)(), void (*chiudi)(), int16_t indiceconto,
                   int larghezzadata, QString R::*data, const std::vector<int16_t>& campi,
                   const QString& conto, F riga, std::vector<RigaScheda>& righe,
                   EsitoLettura& esito, int16_t archivio, int16_t posizione) {
    if (!esito.apri(apri)) return;
    std::vector<std::pair<QByteArray, RigaScheda>> trovate;
    {
        // The inner block ends the read lock before chiudi() closes the register. handle is a
        // reference, so its value is taken here, after apri has run.
        const vmx::Snapshot lettura(handle);
        R r;
        QString valore;
        // The walk stops on the key cut to 5, while the row functions compare the whole conto
        // again: accounts alike in that part would share a key.
        const QString cercato = primilettere(conto, 5);
        statoarchivio = leggicampi(handle, indiceconto, vmx::ModeEqual, conto, campi, r, &valore);
        for (; statoarchivio == 0 && valore == cercato;
             statoarchivio =
                 leggicampi(handle, indiceconto, vmx::ModeNext, QString(), campi, r, &valore)) {
            if ((r.*data).isEmpty()) continue;
            // riga runs with the lock held, so the names it looks up are read inside it too.
            if (auto scheda = riga(r))
                trovate.emplace_back(primilettere(r.*data, larghezzadata).toUtf8(),
                                     std::move(*scheda));
        }
        // statoarchivio is shared by every read, so it is handed over before chiudi() or another
        // read can change it.
        esito.letto(statoarchivio, archivio, posizione);
    }
    chiudi();
    // Rows with equal date keys keep the order of the walk, which a plain sort would not promise.
    std::stable_sort(trovate.begin(), trovate.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& t : trovate)
        righe.push_back(std::move(t.second));
}

} // namespace

// Needs hpc already open and overwrites the shared letturapc. The empty answer covers a failed
// read, an unknown name and a record that is not of type "cc"; only the first is told here.
std::optional<QString> contoscheda(const QString& nome) {
    QString codice;
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, nome, letturapc, nullptr, &codice);
    // A read that failed tells nothing of the name: the disk's error is told.
    if (riportaricerca({statoarchivio}, 1, 2645)) return std::nullopt;
    if (statoarchivio != 0 || letturapc.tipo != QLatin1String("cc")) return std::nullopt;
    return codice;
}

// An empty list means no rows in the range; nullopt means a failure, already told.
std::optional<std::vector<RigaScheda>> righescheda(const QString& conto, const QString& dal,
                                                   const QString& al) {
    std::vector<RigaScheda> righe;
    EsitoLettura esito;
    NomiConti nomi(esito, 2644);
    // Text comparison follows the calendar only because the dates are yyyymmdd: "20240131" comes
    // before "20240201". Both ends are included.
    const auto dentro = [&](const QString& data) { return data >= dal && data <= al; };
    // The ten numbers match the ten fields used here, the index date among them; a further field
    // read by the function needs its number in the list.
    leggiregistro<RecIa>(
        hia, apriia, chiudiia, 12, 13, &RecIa::data_protocollo, {2, 3, 4, 5, 6, 10, 11, 12, 13, 14},
        conto,
        [&](const RecIa& r) -> std::optional<RigaScheda> {
            const QString data = dataaaaammgg(r.data_registrazione);
            if (r.conto != conto || !dentro(data)) return std::nullopt;
            // The description is the supplier's name, or causale when the row has no supplier. The
            // amount adds the non-deductible part to the taxable one.
            return RigaScheda{data,
                              r.protocollo,
                              r.numero_documento,
                              r.data_documento,
                              r.fornitore.isEmpty() ? r.causale : nomi.nome(r.fornitore),
                              Importo::dadoublepari(r.imponibile) +
                                  Importo::dadoublepari(r.importo_indetraibile)};
        },
        righe, esito, 6, 2641);
    leggiregistro<RecIv>(
        hiv, apriiv, chiudiiv, 11, 13, &RecIv::data_numero, {2, 3, 4, 5, 9, 10, 11, 12, 13}, conto,
        [&](const RecIv& r) -> std::optional<RigaScheda> {
            const QString data = dataaaaammgg(r.data_registrazione);
            if (r.conto != conto || !dentro(data)) return std::nullopt;
            return RigaScheda{data,
                              QString(),
                              r.numero_documento,
                              r.data_documento,
                              r.cliente.isEmpty() ? r.annotazione : nomi.nome(r.cliente),
                              Importo::dadoublepari(r.imponibile) +
                                  Importo::dadoublepari(r.importo_aggiuntivo)};
        },
        righe, esito, 5, 2642);
    // The date is compared as it stands, without the conversion the other two registers need, and
    // number, document date and protocol stay empty.
    leggiregistro<RecIc>(
        hic, apriic, chiudiic, 9, 8, &RecIc::data, {2, 3, 4, 8, 9}, conto,
        [&](const RecIc& r) -> std::optional<RigaScheda> {
            if (r.conto != conto || !dentro(r.data)) return std::nullopt;
            return RigaScheda{
                r.data,
                QString(),
                QString(),
                QString(),
                r.descrizione,
                Importo::dadoublepari(r.imponibile) + Importo::dadoublepari(r.importo_aggiuntivo)};
        },
        righe, esito, 7, 2643);
    if (esito.riporta()) return std::nullopt;
    // Each register arrives in its own index order, so the rows are merged by registration date.
    // Those of the same day stay in the order of reading: hia, hiv, then hic.
    std::stable_sort(righe.begin(), righe.end(),
                     [](const RigaScheda& a, const RigaScheda& b) { return a.data < b.data; });
    return righe;
}

// Expects rows already sorted. With none it still gives a page with the heading and the total.
std::vector<QStringList> paginescheda(const std::vector<RigaScheda>& righe, const QString& nome,
                                      int righeperpagina) {
    SchemaRapporto schema;
    schema.titolo = QStringLiteral("SCHEDA CONTABILE: ") + nome;
    schema.lunghezzariga = 95;
    schema.spaziprimatitolo = 26;
    schema.spazidopotitolo = 2;
    schema.colonne = QStringLiteral("Data reg.   Prot. Data doc.  Num.             Descrizione    "
                                    "                      Importo");
    const QString regola = rigarapporto(schema.lunghezzariga);
    PagineRapporto pagine;
    pagine.scrivi(intestazionerapporto(schema, 1));
    Importo totale;
    for (const RigaScheda& r : righe) {
        // The page breaks before the row after the one that passed its last line, so that the
        // total stays under the last row.
        if (pagine.contatore() > righeperpagina) {
            pagine.scrivi(regola);
            pagine.nuovapagina();
            // The page number is the count of pages, so it is taken after nuovapagina() has added
            // the new one.
            pagine.scrivi(intestazionerapporto(schema, static_cast<int>(pagine.pagine().size())));
            pagine.azzera(5);
        }
        const double protocollo = valoretesto(r.protocollo);
        // The widths, 10+1+6+1+10+1+16+1+31+13 = 90, keep each value under its title in
        // schema.colonne; changing one means moving the titles too. A protocol of zero is left
        // blank.
        pagine.scrivi(dataconbarre(dataggmmaaaa(r.data)) + QLatin1Char(' ') +
                      colonnadestra(protocollo == 0.0 ? QString() : testovalore(protocollo), 6) +
                      QLatin1Char(' ') + colonnasinistra(r.datadocumento, 10) + QLatin1Char(' ') +
                      colonnasinistra(r.numero, 16) + QLatin1Char(' ') +
                      colonnasinistra(r.descrizione, 31) +
                      colonnadestra(formattaimporto(r.importo), 13));
        totale += r.importo;
    }
    // Written once, after the loop and without a page check, so it can pass righeperpagina; it
    // sums the rows of all the pages.
    pagine.scrivi({QString(), QStringLiteral("Totale: ") + formattaimporto(totale)});
    return pagine.pagine();
}
