/*
 * Works out a VAT settlement for a month, a quarter or the year, and stores the balance of a final
 * run. calcolaliquidazione reads the codes, the previous balance and both registers into totals
 * held by slot; classifica sorts these into classes, and chiudiliquidazione turns them into
 * balance, interest and the value to store. The order matters, as each step reads fields set
 * before it. Storing is a separate call, scriviliquidazione, made on the finished result. Archive
 * status travels in the global statoarchivio, so it is copied before later calls can overwrite it.
 */
#include "vatsettlement/liquidazione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/slotiva.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int16_t archiviosi = 11;

// Elements count from 1, so element n is at index n - 1. Quarters use the first four entries, the
// same ones as January to April.
constexpr double RecSi::*elementi[13] = {&RecSi::saldo1,
                                         &RecSi::saldo2,
                                         &RecSi::saldo3,
                                         &RecSi::saldo4,
                                         &RecSi::saldo5,
                                         &RecSi::saldo6,
                                         &RecSi::saldo7,
                                         &RecSi::saldo8,
                                         &RecSi::saldo9,
                                         &RecSi::saldo10,
                                         &RecSi::saldo11,
                                         &RecSi::saldo12,
                                         &RecSi::credito_anno_precedente};

// C++ division truncates towards zero, so an inexact negative quotient is lowered by one: -7 / 2
// gives -3 with remainder -1, and the result is -4.
int64_t pavimento(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

Importo valore(double d) {
    return Importo::dadouble(d);
}

// The fields of a walk of the period, and the month (field 1) last when there are months.
std::vector<int16_t> campiperiodo(std::vector<int16_t> campi, const std::vector<QString>& mesi) {
    // Field 1 goes last so that the positions in the callers' enums hold with or without it.
    if (!mesi.empty()) campi.push_back(1);
    return campi;
}

bool contato(Importo imponibile, Importo iva) {
    return imponibile != Importo() || iva != Importo();
}

// Rows and class totals grow together, so a total is the sum of its rows until classifica takes
// the split payment off.
void aggiungi(ClasseIva& classe, int slot, Importo imponibile, Importo iva) {
    classe.righe.push_back({slot, imponibile, iva});
    classe.imponibile += imponibile;
    classe.iva += iva;
}

} // namespace

// Slots 0 to 7 give 971 to 978, slot 8 repeats 978, slots 9 and 10 both give 979, and slots 11 to
// 24 give 980 to 993.
PosizioniCodici posizioniperiodiche() {
    PosizioniCodici p{};
    for (int i = 0; i < 25; ++i)
        // "07" and "08" report at one position, "09" and "10" at the next.
        p[i] = static_cast<int16_t>(i <= 7 ? 971 + i : i <= 10 ? 978 + (i - 7) / 2 : 969 + i);
    return p;
}

PosizioniCodici posizioniannuali() {
    PosizioniCodici p{};
    for (int i = 0; i < 25; ++i)
        p[i] = static_cast<int16_t>(1001 + i);
    return p;
}

TabellaCodiciIva leggicodiciiva(const PosizioniCodici& posizioni) {
    TabellaCodiciIva tabella;
    const auto slot = leggislotiva(posizioni);
    for (size_t i = 0; i < slot.size(); ++i)
        if (const auto& r = slot[i])
            tabella[i] = {r->codice, r->aliquota, r->indetraibile, r->descrizione};
    return tabella;
}

// An element out of range is pulled to the nearest end instead of reading outside the table: 0
// reads saldo1, 14 the previous-year credit.
double elementosi(const RecSi& saldi, int elemento) {
    return saldi.*elementi[std::clamp(elemento, 1, 13) - 1];
}

void impostaelementosi(RecSi& saldi, int elemento, double valore) {
    saldi.*elementi[std::clamp(elemento, 1, 13) - 1] = valore;
}

