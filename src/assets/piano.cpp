/*
 * Computes, edits and stores depreciation plans as plain tables of rows, with no state of its own.
 * A plan comes from calcolapiano or, out of the asset record, from pianodabene. After an edit the
 * caller passes it either to ricalcolapiano, which may also change, drop or add other rows, or to
 * ricalcolariga, which touches one row; pianoinbene then writes it back. Running sums of
 * percentages are brought back to four decimals at every step, and sums of quotas are compared as
 * Importo. filtrotastipiano judges typed text key by key, numerocella as a whole.
 */
#include "assets/piano.h"

#include "common/money.h"
#include "common/rec_documenti.h"

#include <algorithm>
#include <cmath>

namespace {

// Percentages are summed at four decimals, so that 0,1 + 0,2 reaches 0,3 and no tiny row is
// left over.
double quattro(double valore) {
    return Importo::dadoublepari(valore).adouble();
}

RigaPiano rigaconpercentuale(const RigaPiano& precedente, double percentuale) {
    RigaPiano riga = rigasuccessiva(precedente);
    riga.ordinaria = percentuale;
    riga.totale_perc = percentuale;
    riga.quota_ordinaria = riga.costo * percentuale / 100.0;
    riga.totale = riga.quota_ordinaria;
    return riga;
}

// What a row counts towards 100. The reduction is not added here because totale_perc already
// contains it.
double percentualiriga(const RigaPiano& riga) {
    return riga.totale_perc + riga.anticipata;
}

} // namespace

std::optional<TabellaPiano> calcolapiano(double importo, double percentuale, bool riduzione,
                                         int annoacquisto) {
    if (!(percentuale > 0.0)) return std::nullopt;
    std::vector<double> p;
    if (!riduzione) {
        // 2,5 rows make 2 and 3,5 make 4: the nearest whole number, halves to the even one.
        const double n = std::nearbyint(100.0 / percentuale);
        // Tested while n is still a double, before the cast to size_t.
        if (n > righemassimepiano) return std::nullopt;
        p.assign(static_cast<size_t>(std::max(1.0, n)), percentuale);
    } else {
        p.push_back(percentuale / 2.0);
        // At 20 the first row takes 10 and k = floor(90 / 20) = 4; the five rows add up to 90, so
        // a sixth takes the remaining 10. At 40 the rows 20, 40, 40 reach 100 and nothing is
        // appended.
        const double k = std::floor(quattro(100.0 - p[0]) / percentuale);
        if (k + 2 > righemassimepiano) return std::nullopt;
        for (int i = 0; i < static_cast<int>(k); ++i)
            p.push_back(percentuale);
        double s = 0.0;
        for (double x : p)
            s = quattro(s + x);
        const double resto = quattro(100.0 - s);
        if (resto > 0.0) p.push_back(resto);
    }

    TabellaPiano piano(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        RigaPiano& r = piano[i];
        r.numero = QString::number(i + 1);
        r.anno = QString::number(annoacquisto + static_cast<int>(i));
        r.costo = importo;
        r.ordinaria = p[i];
        r.totale_perc = p[i];
        r.quota_ordinaria = importo * p[i] / 100.0;
        r.totale = Importo::dadoublepari(r.quota_ordinaria).arrotondato().adouble();
    }
    // The cents the rounding left go to the last year.
    const Importo somma = sommaquote(piano);
    // The whole difference lands on the last total, in either direction, while its percentage
    // stays as it is. 1000 at 30 gives three rows of 300 and the last becomes 400; at 15 seven
    // rows of 150 make 1050 and the last drops to 100.
    const Importo dovuto = Importo::dadoublepari(importo);
    if (somma != dovuto)
        piano.back().totale = (Importo::dadouble(piano.back().totale) + dovuto - somma).adouble();
    return piano;
}

