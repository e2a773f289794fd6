/*
 * Turns a computed VAT settlement into fixed-width text lines and lays them on the preview
 * window's surface, for the screen or the printer. The periodic and annual builders differ in
 * their title and a flag; one class appends heading, purchases, sales and summary in print order.
 * A run computes first, composes next, writes a final periodic settlement after that and shows the
 * preview last. A failed computation ends the run before a line is composed.
 */
#include "vatsettlement/stampaliquidazione.h"

#include "common/archivi.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "printing/ANTEP.h"
#include "printing/rapporto.h"
#include "printing/superficie.h"

#include <cmath>
#include <optional>

namespace {

QString blanchi(int n) {
    return QString(n, QLatin1Char(' '));
}

// Serves the balances whose label already says credit or debit, so that the sign isn't told twice.
Importo assoluto(Importo i) {
    return i < Importo() ? -i : i;
}

// The headings end where the figures end: a rate row is 4 + 13 + 14 + 14 characters, so the
// taxable amount closes at column 31 and the tax at 45. Change the widths in classe together with
// this text.
const QString testatacodici = QStringLiteral("Aliquota             Imponibile       Imposta");
const QString testataesenti = QStringLiteral("Articolo           Imponibile  ");

// Lines pile up in r_, so one object serves one printout: a second componi would append to the
// first. The settlement and the options are held by reference and must outlive the object; both
// callers build and use it within a single expression.
class Righe {
public:
    Righe(const Liquidazione& l, const OpzioniStampaLiquidazione& o, bool annuale)
        : l_(l), o_(o), annuale_(annuale), sezione_(rigarapporto(o.descrizioni ? 65 : 50)) {}

    QStringList componi(const QString& titolo, const SceltaLiquidazione& scelta) {
        intestazione(titolo);
        r_ << QStringLiteral("                   IVA ACQUISTI") << sezione_;
        classe(QStringLiteral("IVA NORMALE"), l_.acquistinormale);
        separa();
        classe(QStringLiteral("IVA INDETRAIBILE"), l_.acquistiindetraibile);
        separa();
        esenti(l_.acquistiesente);
        r_ << QStringLiteral(" ") << QStringLiteral(" ");
        r_ << QStringLiteral("                   IVA VENDITE ") << sezione_;
        std::optional<TotaleCodice> split;
        // The split payment row depends on the tax alone: with a zero tax it is left out even if a
        // taxable amount is there. Slot 0 is a filler, since classe prints this row under a fixed
        // label and never looks its code up.
        if (l_.splitiva != Importo()) split = TotaleCodice{0, l_.splitimponibile, l_.splitiva};
        classe(QStringLiteral("IVA NORMALE"), l_.venditenormale, split);
        separa();
        esenti(l_.venditeesente);
        r_ << QStringLiteral(" ") << QStringLiteral(" ");
        riepilogo(scelta);
        return r_;
    }

private:
    void intestazione(const QString& titolo) {
        const QString riga = rigarapporto(95);
        r_ << riga << titolo;
        // Both branches add four lines, so hiding the company's data leaves the rest of the page
        // at the same height.
        if (o_.intestazione)
            r_ << letturadataz.ragione_sociale << letturadataz.indirizzo << letturadataz.citta
               << QStringLiteral("P.IVA ") + letturadataz.partita_iva;
        else
            r_ << QString() << QString() << QString() << QString();
        r_ << riga << QStringLiteral(" ");
    }
    // The annual printout keeps a line of two blanks between the sections.
    void separa() {
        if (annuale_) r_ << QStringLiteral("  ");
    }
    void classe(const QString& titolo, const ClasseIva& c,
                const std::optional<TotaleCodice>& split = std::nullopt) {
        r_ << titolo << testatacodici;
        for (const TotaleCodice& t : c.righe) {
            const CodiceIva& codice = l_.codici[t.slot];
            // leftJustified pads but doesn't cut: "22" becomes four characters, while a rate
            // longer than four would push the amounts to the right.
            QString riga = aliquotastampata(codice.aliquota).leftJustified(4) + blanchi(13) +
                           campoimporto(t.imponibile, 14, true) + campoimporto(t.iva, 14, true);
            if (o_.descrizioni) riga += QStringLiteral("  ") + codice.descrizione;
            r_ << riga;
        }
        if (split)
            r_ << sezione_
               << QStringLiteral("Split payment    ") + campoimporto(split->imponibile, 14, false) +
                      campoimporto(split->iva, 14, false);
        r_ << sezione_
           << blanchi(17) + campoimporto(c.imponibile, 14, true) + campoimporto(c.iva, 14, true)
           << sezione_;
    }
    void esenti(const ClasseIva& c) {
        r_ << QStringLiteral("ESENTE - NON SOGGETTO") << testataesenti;
        for (const TotaleCodice& t : c.righe)
            r_ << l_.codici[t.slot].descrizione.leftJustified(15) +
                      campoimporto(t.imponibile, 14, true);
        r_ << sezione_ << blanchi(15) + campoimporto(c.imponibile, 14, true) << sezione_;
    }
    void riepilogo(const SceltaLiquidazione& scelta) {
        // A zero balance counts as a credit. With -120 the label is the debit one and the amount
        // prints as 120. Labels take 19 characters and amounts 15, so the summary's figures end at
        // column 34.
        r_ << (l_.precedente >= Importo() ? QStringLiteral("Credito precedente:")
                                          : QStringLiteral("Debito precedente :")) +
                  campoimporto(assoluto(l_.precedente), 15, false);
        r_ << QStringLiteral("Iva acquisti:      ") + campoimporto(l_.acquisti, 15, false);
        if (scelta.prorata) {
            // The percentage is rounded to a whole number, halves away from zero: 66.5 prints as
            // 67. Its label takes 9 + 3 + 1 = 13 characters, hence the width of 21 to reach column
            // 34 again.
            const long percentuale = std::lround(scelta.percentualeprorata);
            r_ << QStringLiteral("Pro-rata ") +
                      QString::number(percentuale).rightJustified(3).left(3) + QStringLiteral("%") +
                      campoimporto(l_.detraibile, 21, false);
        }
        r_ << QStringLiteral("Iva vendite:       ") + campoimporto(l_.vendite, 15, false);
        r_ << sezione_;
        r_ << (l_.saldo >= Importo() ? QStringLiteral("Iva a credito:     ")
                                     : QStringLiteral("Iva a debito:      ")) +
                  campoimporto(assoluto(l_.saldo), 15, false);
        if (!annuale_ && l_.coninteressi)
            r_ << QStringLiteral("Interessi:         ") + campoimporto(l_.interessi, 15, false)
               << sezione_
               << QStringLiteral("Totale a debito:   ") + campoimporto(l_.totaledebito, 15, false);
        r_ << sezione_ << QStringLiteral(" ");
        // An empty note still takes its line.
        if (!annuale_) r_ << o_.nota1 << o_.nota2;
    }