RecSi leggisaldiiva(int16_t posizione, int16_t* stato) {
    aprisi();
    // Kept apart from the read's status, because the archive is closed below only if this open
    // succeeded.
    const int16_t apertura = statoarchivio;
    if (apertura == 0) {
        statoarchivio = leggirecord(hsi, 0, vmx::ModeEqual, QStringLiteral("1"), letturasi);
        erroriarchivio(OpLettura, archiviosi, posizione);
    }
    // Taken before chiudisi, so that closing cannot alter the answer; when the open failed, this
    // is the open's status.
    const int16_t letto = statoarchivio;
    const RecSi saldi = letto == 0 ? letturasi : RecSi{};
    if (apertura == 0) chiudisi();
    if (stato) *stato = letto;
    return saldi;
}

bool scrivielementosi(int elemento, double valore, int16_t posizionelettura,
                      int16_t posizionescrittura) {
    aprisi();
    bool fatto = false;
    {
        // The inner block ends the transaction object's life before chiudisi closes the archive it
        // was built on.
        vmx::Transaction transazione(hsi);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, archiviosi, posizionescrittura);
        if (statoarchivio == 0) {
            statoarchivio = leggirecord(hsi, 0, vmx::ModeEqual, QStringLiteral("1"), letturasi);
            erroriarchivio(OpLettura, archiviosi, posizionelettura);
        }
        if (statoarchivio == 0) {
            // The whole record is replaced, so the other elements are copied from the read just
            // made inside the transaction and keep their values.
            scritturasi = letturasi;
            impostaelementosi(scritturasi, elemento, valore);
            statoarchivio = scrivirecord(hsi, QStringLiteral("1"), scritturasi, vmx::PutReplace);
            // The commit is tried only after a good write, and the one report below serves a
            // failure of either.
            if (statoarchivio == 0) statoarchivio = transazione.commit();
            erroriarchivio(OpRegistrazione, archiviosi, posizionescrittura);
            fatto = statoarchivio == 0;
        }
    }
    chiudisi();
    return fatto;
}

// March brings in element 2, and so does the third quarter; the first period of a year brings in
// 13, as does the annual settlement.
int elementoprecedente(const SceltaLiquidazione& scelta) {
    switch (scelta.periodo) {
    case PeriodoIva::Mese:
        return scelta.mese <= 1 ? 13 : scelta.mese - 1;
    case PeriodoIva::Trimestre:
        return scelta.trimestre <= 1 ? 13 : scelta.trimestre - 1;
    case PeriodoIva::Anno:
        break;
    }
    return 13;
}

// Counterpart of elementoprecedente: May writes element 5, which June then reads as its previous
// balance.
int elementoperiodo(const SceltaLiquidazione& scelta) {
    switch (scelta.periodo) {
    case PeriodoIva::Mese:
        return std::clamp(scelta.mese, 1, 12);
    case PeriodoIva::Trimestre:
        return std::clamp(scelta.trimestre, 1, 4);
    case PeriodoIva::Anno:
        break;
    }
    return 0;
}

std::vector<QString> mesiperiodo(const SceltaLiquidazione& scelta) {
    std::vector<QString> mesi;
    auto mese = [](int m) { return QString::asprintf("%02d", m); };
    switch (scelta.periodo) {
    case PeriodoIva::Mese:
        mesi.push_back(mese(std::clamp(scelta.mese, 1, 12)));
        break;
    case PeriodoIva::Trimestre: {
        // For the third quarter (3 - 1) * 3 + 1 = 7, giving "07", "08" and "09"; two digits,
        // because months are compared as text.
        const int primo = (std::clamp(scelta.trimestre, 1, 4) - 1) * 3 + 1;
        for (int m = primo; m < primo + 3; ++m)
            mesi.push_back(mese(m));
        break;
    }
    case PeriodoIva::Anno:
        break;
    }
    return mesi;
}

// No months: the whole year, whatever a row's month field holds.
bool meseinperiodo(const std::vector<QString>& mesi, const QString& mese) {
    return mesi.empty() || std::find(mesi.begin(), mesi.end(), mese) != mesi.end();
}

// Amounts count in ten-thousandths: half a euro is added, then the floor taken. -2,51 is -25100,
// plus 5000 is -20100, which floors to -3 euros; plain truncation would give -2.
Importo euriintero(Importo importo) {
    return Importo::dadiecimillesimi(pavimento(importo.diecimillesimi() + 5000, 10000) * 10000);
}