bool ricalcolapiano(TabellaPiano& piano, int colonna, int r, double p, double importo) {
    if (piano.empty() || r < 0 || r >= static_cast<int>(piano.size())) return false;
    // An edit of any other column changes nothing here and gets only the comparison at the end.
    if (colonna == ColRiduzione || colonna == ColAnticipata) {
        RigaPiano& modificata = piano[static_cast<size_t>(r)];
        if (colonna == ColRiduzione) {
            modificata.totale_perc = modificata.ordinaria + modificata.riduzione;
            if (modificata.totale_perc < 0.0) modificata.totale_perc = 0.0;
        } else {
            modificata.quota_anticipata = modificata.costo * modificata.anticipata / 100.0;
        }
        int ultima = static_cast<int>(piano.size()) - 1;
        // The last row may hold only a remainder, so it goes back to the full rate and the cut
        // below works the remainder out afresh. When the last row is itself the edited one it is
        // left alone, or its new total percentage would be overwritten.
        if (r < ultima) {
            piano.back().ordinaria = p;
            piano.back().totale_perc = p;
        }
        double t = 0.0;
        for (int g = 0; g <= ultima; ++g) {
            t = quattro(t + percentualiriga(piano[static_cast<size_t>(g)]));
            if (t >= 100.0) {
                ultima = g;
                break;
            }
        }
        // With five rows at 20 and the first raised to 30 the sums run 30, 50, 70, 90, 110: prima
        // is 90 and the last row shrinks to 10.
        if (t > 100.0) {
            double prima = 0.0;
            for (int g = 0; g < ultima; ++g)
                prima = quattro(prima + percentualiriga(piano[static_cast<size_t>(g)]));
            piano[static_cast<size_t>(ultima)].ordinaria = quattro(100.0 - prima);
            piano[static_cast<size_t>(ultima)].totale_perc = quattro(100.0 - prima);
        }
        piano.resize(static_cast<size_t>(ultima) + 1);
        // Without the test on p a zero rate would add rows of zero up to the record's limit.
        if (t < 100.0 && p > 0.0) {
            double d = 100.0;
            for (const RigaPiano& riga : piano)
                d = quattro(d - percentualiriga(riga));
            if (d <= p) {
                if (piano.size() < righemassimepiano)
                    piano.push_back(rigaconpercentuale(piano.back(), d));
            } else {
                // The record holds no row past the last: a plan that would need more stops
                // there.
                while (d > 0.0 && piano.size() < righemassimepiano) {
                    // With 50 left at a rate of 20 the rows added are 20, 20 and 10; d then falls
                    // to -10, which ends the loop.
                    piano.push_back(rigaconpercentuale(piano.back(), d > p ? p : d));
                    d = quattro(d - p);
                }
            }
        }
        for (RigaPiano& riga : piano) {
            riga.quota_ordinaria = riga.costo * riga.totale_perc / 100.0;
            riga.totale = riga.quota_ordinaria + riga.quota_anticipata;
        }
    }
    return sommaquote(piano) > Importo::dadoublepari(importo);
}

// Unlike ricalcolapiano it leaves the other rows and the plan's length alone. Cost 1000, ordinary
// 20, reduction -5 and anticipated 10 give a total percentage of 15 and quotas of 150 + 100 = 250.
void ricalcolariga(RigaPiano& riga) {
    riga.totale_perc = riga.ordinaria + riga.riduzione;
    riga.quota_ordinaria = riga.costo * riga.totale_perc / 100.0;
    riga.quota_anticipata = riga.costo * riga.anticipata / 100.0;
    riga.totale = riga.quota_ordinaria + riga.quota_anticipata;
}

// Text that is no number counts as 0, so a blank row is followed by number 1 and year 1.
RigaPiano rigasuccessiva(const RigaPiano& precedente) {
    RigaPiano riga;
    riga.numero = QString::number(precedente.numero.toInt() + 1);
    riga.anno = QString::number(precedente.anno.toInt() + 1);
    riga.costo = precedente.costo;
    return riga;
}

namespace {

// The whole number a cell's text begins with, as the filter reads it: a sign and digits.
double interoiniziale(const QString& testo) {
    QString cifre;
    for (const QChar c : testo) {
        if (cifre.isEmpty() && c == u'-') {
            cifre += c;
            continue;
        }
        if (c < u'0' || c > u'9') break;
        cifre += c;
    }
    // Text without digits, or a lone minus, gives 0. The decimal comma has already stopped the
    // reading, so "99,9" counts as 99.
    return cifre.toDouble();
}

} // namespace

