#include "reports/riepilogore.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "printing/rapporto.h"

#include <functional>

namespace {

void accumulaquadrore(DatiQuadroRE& dati, const QString& conto, Importo valore) {
    if (leggirecord(hpc, 0, vmx::ModeEqual, conto, letturapc) != 0) return;
    if (letturapc.quadro_re.isEmpty()) return;
    for (ContoQuadroRE& c : dati.conti)
        if (c.codice == conto) {
            c.somma += valore;
            break;
        }
    for (size_t k = 1; k < dati.totali.size(); ++k)
        if (codiciquadrore[k] == letturapc.quadro_re) {
            dati.totali[k] += valore;
            break;
        }
}

// The rows of one registration through the registration-number index, from the first on.
template <typename R>
bool righedellaregistrazione(int32_t handle, int16_t indice, const QString& numero,
                             const std::function<void(const R&)>& riga) {
    R r;
    int16_t stato = leggirecord(handle, indice, vmx::ModeEqual, numero, r);
    if (stato != 0) return false;
    while (stato == 0 && r.numero_registrazione == numero) {
        riga(r);
        stato = leggirecord(handle, indice, vmx::ModeNext, QString(), r);
    }
    return true;
}

// The same in the previous year's register of the company, on a handle of its own; a missing
// archive counts as not found and tells nobody.
// poi reads on in the same register once the registration was found there.
template <typename R>
void righeannoprecedente(const char* codice, int16_t indice, const QString& numero,
                         const std::function<void(const R&)>& riga,
                         const std::function<void(int32_t)>& poi = {}) {
    const QString nome = cartelladati + QString::number(annolavoro.toInt() - 1) + codiceazienda +
                         QString::fromLatin1(codice);
    int32_t handle = 0;
    if (apriarchivio(nome, handle, passwordarchivio) != 0) return;
    if (righedellaregistrazione<R>(handle, indice, numero, riga) && poi) poi(handle);
    VmxClose(handle);
}

// The non-deductible VAT postings of a purchase: each has a registration number of its own, the
// invoice's in field 19 and the invoice's registration date and protocol (index 14).
void postazionicollegate(int32_t handle, const QString& dataprotocollo, const QString& numero,
                         const std::function<void(const RecIa&)>& riga) {
    if (dataprotocollo.isEmpty()) return;
    RecIa r;
    int16_t stato = leggirecord(handle, 14, vmx::ModeEqual, dataprotocollo, r);
    while (stato == 0 && r.data_protocollo == dataprotocollo) {
        if (r.numero_registrazione != numero && r.registrazione_collegata == numero) riga(r);
        stato = leggirecord(handle, 14, vmx::ModeNext, QString(), r);
    }
}

} // namespace

DatiQuadroRE raccogliquadrore(const QString& dal, const QString& al) {
    DatiQuadroRE dati;
    RecPc conto;
    QString codice;
    VmxBOF(hpc, 1);
    while (leggirecord(hpc, 1, vmx::ModeNext, QString(), conto, nullptr, &codice) == 0)
        if (conto.tipo == QLatin1String("cc") && !conto.quadro_re.isEmpty())
            dati.conti.push_back({codice, conto.descrizione, conto.quadro_re, Importo()});

    apripp();
    statoarchivio = 0;
    VmxBOF(hpp, 0);
    while (statoarchivio == 0) {
        statoarchivio = leggirecord(hpp, 0, vmx::ModeNext, QString(), letturapp);
        if (statoarchivio != 0) break;
        const RecPp p = letturapp;
        if (p.data_registrazione < dal || p.data_registrazione > al) continue;
        if (p.origine == 1 || p.origine == 2) {
            if (!p.conto.isEmpty())
                accumulaquadrore(dati, p.conto, Importo::dadoublepari(p.importo_netto));
            continue;
        }
        if (p.origine != 0 || p.numero_registrazione.isEmpty()) continue;
        if (p.tipo == QLatin1String("c")) {
            const std::function<void(const RecIv&)> riga = [&dati](const RecIv& r) {
                if (!r.conto.isEmpty())
                    accumulaquadrore(dati, r.conto, Importo::dadoublepari(r.imponibile));
            };
            apriiv();
            if (statoarchivio == 0 &&
                !righedellaregistrazione(hiv, 14, p.numero_registrazione, riga))
                righeannoprecedente<RecIv>("iv", 14, p.numero_registrazione, riga);
            const int16_t apertura = statoarchivio;
            chiudiiv();
            if (apertura != 0) break;
        } else if (p.tipo == QLatin1String("f")) {
            // A paid purchase counts its taxable and the non-deductible VAT posted with it.
            QString dataprotocollo;
            const std::function<void(const RecIa&)> riga = [&dati,
                                                            &dataprotocollo](const RecIa& r) {
                dataprotocollo = r.data_protocollo;
                if (!r.conto.isEmpty())
                    accumulaquadrore(dati, r.conto,
                                     Importo::dadoublepari(r.imponibile) +
                                         Importo::dadoublepari(r.importo_indetraibile));
            };
            // The postings are in the register of their invoice, last year's for last year's.
            const auto collegate = [&](int32_t registro) {
                postazionicollegate(registro, dataprotocollo, p.numero_registrazione, riga);
            };
            apriia();
            if (statoarchivio == 0) {
                if (righedellaregistrazione(hia, 15, p.numero_registrazione, riga))
                    collegate(hia);
                else
                    righeannoprecedente<RecIa>("ia", 15, p.numero_registrazione, riga, collegate);
            }
            const int16_t apertura = statoarchivio;
            chiudiia();
            if (apertura != 0) break;
        }
    }
    chiudipp();
    return dati;
}