// A cent is 100 units: 1,0050 becomes 10050 + 50 = 10100, so 1,01, while 1,0049 becomes 10099 and
// falls to 1,00.
Importo centesimiinsu(Importo importo) {
    return Importo::dadiecimillesimi(pavimento(importo.diecimillesimi() + 50, 100) * 100);
}

TotaliRegistro sommaacquisti(const TabellaCodiciIva& codici, const std::vector<QString>& mesi) {
    TotaliRegistro t;
    SlotCodici slot(codici);
    // Of each row only what the totals need.
    enum : size_t { Imponibile, Codice, Iva };
    // The record holds the listed fields by position, so the enum must follow the order 6, 7, 9.
    // Rows whose code has no slot are left out of the totals.
    t.stato = valoriperiodo(hia, mesi, campiperiodo({6, 7, 9}, mesi), [&](const vmx::Record& r) {
        const int s = slot.slot(testocampo(r, Codice));
        if (s < 0) return;
        t.imponibile[s] += importocampo(r, Imponibile);
        t.iva[s] += importocampo(r, Iva);
    });
    return t;
}

TotaliRegistro sommavendite(const TabellaCodiciIva& codici, const std::vector<QString>& mesi,
                            bool splitsenzacodice) {
    TotaliRegistro t;
    SlotCodici slot(codici);
    enum : size_t { Imponibile, Codice, Iva, Split };
    t.stato =
        valoriperiodo(hiv, mesi, campiperiodo({5, 6, 8, 17}, mesi), [&](const vmx::Record& r) {
            const std::string& codice = testocampo(r, Codice);
            if (codice.empty() && !splitsenzacodice) return;
            // A split-payment row counts here and again under its code below; classifica later
            // takes the split part off the class total. This comes before the slot test, so a code
            // without a slot still counts as split.
            if (testocampo(r, Split) == "1") {
                t.splitimponibile += importocampo(r, Imponibile);
                t.splitiva += importocampo(r, Iva);
            }
            const int s = slot.slot(codice);
            if (s < 0) return;
            t.imponibile[s] += importocampo(r, Imponibile);
            t.iva[s] += importocampo(r, Iva);
        });
    return t;
}

void classifica(Liquidazione& l, const TotaliRegistro& acquisti, const TotaliRegistro& vendite) {
    for (int i = 0; i < 25; ++i) {
        const CodiceIva& c = l.codici[i];
        const Importo imponibile = acquisti.imponibile[i], iva = acquisti.iva[i];
        // With a rate, either amount is enough to list the code. Without one the taxable amount
        // decides, and the class gets a VAT of zero whatever the rows held.
        if (c.aliquota != 0.0 && contato(imponibile, iva)) {
            if (c.indetraibile == 0)
                aggiungi(l.acquistinormale, i, imponibile, iva);
            else if (c.indetraibile > 0)
                aggiungi(l.acquistiindetraibile, i, imponibile, iva);
        } else if (c.aliquota == 0.0 && imponibile != Importo()) {
            aggiungi(l.acquistiesente, i, imponibile, Importo());
        }
    }
    // Sales have no non-deductible class: a code with a rate enters the normal class only when
    // indetraibile is 0.
    for (int i = 0; i < 25; ++i) {
        const CodiceIva& c = l.codici[i];
        const Importo imponibile = vendite.imponibile[i], iva = vendite.iva[i];
        if (c.aliquota != 0.0 && c.indetraibile == 0 && contato(imponibile, iva))
            aggiungi(l.venditenormale, i, imponibile, iva);
        else if (c.aliquota == 0.0 && imponibile != Importo())
            aggiungi(l.venditeesente, i, imponibile, Importo());
    }
    l.splitimponibile = vendite.splitimponibile;
    l.splitiva = vendite.splitiva;
    // Split-payment VAT is paid by the customer: it leaves the VAT due, not its code's row.
    if (l.splitiva != Importo()) {
        l.venditenormale.imponibile -= l.splitimponibile;
        l.venditenormale.iva -= l.splitiva;
    }
    // Only the normal classes reach the balance; the other classes are kept as figures of their
    // own.
    l.acquisti = l.acquistinormale.iva;
    l.vendite = l.venditenormale.iva;
}