bool filtrotastipiano(int colonna, const QString& testocella, QChar k,
                      const std::vector<int>& colonneperc) {
    if (k == u'\t' || k == u'\r') return true;
    if (colonna == ColNota) return true;
    if (k == u'\b') return true;
    if (colonna == ColRiduzione && k == u'-' && testocella.isEmpty()) return true;
    // The key is judged as if added at the end of the text: "10" and a 0 would make 100 and is
    // refused, "99" and a comma still reads 99 and passes. Negative values never reach the limit.
    for (int c : colonneperc)
        if (c == colonna && interoiniziale(testocella + k) >= 100.0) return false;
    if (k == u',') return !testocella.contains(u',');
    // The cost takes the thousands point as typed; the end of the edit reads the grouping.
    if (k == u'.') return colonna == ColCosto;
    return k >= u'0' && k <= u'9';
}

std::optional<double> numerocella(const QString& testo, bool importo) {
    const QString t = testo.trimmed();
    if (t.isEmpty()) return 0.0;
    // A rate never takes a thousands point; a cost only in a well-formed grouping.
    if (!importo && t.contains(u'.')) return std::nullopt;
    QString numero = senzamigliaia(t);
    qsizetype i = numero.startsWith(u'-') || numero.startsWith(u'+') ? 1 : 0;
    bool cifre = false;
    bool virgola = false;
    for (; i < numero.size(); ++i) {
        const QChar c = numero[i];
        if (c >= u'0' && c <= u'9')
            cifre = true;
        else if (c == u',' && !virgola)
            virgola = true;
        else
            return std::nullopt;
    }
    if (!cifre) return std::nullopt;
    bool ok = false;
    const double valore = numero.replace(u',', u'.').toDouble(&ok);
    return ok ? std::optional<double>(valore) : std::nullopt;
}

Importo sommaquote(const TabellaPiano& piano) {
    Importo somma;
    for (const RigaPiano& riga : piano)
        somma += Importo::dadoublepari(riga.totale);
    return somma;
}

TabellaPiano pianodabene(const RecBa& bene, FlagPiano* contabilizzati) {
    // The clamp keeps the indices inside the record's arrays, whatever ultima_riga holds, and
    // gives the table at least one row.
    const int ultima = std::clamp<int>(bene.ultima_riga, 0, righemassimepiano - 1);
    TabellaPiano piano(static_cast<size_t>(ultima) + 1);
    for (int i = 0; i <= ultima; ++i) {
        const auto u = static_cast<size_t>(i);
        RigaPiano& r = piano[u];
        r.numero = QString::number(i + 1);
        r.anno = QString::number(bene.piano_anno[u]);
        r.costo = bene.piano_costo[u];
        r.ordinaria = bene.piano_percentuale_ordinaria[u];
        r.riduzione = bene.piano_riduzione_accelerazione[u];
        r.totale_perc = bene.piano_percentuale_totale[u];
        r.quota_ordinaria = bene.piano_quota_ordinaria[u];
        r.anticipata = bene.piano_percentuale_anticipata[u];
        r.quota_anticipata = bene.piano_quota_anticipata[u];
        r.totale = bene.piano_totale[u];
        r.nota = bene.piano_note[u];
    }
    if (contabilizzati) {
        // Clears the flags past the last row too, so none survives from a table held before.
        contabilizzati->fill(0);
        for (int i = 0; i <= ultima; ++i)
            (*contabilizzati)[static_cast<size_t>(i)] =
                bene.piano_contabilizzato[static_cast<size_t>(i)];
    }
    return piano;
}

void pianoinbene(const TabellaPiano& piano, RecBa& bene) {
    const size_t righe = std::min<size_t>(piano.size(), righemassimepiano);
    // An empty table and a table of one row both store 0 here, but the empty one leaves the arrays
    // untouched. Array entries past the last row keep their old values, so ultima_riga alone marks
    // where the plan ends.
    bene.ultima_riga = static_cast<int16_t>(righe == 0 ? 0 : righe - 1);
    for (size_t i = 0; i < righe; ++i) {
        const RigaPiano& r = piano[i];
        bene.piano_anno[i] = static_cast<int16_t>(r.anno.toInt());
        bene.piano_costo[i] = r.costo;
        bene.piano_percentuale_ordinaria[i] = r.ordinaria;
        bene.piano_riduzione_accelerazione[i] = r.riduzione;
        bene.piano_percentuale_totale[i] = r.totale_perc;
        bene.piano_quota_ordinaria[i] = r.quota_ordinaria;
        bene.piano_percentuale_anticipata[i] = r.anticipata;
        bene.piano_quota_anticipata[i] = r.quota_anticipata;
        bene.piano_totale[i] = r.totale;
        bene.piano_note[i] = r.nota;
    }
}
