// The VAT settlement as data: the VAT codes in their 25 slots, the register totals of the
// period by code sorted into classes, the split-payment deduction, the previous balance, the
// deductible VAT, the balance, the interest on a quarterly debit, and what a final run carries
// into the balances record "si". The printout lays these out (stampaliquidazione.h); nothing
// here draws.
#pragma once

#include "common/letturacampi.h"
#include "common/money.h"
#include "common/shared.h"
#include "common/slotiva.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct RecSi;

// One slot of the VAT code table, as "civa" holds it under the slot's key.
struct CodiceIva {
    QString codice; // "" when the slot is empty
    double aliquota = 0.0;
    int16_t indetraibile = 0;
    QString descrizione;
};
using TabellaCodiciIva = std::array<CodiceIva, 25>;

// Reads the slots from "civa" (hciva, kept open for the run), as leggislotiva: statoarchivio is
// left at 0 when the table was read, at the failure, told once, when it was not.
using PosizioniCodici = std::array<int16_t, 25>;
TabellaCodiciIva leggicodiciiva(const PosizioniCodici& posizioni);
PosizioniCodici posizioniperiodiche(); // 971..993, "07"/"08" and "09"/"10" sharing one
PosizioniCodici posizioniannuali();    // 1001..1025

// Element 1..13 of the balances record.
double elementosi(const RecSi& saldi, int elemento);
void impostaelementosi(RecSi& saldi, int elemento, double valore);

// Opens "si", reads the record "1" into letturasi (reported at posizione) and closes it. A
// failed read answers all balances 0 rather than whatever the buffer held before; stato, when
// given, gets the open's or the read's status (1: no record).
RecSi leggisaldiiva(int16_t posizione, int16_t* stato = nullptr);

// Replaces one element of the balances record (or, when elemento is 13, the previous-year
// credit) in one transaction, on a fresh read of the record; the read reported at
// posizionelettura, the write and the commit at posizionescrittura. Nothing is written when
// the read fails. Answers whether the change was committed.
bool scrivielementosi(int elemento, double valore, int16_t posizionelettura,
                      int16_t posizionescrittura);

enum class PeriodoIva { Mese, Trimestre, Anno };

struct SceltaLiquidazione {
    PeriodoIva periodo = PeriodoIva::Mese;
    int mese = 1;      // 1..12, read when monthly
    int trimestre = 1; // 1..4, read when quarterly
    bool arrotondaeuro = false;
    bool prorata = false;
    double percentualeprorata = 0.0;
    bool interessi = false;
    double tassointeressi = 0.0;
    bool definitiva = false;
};

// The element of "si" that holds the balance brought into the period, and the one a final run
// writes (0 for the year, which writes nothing).
int elementoprecedente(const SceltaLiquidazione& scelta);
int elementoperiodo(const SceltaLiquidazione& scelta);

// The month texts "01".."12" whose rows belong to the period; none for the year, whose rows
// all count whatever their month field holds.
std::vector<QString> mesiperiodo(const SceltaLiquidazione& scelta);
bool meseinperiodo(const std::vector<QString>& mesi, const QString& mese);

// Hands each row of a VAT register whose month is in the period to riga, with the fields
// listed as the engine gives them (leggivalori; field 1, the month, among them when there are
// months): a month's rows through the month key, so that a month costs its own rows; the whole
// register for the year, in the order it is stored, as totals need none (riga reads no register
// meanwhile), or where the register has no month key yet. Answers what ended the walk, and
// leaves it in statoarchivio: 1 at its end, above 1 when a read failed, the rows handed so far
// then being no period's.
template <typename F>
int16_t valoriperiodo(int32_t handle, const std::vector<QString>& mesi,
                      const std::vector<int16_t>& campi, F&& riga) {
    if (mesi.empty()) {
        statoarchivio = VmxScan(handle, campi, std::ref(riga));
        if (statoarchivio == 0) statoarchivio = 1;
        return statoarchivio;
    }
    vmx::Record r;
    const auto posizione =
        static_cast<size_t>(std::find(campi.begin(), campi.end(), 1) - campi.begin());
    static const std::string nessuno;
    const auto mesedellariga = [&]() -> const std::string& {
        return posizione < r.size() ? testocampo(r, posizione) : nessuno;
    };
    // A register without the month key answers BadArgument for it.
    statoarchivio = VmxBOF(handle, vmx::KeyMonth);
    if (statoarchivio == vmx::BadArgument) {
        statoarchivio = VmxBOF(handle, 0);
        if (statoarchivio != 0) return statoarchivio;
        while ((statoarchivio = leggivalori(handle, 0, vmx::ModeNext, std::string(), campi, r)) ==
               0)
            if (meseinperiodo(mesi, QString::fromStdString(mesedellariga()))) riga(r);
        return statoarchivio;
    }
    if (statoarchivio != 0) return statoarchivio;
    // The key holds more characters than a month has: a month's entries are the rows whose
    // field is that month.
    for (const QString& mese : mesi) {
        const std::string valore = mese.toStdString();
        statoarchivio = leggivalori(handle, vmx::KeyMonth, vmx::ModeEqual, valore, campi, r);
        while (statoarchivio == 0 && mesedellariga() == valore) {
            riga(r);
            statoarchivio =
                leggivalori(handle, vmx::KeyMonth, vmx::ModeNext, std::string(), campi, r);
        }
        if (statoarchivio > 1) return statoarchivio;
    }
    statoarchivio = 1;
    return statoarchivio;
}

