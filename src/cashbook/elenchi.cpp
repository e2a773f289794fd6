/*
 * Reads the register and turns its entries into the texts and totals the windows show. vociperiodo
 * fetches one side of a period; intestazionielenco, larghezzeelenco, celleelenco and
 * colonnanumericaelenco then describe the same columns by position, so a column added to one must
 * be added to all four. ritenutesubite stands apart: it sums the withholding by client over the
 * whole register, then walks the clients' archive for their names. A failed read gives no result
 * instead of a partial one.
 */
#include "cashbook/elenchi.h"

#include "cashbook/scadenzeaperte.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/shared.h"

#include <map>

namespace {

// Goes through Importo so that cells and total are formatted alike.
QString importo(double valore) {
    return formattaimporto(Importo::dadouble(valore));
}

} // namespace

std::optional<std::vector<VocePp>> vociperiodo(const QString& dal, const QString& al,
                                               bool incassi) {
    std::vector<VocePp> voci;
    const std::string da = dal.toStdString(), a = al.toStdString();
    apripp();
    // apripp leaves its outcome in statoarchivio; after a failed opening the function returns
    // without chiudipp.
    if (statoarchivio != 0) return std::nullopt;
    // The period through the date index, of one side only: the other side's entries, as many
    // as these or more, are passed over inside the read.
    std::vector<vmx::Entry> trovate;
    const int16_t lettura = VmxGetRange(hpp, 1, da, a, 6, incassi ? "c" : "f", trovate);
    // Closed before the outcome is tested, so the failure path leaves no open register behind.
    chiudipp();
    if (lettura != 0) {
        // erroriarchivio is not passed the read's code, so it is put in statoarchivio first.
        statoarchivio = lettura;
        erroriarchivio(OpLettura, archiviocatalogo("pp").numero, 1807);
        return std::nullopt;
    }
    voci.reserve(trovate.size());
    // The range can bring in entries whose cut date matches an end of the period, so the full date
    // is compared again, both ends included: for 20240110 to 20240120 an entry of 20240121 is
    // dropped.
    for (const vmx::Entry& e : trovate) {
        // The index holds the date cut to its width.
        const std::string& registrata = testocampo(e.record, 0);
        if (registrata >= da && registrata <= a)
            voci.push_back({QString::fromStdString(e.primary), RecPp::fromRecord(e.record)});
    }
    return voci;
}

// 11 headings for collections, 9 for payments. The last is blank and pairs with the blank cell
// that closes each row.
QStringList intestazionielenco(bool incassi) {
    if (incassi)
        return {QStringLiteral("Data"),
                QStringLiteral("N. fatt."),
                QStringLiteral("Data fatt."),
                QStringLiteral("Nominativo/Descrizione"),
                QStringLiteral("Incasso"),
                QStringLiteral("Importo compenso"),
                QStringLiteral("Ritenuta acconto"),
                QStringLiteral("Rimborso spese"),
                QStringLiteral("Cassa previd."),
                QStringLiteral("Iva"),
                QString()};
    return {QStringLiteral("Data"),
            QStringLiteral("N. fatt."),
            QStringLiteral("Data fatt."),
            QStringLiteral("Prot."),
            QStringLiteral("Nominativo/Descrizione"),
            QStringLiteral("Pagamento"),
            QStringLiteral("Imponibile"),
            QStringLiteral("Iva"),
            QString()};
}

std::vector<int> larghezzeelenco(bool incassi) {
    if (incassi) return {85, 70, 85, 210, 90, 120, 120, 110, 100, 80, 30};
    return {85, 120, 85, 60, 210, 90, 90, 90, 30};
}