std::vector<QStringList> paginequadrore(const DatiQuadroRE& dati, const TestataQuadroRE& testata,
                                        bool dettaglio, int righeperpagina) {
    const int larghezza = dettaglio ? 98 : 95;
    const QString regola = rigarapporto(larghezza);
    const QString titolo = QStringLiteral("Data: ") + testata.datastampa +
                           QString(16, QLatin1Char(' ')) +
                           QStringLiteral("RIEPILOGO DATI QUADRO RE       dal ") + testata.dal +
                           QStringLiteral(" al ") + testata.al;
    const QString colonne = QStringLiteral("Descrizione") + QString(61, QLatin1Char(' ')) +
                            (dettaglio ? QStringLiteral("       Importo      Totale")
                                       : QStringLiteral("       Importo"));
    PagineRapporto pagine;
    pagine.scrivi({regola, titolo, letturadataz.ragione_sociale, letturadataz.indirizzo,
                   letturadataz.citta, QStringLiteral("P.IVA ") + letturadataz.partita_iva, regola,
                   colonne});
    pagine.azzera(5);
    const auto controlla = [&] {
        if (pagine.contatore() <= righeperpagina) return;
        pagine.scrivi(regola);
        pagine.nuovapagina();
        pagine.scrivi({regola, titolo, letturadataz.ragione_sociale, regola, colonne});
        pagine.azzera(5);
    };
    // The detailed form's amounts of a line in 13 columns, the totals form's in 14.
    const int colonnaimporto = dettaglio ? 13 : 14;
    const int colonnatesto = dettaglio ? 79 : 66;
    const int colonnatotale = dettaglio ? 85 : 72;
    const auto importo = [](Importo v, int n) { return colonnadestra(formattaimporto(v), n); };
    const auto righe = [&](int da, int a) {
        Importo somma;
        for (int k = da; k <= a; ++k) {
            pagine.scrivi(colonnasinistra(codiciquadrore[k], 6) +
                          colonnasinistra(descrizioniquadrore[k], colonnatesto) +
                          importo(dati.totali[k], colonnaimporto));
            somma += dati.totali[k];
            if (!dettaglio) {
                controlla();
                continue;
            }
            for (const ContoQuadroRE& c : dati.conti) {
                if (c.riga != codiciquadrore[k] || c.somma == Importo()) continue;
                pagine.scrivi(QString(6, QLatin1Char(' ')) + colonnasinistra(c.nome, 66) +
                              importo(c.somma, 14));
                controlla();
            }
            controlla();
        }
        return somma;
    };
    const Importo compensi = righe(2, 5);
    pagine.scrivi({QString(),
                   colonnasinistra(QStringLiteral("RE6   Totale compensi"), colonnatotale) +
                       importo(compensi, colonnaimporto),
                   QString()});
    controlla();
    const Importo spese = righe(7, 19);
    pagine.scrivi(QString());
    pagine.scrivisenzacontare(
        {colonnasinistra(QStringLiteral("RE20  Totale spese"), colonnatotale) +
             importo(spese, colonnaimporto),
         QString(),
         colonnasinistra(QStringLiteral("RE21  Reddito o perdita"), colonnatotale) +
             importo(compensi - spese, colonnaimporto)});
    return pagine.pagine();
}