// The same with each row made a record of type R, the other fields empty.
template <typename R, typename F>
int16_t righeperiodo(int32_t handle, const std::vector<QString>& mesi,
                     const std::vector<int16_t>& campi, F&& riga) {
    R r;
    return valoriperiodo(handle, mesi, campi, [&](const vmx::Record& valori) {
        assegnacampi(valori, campi, r);
        riga(r);
    });
}

struct TotaleCodice {
    int slot = 0;
    Importo imponibile;
    Importo iva;
};

struct ClasseIva {
    std::vector<TotaleCodice> righe; // in slot order
    Importo imponibile;
    Importo iva;
};

struct Liquidazione {
    // A read failed, told: no figure below is the period's, and nothing is printed or written.
    bool fallita = false;
    TabellaCodiciIva codici;
    ClasseIva acquistinormale, acquistiindetraibile, acquistiesente;
    ClasseIva venditenormale; // its totals after the split-payment deduction
    ClasseIva venditeesente;
    Importo splitimponibile, splitiva;

    Importo precedente; // P
    Importo acquisti;   // A, after the whole-euro rounding when chosen
    Importo detraibile; // D
    Importo vendite;    // V, after the whole-euro rounding when chosen
    Importo saldo;      // B: a credit when >= 0

    bool coninteressi = false;
    Importo interessi;    // I
    Importo totaledebito; // T

    // What a final run writes: the element and its new value.
    int elementoscritto = 0;
    std::optional<Importo> dascrivere;
};

// Whole euros, halves up also below zero (-2,5 gives -2).
Importo euriintero(Importo importo);
// Cents, halves up also below zero.
Importo centesimiinsu(Importo importo);

// The totals by code of the rows of "ia" or "iv" in the period, from the register the caller
// holds open (hia, hiv) under its read lock.
struct TotaliRegistro {
    std::array<Importo, 25> imponibile{};
    std::array<Importo, 25> iva{};
    Importo splitimponibile, splitiva; // sales only
    int16_t stato = vmx::NotFound;     // the walk's (valoriperiodo)
};
// splitsenzacodice: a split-payment row with an empty code still counts in the split-payment
// totals (the annual settlement).
TotaliRegistro sommaacquisti(const TabellaCodiciIva& codici, const std::vector<QString>& mesi);
TotaliRegistro sommavendite(const TabellaCodiciIva& codici, const std::vector<QString>& mesi,
                            bool splitsenzacodice);

// Steps that need no archive: classes from the totals, then rounding, deduction, balance,
// interest and the value a final run writes. minimo is pg_importo_liquidazione_iva.
void classifica(Liquidazione& l, const TotaliRegistro& acquisti, const TotaliRegistro& vendite);
void chiudiliquidazione(Liquidazione& l, const SceltaLiquidazione& scelta, double minimo);

// The whole computation over the archives: the VAT codes, the balances record, both
// registers. Writes nothing. An open or a read that fails is told once and answers fallita,
// with nothing to write.
Liquidazione calcolaliquidazione(const SceltaLiquidazione& scelta, double minimo);

// The final write of a computed periodic settlement (nothing for the year, a provisional run or
// one whose read failed). Answers whether "si" was changed.
bool scriviliquidazione(const Liquidazione& l);
