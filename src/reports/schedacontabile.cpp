#include "reports/schedacontabile.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/valore.h"
#include "printing/rapporto.h"

#include <algorithm>

namespace {

QString nomecontroparte(const QString& codice, const QString& testo) {
    if (codice.isEmpty()) return testo;
    RecPc conto;
    return leggirecord(hpc, 0, vmx::ModeEqual, codice, conto) == 0 ? conto.descrizione : QString();
}

// Every row of a register in the order of its date index; riga answers the card's row of the
// account, if the record is one.
template <typename R, typename F>
void leggiregistro(int32_t& handle, void (*apri)(), void (*chiudi)(), int16_t indice, F riga,
                   std::vector<RigaScheda>& righe) {
    apri();
    statoarchivio = 0;
    VmxBOF(handle, indice);
    R r;
    while ((statoarchivio = leggirecord(handle, indice, vmx::ModeNext, QString(), r)) == 0)
        if (auto scheda = riga(r)) righe.push_back(std::move(*scheda));
    chiudi();
}

} // namespace

std::optional<QString> contoscheda(const QString& nome) {
    QString codice;
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, nome, letturapc, nullptr, &codice);
    if (statoarchivio != 0 || letturapc.tipo != QLatin1String("cc")) return std::nullopt;
    return codice;
}

std::vector<RigaScheda> righescheda(const QString& conto, const QString& dal, const QString& al) {
    std::vector<RigaScheda> righe;
    const auto dentro = [&](const QString& data) { return data >= dal && data <= al; };
    leggiregistro<RecIa>(
        hia, apriia, chiudiia, 14,
        [&](const RecIa& r) -> std::optional<RigaScheda> {
            const QString data = dataaaaammgg(r.data_registrazione);
            if (r.conto != conto || !dentro(data)) return std::nullopt;
            return RigaScheda{data,
                              r.protocollo,
                              r.numero_documento,
                              r.data_documento,
                              nomecontroparte(r.fornitore, r.causale),
                              Importo::dadoublepari(r.imponibile) +
                                  Importo::dadoublepari(r.importo_indetraibile)};
        },
        righe);
    leggiregistro<RecIv>(
        hiv, apriiv, chiudiiv, 13,
        [&](const RecIv& r) -> std::optional<RigaScheda> {
            const QString data = dataaaaammgg(r.data_registrazione);
            if (r.conto != conto || !dentro(data)) return std::nullopt;
            return RigaScheda{data,
                              QString(),
                              r.numero_documento,
                              r.data_documento,
                              nomecontroparte(r.cliente, r.annotazione),
                              Importo::dadoublepari(r.imponibile) +
                                  Importo::dadoublepari(r.importo_aggiuntivo)};
        },
        righe);
    leggiregistro<RecIc>(
        hic, apriic, chiudiic, 2,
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
        righe);
    std::stable_sort(righe.begin(), righe.end(),
                     [](const RigaScheda& a, const RigaScheda& b) { return a.data < b.data; });
    return righe;
}

std::vector<QStringList> paginescheda(const std::vector<RigaScheda>& righe, const QString& nome,
                                      int righeperpagina) {
    const QString regola = rigarapporto(95);
    const QStringList intestazione = {
        regola,
        QStringLiteral("Data: ") + dataodierna + QString(26, QLatin1Char(' ')) +
            QStringLiteral("SCHEDA CONTABILE: ") + nome,
        letturadataz.ragione_sociale, regola,
        QStringLiteral("Data reg.   Prot. Data doc.  Num.             Descrizione                  "
                       "        Importo")};
    PagineRapporto pagine;
    pagine.scrivi(intestazione);
    Importo totale;
    for (const RigaScheda& r : righe) {
        const double protocollo = valoretesto(r.protocollo);
        pagine.scrivi(dataconbarre(dataggmmaaaa(r.data)) + QLatin1Char(' ') +
                      colonnadestra(protocollo == 0.0 ? QString() : testovalore(protocollo), 6) +
                      QLatin1Char(' ') + colonnasinistra(r.datadocumento, 10) + QLatin1Char(' ') +
                      colonnasinistra(r.numero, 16) + QLatin1Char(' ') +
                      colonnasinistra(r.descrizione, 31) +
                      colonnadestra(formattaimporto(r.importo), 13));
        totale += r.importo;
        if (pagine.contatore() > righeperpagina) {
            pagine.scrivi(regola);
            pagine.nuovapagina();
            pagine.scrivi(intestazione);
            pagine.azzera(5);
        }
    }
    pagine.scrivi({QString(), QStringLiteral("Totale: ") + formattaimporto(totale)});
    return pagine.pagine();
}
