/*
 * Turns cell and box texts into fixed-point amounts, and invoice lines into summary rows and
 * totals. Box texts are rounded to cents on reading, while list cells keep four decimals until a
 * result is shown. The summary is built in two passes, lines first and funds second, because a
 * fund looks for a row that the lines have already made.
 */
#include "einvoice/calcoli.h"

#include "common/controlli.h"
#include "einvoice/tabelle.h"

#include <cmath>

Importo valorecasella(const QString& testo) {
    return leggiimporto(testo).value_or(Importo{}).arrotondato();
}

QString testoimporto(Importo valore) {
    return testocasella(valore.arrotondato(), 2);
}

QString testopreso(const QString& testo) {
    if (testo.trimmed().isEmpty()) return {};
    return testoimporto(valorecasella(testo));
}

Importo leggicella(const QString& cella) {
    if (const std::optional<Importo> v = leggiimporto(cella)) return *v;
    const QString t = cella.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    qsizetype fine = 0;
    if (fine < t.size() && (t[fine] == QLatin1Char('-') || t[fine] == QLatin1Char('+'))) ++fine;
    bool punto = false;
    // The scan stops at the first character that cannot belong to the number: "12,5%" is read as
    // 12.5 and "1.2.3" as 1.2. A lone sign leaves nothing to convert and gives 0.
    while (fine < t.size() && (t[fine].isDigit() || (t[fine] == QLatin1Char('.') && !punto))) {
        if (t[fine] == QLatin1Char('.')) punto = true;
        ++fine;
    }
    bool ok = false;
    const double valore = t.left(fine).toDouble(&ok);
    return ok ? Importo::dadoublepari(valore) : Importo{};
}

ImportoRiga importoriga(Importo quantita, Importo prezzo, Importo percentuale, bool sconto,
                        bool maggiorazione) {
    // With 3 x 10,00 and 10 percent, the adjustment is 3,00 and the amount 27,00 as a discount or
    // 33,00 as a surcharge. The discount wins if both flags are set.
    const double lordo = quantita.adouble() * prezzo.adouble();
    ImportoRiga r;
    r.maggiorazione = Importo::dadoublepari(lordo * percentuale.adouble() / 100.0);
    if (sconto)
        r.importo = Importo::dadouble(lordo) - r.maggiorazione;
    else if (maggiorazione)
        r.importo = Importo::dadouble(lordo) + r.maggiorazione;
    return r;
}

Importo imposta(Importo base, Importo aliquota) {
    return base.percentuale(aliquota.adouble()).arrotondato();
}

namespace {

struct Gruppo {
    QString chiave;
    bool accessorio = false;
    Importo accessori;
    Importo imponibile;
    Importo aliquota;
    QString natura;
};

} // namespace

Righe costruisciriepilogo(const Righe& righe, const std::vector<CassaRiepilogo>& casse) {
    std::vector<Gruppo> gruppi;
    const auto cella = [](const QStringList& riga, int i) {
        return i < riga.size() ? riga[i].trimmed() : QString();
    };
    for (const QStringList& riga : righe) {
        const Importo importo = leggicella(cella(riga, 5));
        const QString aliquota = cella(riga, 6);
        const QString natura = cella(riga, 7);
        const QString codice = natura.isEmpty() ? QStringLiteral("00") : codicenatura(natura);
        const bool accessorio = cella(riga, 11).startsWith(QLatin1String("AC"));
        // An ordinary line at "22,00" without natura gets the key "22,00  0000", an accessory one
        // "22,00  00AC".
        const QString chiave = aliquota + QStringLiteral("  ") + codice +
                               (accessorio ? QStringLiteral("AC") : QStringLiteral("00"));
        auto g = std::find_if(gruppi.begin(), gruppi.end(),
                              [&](const Gruppo& x) { return x.chiave == chiave; });
        if (g == gruppi.end()) {
            gruppi.push_back({chiave, accessorio, {}, {}, leggicella(aliquota), natura});
            // push_back may move the vector's storage, so the iterator is taken again.
            g = gruppi.end() - 1;
        }
        if (accessorio) g->accessori += importo;
        // Accessory amounts count here too: accessori is a part of imponibile, not an addition to
        // it.
        g->imponibile += importo;
    }
    for (const CassaRiepilogo& c : casse) {
        const QString codice = codicenatura(c.natura);
        auto g = std::find_if(gruppi.begin(), gruppi.end(), [&](const Gruppo& x) {
            if (x.accessorio || x.aliquota != c.aliquota) return false;
            return c.aliquota != Importo{} || codicenatura(x.natura) == codice;
        });
        if (g == gruppi.end()) {
            // The empty key does no harm, since keys are compared only in the loop over the lines.
            gruppi.push_back({QString(), false, {}, {}, c.aliquota, c.natura});
            g = gruppi.end() - 1;
        }
        g->imponibile += c.contributo;
    }
    Righe riepilogo;
    for (const Gruppo& g : gruppi) {
        // Taxing the group's sum can differ from summing line taxes: three lines of 0,10 at 22
        // percent give 0,07, not three times 0,02.
        riepilogo.push_back({testoimporto(g.aliquota), g.natura,
                             g.accessori == Importo{} ? QString() : testoimporto(g.accessori),
                             testoimporto(g.imponibile),
                             testoimporto(imposta(g.imponibile, g.aliquota)), QString(),
                             QString()});
    }
    return riepilogo;
}

TotaliRiepilogo totaliriepilogo(const Righe& riepilogo) {
    TotaliRiepilogo t;
    for (const QStringList& riga : riepilogo) {
        if (riga.size() > 3) t.imponibile += leggicella(riga[3]);
        if (riga.size() > 4) t.iva += leggicella(riga[4]);
    }
    return t;
}

Importo totaledocumento(Importo imponibile, Importo iva, Importo ritenuta) {
    return imponibile + iva - ritenuta;
}