std::optional<QStringList> celleelenco(const RecPp& v, bool incassi) {
    // An entry of origin 2 carries its own description and needs no lookup: letto then stays Ok
    // and the test below passes.
    const bool altro = v.origine == 2;
    EsitoRicerca letto{vmx::Ok};
    const QString nome = altro ? v.descrizione : nomepercodice(v.anagrafica, &letto);
    if (riportaricerca(letto, 1, 1808)) return std::nullopt;
    // The stored date is turned round and given slashes: 20240305 is shown as 05/03/2024.
    const QString data = dataconbarre(dataggmmaaaa(v.data_registrazione));
    if (incassi) {
        const long long numero = numeroiniziale(v.numero_documento);
        // A number that reads as 0 is left blank. Five cells, five amounts or blanks and the
        // closing blank make the 11 columns; the blanks of an other entry keep the rows aligned.
        QStringList celle{data, numero == 0 ? QString() : QString::number(numero), v.data_documento,
                          nome, importo(v.importo_pagato)};
        if (altro)
            celle << QString() << QString() << QString() << QString() << QString();
        else
            celle << importo(v.importo_netto) << importo(v.ritenuta) << importo(v.spese)
                  << importo(v.cassa_previdenza) << importo(v.iva);
        celle << QString();
        return celle;
    }
    const long long protocollo = numeroiniziale(v.protocollo);
    // Here the number is shown as stored, and the protocol is blank only if its field is empty: a
    // stored "0" is shown as 0. Six cells, two and the closing blank make 9.
    QStringList celle{data,
                      v.numero_documento,
                      v.data_documento,
                      v.protocollo.isEmpty() ? QString() : QString::number(protocollo),
                      nome,
                      importo(v.importo_pagato)};
    if (altro)
        celle << QString() << QString();
    else
        celle << importo(v.importo_netto) << importo(v.iva);
    celle << QString();
    return celle;
}

// Adds in Importo, not in double, so binary fractions do not pile up over a long list. No entries
// give a zero amount.
Importo totaleelenco(const std::vector<VocePp>& voci) {
    Importo totale;
    for (const VocePp& v : voci)
        totale += Importo::dadouble(v.voce.importo_pagato);
    return totale;
}

// With columns counted from 1, the numbers start at the paid amount: 5 for collections, 6 for
// payments, where column 4, the protocol, stays text.
bool colonnanumericaelenco(bool incassi, int colonna) {
    return incassi ? colonna >= 5 : colonna >= 6;
}

RitenuteSubite ritenutesubite() {
    // The withholding of every collection, by client; a walk cut by a failed read is no total.
    EsitoLettura esito;
    // A client's sum starts from a zero Importo the first time its code is met.
    std::map<QString, Importo> perclienti;
    if (esito.apri(apripp)) {
        const int16_t archiviopp = archiviocatalogo("pp").numero;
        RecPp v;
        if (esito.letto(VmxBOF(hpp, 0), archiviopp, 1809))
            while (esito.letto(leggirecord(hpp, 0, vmx::ModeNext, QString(), v), archiviopp, 1809))
                if (v.tipo == u"c") perclienti[v.anagrafica] += Importo::dadouble(v.ritenuta);
        chiudipp();
    }

    // The second pass gives the names. It uses hpc without opening it, so that archive must be
    // open already, and is skipped if the first pass failed.
    RitenuteSubite r;
    RecPc c;
    QString codice;
    QString nome;
    if (!esito.fallita() && esito.letto(VmxBOF(hpc, 1), 1, 1810))
        while (esito.letto(leggirecord(hpc, 1, vmx::ModeNext, QString(), c, &nome, &codice), 1,
                           1810)) {
            // The rows take the order of this walk through index 1; going through the map instead
            // would order them by code.
            if (c.tipo != u"c") continue;
            const auto trovato = perclienti.find(codice);
            if (trovato == perclienti.end()) continue;
            const Importo somma = trovato->second;
            // Withholdings of 100 and -100 cancel out: the client gets no row, and adding its zero
            // leaves the total unchanged.
            if (somma != Importo()) r.righe.push_back({codice, c.descrizione, somma});
            r.totale += somma;
        }
    // Passes the outcome of both walks into the result, so the caller can tell a failure from
    // clients without withholding.
    return dalettura(std::move(r), esito);
}