void chiudiliquidazione(Liquidazione& l, const SceltaLiquidazione& scelta, double minimo) {
    if (scelta.arrotondaeuro) {
        l.acquisti = euriintero(l.acquisti);
        l.vendite = euriintero(l.vendite);
    }
    l.detraibile = l.acquisti;
    if (scelta.prorata) {
        // The percentage can bring back cents after the first rounding, hence the second: 1001 at
        // 50 per cent is 500,50, which becomes 501.
        l.detraibile = centesimiinsu(l.acquisti.percentuale(scelta.percentualeprorata));
        if (scelta.arrotondaeuro) l.detraibile = euriintero(l.detraibile);
    }
    // Credits are positive: 100 brought in plus 300 deductible less 450 on sales gives -50, a
    // debit of 50.
    l.saldo = l.precedente + l.detraibile - l.vendite;

    const Importo soglia = valore(minimo);
    const Importo debito = -l.saldo;
    // The comparison is strict: with a minimum of 25, a debit of exactly 25 is not payable and is
    // carried forward as -25.
    const bool dapagare = l.saldo < Importo() && debito > soglia;
    l.coninteressi = scelta.interessi && scelta.tassointeressi > 0.0 && dapagare;
    if (l.coninteressi) {
        // Interest is taken on the whole debit, not on the part above the minimum, and stays out
        // of saldo.
        l.interessi = debito.percentuale(scelta.tassointeressi);
        l.totaledebito = debito + l.interessi;
    }

    l.elementoscritto = elementoperiodo(scelta);
    // Left empty for a provisional run or the year, which scriviliquidazione takes as nothing to
    // write.
    l.dascrivere.reset();
    // A paid debit leaves nothing to carry: the element becomes 0, so that no value of an
    // earlier run stays behind for the next period.
    if (scelta.definitiva && l.elementoscritto > 0) l.dascrivere = dapagare ? Importo() : l.saldo;
}

Liquidazione calcolaliquidazione(const SceltaLiquidazione& scelta, double minimo) {
    const bool anno = scelta.periodo == PeriodoIva::Anno;
    Liquidazione l;
    EsitoLettura esito;
    l.codici = leggicodiciiva(anno ? posizioniannuali() : posizioniperiodiche());
    // Must follow the table read directly, while statoarchivio still holds its outcome.
    esito.riportata(statoarchivio);
    const auto mesi = mesiperiodo(scelta);
    TotaliRegistro acquisti, vendite;
    // The balances and both registers of one state of the year, under one lock; an archive that
    // does not open (told by its opener) leaves nothing to compute.
    const bool si = esito.apri(aprisi), ia = esito.apri(apriia), iv = esito.apri(apriiv);
    if (!esito.fallita()) {
        const vmx::Snapshot lettura(hiv);
        int16_t stato = 0;
        const RecSi saldi = leggisaldiiva(anno ? 1027 : 994, &stato);
        // A missing record is told, and its balances are 0; a failed read brings none.
        esito.riportata(stato);
        l.precedente = valore(elementosi(saldi, elementoprecedente(scelta)));
        if (!esito.fallita()) acquisti = sommaacquisti(l.codici, mesi);
        esito.letto(acquisti.stato, 6, anno ? 1028 : 995);
        if (!esito.fallita()) vendite = sommavendite(l.codici, mesi, anno);
        esito.letto(vendite.stato, 5, anno ? 1029 : 996);
    }
    // The snapshot has ended with its block by now, and just the archives that did open are
    // closed.
    if (iv) chiudiiv();
    if (ia) chiudiia();
    if (si) chiudisi();
    // Partial totals are dropped in favour of an empty result that carries the failure.
    if (esito.fallita()) return dalettura(Liquidazione{}, esito);
    classifica(l, acquisti, vendite);
    chiudiliquidazione(l, scelta, minimo);
    return l;
}

bool scriviliquidazione(const Liquidazione& l) {
    // The test on elementoscritto also guards the clamp in impostaelementosi, where element 0
    // would overwrite saldo1.
    if (l.fallita || !l.dascrivere || l.elementoscritto <= 0) return false;
    return scrivielementosi(l.elementoscritto, l.dascrivere->adouble(), 994, 1000);
}