    const Liquidazione& l_;
    const OpzioniStampaLiquidazione& o_;
    const bool annuale_;
    const QString sezione_;
    QStringList r_;
};

} // namespace

// Fifteen significant digits keep binary noise out of the text. Only the zero before a point is
// dropped: -0.5 gives "-.5", while a plain 0 stays "0".
QString aliquotastampata(double aliquota) {
    QString t = QString::number(aliquota, 'g', 15);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    return t;
}

// The width is a minimum: a longer amount is printed whole and widens its line. With zerovuoto a
// zero becomes blanks of the same width, so the columns after it stay in place.
QString campoimporto(Importo importo, int larghezza, bool zerovuoto) {
    if (zerovuoto && importo == Importo()) return blanchi(larghezza);
    return formattaimporto(importo).rightJustified(larghezza);
}

QStringList righeliquidazione(const Liquidazione& l, const SceltaLiquidazione& scelta,
                              const OpzioniStampaLiquidazione& opzioni) {
    QString titolo = blanchi(28);
    // A period other than the quarter is titled as a month, so an annual choice belongs to
    // righeliquidazioneannuale.
    if (scelta.periodo == PeriodoIva::Trimestre)
        titolo += QStringLiteral("LIQUIDAZIONE IVA  %1° Trimestre").arg(scelta.trimestre);
    else
        titolo += QStringLiteral("LIQUIDAZIONE IVA  Mese: ") + nomimesi[elementoperiodo(scelta)];
    titolo += QStringLiteral("  Anno: ") + annolavoro;
    return Righe(l, opzioni, false).componi(titolo, scelta);
}

QStringList righeliquidazioneannuale(const Liquidazione& l, const SceltaLiquidazione& scelta,
                                     const OpzioniStampaLiquidazione& opzioni) {
    const QString titolo = blanchi(35) + QStringLiteral("LIQUIDAZIONE IVA Anno: ") + annolavoro;
    return Righe(l, opzioni, true).componi(titolo, scelta);
}

bool componiliquidazione(Superficie& superficie, const QString& titolo, const QStringList& righe,
                         bool anteprima) {
    iniziarapporto(superficie, titolo, anteprima);
    for (const QString& riga : righe)
        superficie.scrivitesto(riga);
    return superficie.chiudidocumento();
}

Liquidazione eseguiliquidazione(const SceltaLiquidazione& scelta,
                                const OpzioniStampaLiquidazione& opzioni) {
    Liquidazione l;
    {
        // The inner block ends this object's life before the preview is shown.
        const Clessidra clessidra;
        l = calcolaliquidazione(scelta, letturaparam.pg_importo_liquidazione_iva);
        // What a read could not give is no settlement: nothing printed, nothing written.
        if (l.fallita) return l;
        const bool annuale = scelta.periodo == PeriodoIva::Anno;
        const QStringList righe = annuale ? righeliquidazioneannuale(l, scelta, opzioni)
                                          : righeliquidazione(l, scelta, opzioni);
        const bool uscito =
            componiliquidazione(antep().superficie(), opzioni.nomestampa, righe, opzioni.anteprima);
        // The write comes after the printing because it depends on how the document ended. An
        // annual settlement is never written, even when marked final.
        if (scelta.definitiva && !annuale && definitivadaregistrare(uscito)) scriviliquidazione(l);
    }
    if (opzioni.anteprima)
        mostraantep();
    else
        antep().superficie().impostaanteprima(false);
    return l;
}
