/*
 * Lays out one fixed year of sales, purchases and instalments in whole cents, then works out the
 * totals that year must come to. The plan is built on the first call of piano() and shared as one
 * const object, which attesi() walks without changing it. Money, income and costs count when
 * something is collected or paid, while VAT counts in the month of the document. Document numbers
 * follow date order, so each list is sorted before it is numbered.
 */
#include "piano.h"

#include <algorithm>

namespace annata {

Centesimi percento(Centesimi importo, int aliquota) {
    const Centesimi per100 = importo * aliquota;
    // Halves go away from zero: 25 at 22 gives 550, then 600 / 100 = 6. Division truncates towards
    // zero, so a negative amount is rounded on its magnitude; adding 50 to -550 directly would
    // give -5 instead of -6.
    return per100 >= 0 ? (per100 + 50) / 100 : -((-per100 + 50) / 100);
}

QString testo(Centesimi importo) {
    // The sign is written apart because division loses it below one unit: -50 / 100 is 0, yet the
    // text must read -0,50.
    const Centesimi assoluto = importo < 0 ? -importo : importo;
    return QStringLiteral("%1%2,%3")
        .arg(importo < 0 ? QStringLiteral("-") : QString())
        .arg(assoluto / 100)
        .arg(assoluto % 100, 2, 10, QLatin1Char('0'));
}

QString data(int giorno, int mese, int anno) {
    return QStringLiteral("%1/%2/%3")
        .arg(giorno, 2, 10, QLatin1Char('0'))
        .arg(mese, 2, 10, QLatin1Char('0'))
        .arg(anno);
}

QString dataiso(int giorno, int mese, int anno) {
    return QStringLiteral("%1%2%3")
        .arg(anno)
        .arg(mese, 2, 10, QLatin1Char('0'))
        .arg(giorno, 2, 10, QLatin1Char('0'));
}

namespace {

Piano creapiano() {
    Piano p;
    // Kept out of vendite, so it takes no number from this year's series and adds nothing to its
    // VAT. Only its collection counts: 208000 taxable + 45760 VAT - 40000 withheld = 213760.
    p.precedente = {Cliente::Alfa, 10, 12, 2025, 200000, 0, true, true};
    p.precedente.giornoincasso = 12;
    p.precedente.meseincasso = 1;
    p.precedente.numero = 1;

    for (int m = 1; m <= 12; ++m) {
        Vendita a{Cliente::Alfa, 10, m, 2026, 100000 + m * 1037, 0, true, true};
        // A collection falls in the following month, which December does not have within the year,
        // so its invoice stays open.
        if (m < 12) {
            a.giornoincasso = 8;
            a.meseincasso = m + 1;
        } else {
            a.incasso = Incasso::Aperta;
        }
        if (m == 5) a.revisionea = a.compensi + 5000;
        a.emesso = m % 2 == 0;
        p.vendite.push_back(a);
        if (m % 2 == 1) {
            Vendita v{Cliente::Verdi, 15, m, 2026, 30000 + m * 735, 1500};
            v.incasso = Incasso::Contanti;
            p.vendite.push_back(v);
        } else {
            Vendita c{Cliente::Comune, 15, m, 2026, 80000 + m * 310};
            c.split = true;
            c.emesso = true;
            if (m < 12) {
                c.giornoincasso = 9;
                c.meseincasso = m + 1;
            } else {
                c.incasso = Incasso::Aperta;
            }
            p.vendite.push_back(c);
        }
    }
    Vendita beta{Cliente::Beta, 20, 4, 2026, 150000};
    beta.incasso = Incasso::Rate;
    beta.emesso = true;
    p.vendite.push_back(beta);
    Vendita nota{Cliente::Verdi, 28, 6, 2026, 5000};
    nota.nota = true;
    nota.giornoincasso = 3;
    nota.meseincasso = 7;
    p.vendite.push_back(nota);
    // Cancelled between two fee notes of its month, so that its register tells the gap.
    Vendita annullata{Cliente::Verdi, 12, 8, 2026, 10000};
    annullata.incasso = Incasso::Annullata;
    p.vendite.push_back(annullata);
    Vendita agosto{Cliente::Verdi, 25, 8, 2026, 20000};
    agosto.incasso = Incasso::Contanti;
    p.vendite.push_back(agosto);
    std::stable_sort(p.vendite.begin(), p.vendite.end(), [](const Vendita& x, const Vendita& y) {
        return std::pair(x.mese, x.giorno) < std::pair(y.mese, y.giorno);
    });
    // The reverse-charge purchase of 28 September: its self-invoice numbered in the main series
    // among the fee notes, by date.
    Acquisto edile{Fornitore::Edile, 28, 9, 50000};
    edile.reverse = true;
    edile.giornopagamento = 12;
    edile.mesepagamento = 10;
    int principale = 0, sezionale = 0;
    for (Vendita& v : p.vendite) {
        // The self-invoice takes its number just before the first sale dated after it. Eighteen
        // main-series documents, the cancelled one included, precede 28 September, so it gets 19
        // and the Alfa invoice of 10 October gets 20. Split-payment sales count in their own
        // series.
        if (!edile.autofattura && std::pair(v.mese, v.giorno) > std::pair(edile.mese, edile.giorno))
            edile.autofattura = ++principale;
        v.numero = v.split ? ++sezionale : ++principale;
    }
    // Added only now because push_back copies it, and the copy must already carry the self-invoice
    // number.
    p.acquisti.push_back(edile);

    for (int m = 1; m <= 12; ++m) {
        Acquisto carta{Fornitore::Carta, 20, m, 20000 + m * 425};
        carta.subito = true;
        p.acquisti.push_back(carta);
        Acquisto telefono{Fornitore::Telefonia, 22, m, 10000 + m * 215, 5000};
        if (m == 10) telefono.rivisto = 6000;
        if (m < 12) {
            telefono.giornopagamento = 12;
            telefono.mesepagamento = m + 1;
        }
        p.acquisti.push_back(telefono);
    }
    Acquisto reso{Fornitore::Carta, 26, 11, 2000};
    reso.nota = true;
    reso.giornopagamento = 12;
    reso.mesepagamento = 12;
    p.acquisti.push_back(reso);
    Acquisto bene{Fornitore::Informatica, 25, 3, p.costobene};
    bene.subito = true;
    bene.bene = true;
    p.acquisti.push_back(bene);
    std::stable_sort(p.acquisti.begin(), p.acquisti.end(),
                     [](const Acquisto& x, const Acquisto& y) {
                         return std::pair(x.mese, x.giorno) < std::pair(y.mese, y.giorno);
                     });
    int protocollo = 0;
    for (Acquisto& a : p.acquisti)
        a.protocollo = ++protocollo;

    // Both amounts divide by three exactly, 50000 and 11000, so the instalments add up to the
    // 183000 due on the Beta invoice. An amount not divisible by three would lose cents here.
    const Centesimi rata = 150000 / 3, ivarata = percento(150000, 22) / 3;
    for (int m : {5, 6, 7})
        p.rate.push_back({25, m, rata, ivarata});
    return p;
}

} // namespace

const Piano& piano() {
    static const Piano p = creapiano();
    return p;
}

Attesi attesi(Centesimi minimo) {
    const Piano& p = piano();
    Attesi a;
    // Thirteen places let the month be the index; place 0 stays unused.
    a.ivavendite.assign(13, 0);
    a.ivaacquisti.assign(13, 0);
    a.elemento.assign(13, 0);
    a.saldo.assign(13, 0);

    a.banca = p.apertura - p.giroconto + p.precedente.scadenze();
    a.cassa = p.giroconto - p.pagamentomanuale + p.altroincasso;
    a.compensi = p.precedente.imponibile() + p.altroincasso;
    a.spese = p.pagamentomanuale + p.ammortamento();
    for (const Vendita& v : p.vendite) {
        if (v.incasso == Incasso::Annullata) continue;
        if (!v.split) a.ivavendite[v.mese] += v.ivasegnata();
        // The client decides between cash and bank, so the Verdi credit note, though Regpf, takes
        // its 6100 out of the cash.
        const bool contanti = v.cliente == Cliente::Verdi;
        switch (v.incasso) {
        case Incasso::Regpf:
            (contanti ? a.cassa : a.banca) += v.scadenze();
            a.compensi += v.imponibilesegnato();
            break;
        case Incasso::Contanti:
            a.cassa += v.scadenze();
            a.compensi += v.imponibilesegnato();
            break;
        case Incasso::Rate:
            for (const Rata& r : p.rate) {
                a.banca += r.imponibile + r.iva;
                a.compensi += r.imponibile;
            }
            break;
        case Incasso::Aperta:
        case Incasso::Annullata:
            break;
        }
    }
    for (const Acquisto& x : p.acquisti) {
        a.ivaacquisti[x.mese] += x.segno() * x.ivanormale();
        // The same VAT enters both sides, 11000 in September, and cancels out in the balance.
        if (x.reverse) a.ivavendite[x.mese] += x.ivanormale();
        const bool pagato = x.subito || x.mesepagamento != 0;
        if (pagato) a.banca -= x.segno() * x.dovuto();
        // Non-deductible VAT is part of the cost: October's telephone bill gives 12150 + 6000 +
        // 1320 = 19470. The asset is left out because its cost arrives through the depreciation
        // already in spese.
        if (pagato && !x.bene) a.spese += x.segno() * (x.normale + x.ind() + x.ivaindetraibile());
    }
    Centesimi precedente = 0;
    for (int m = 1; m <= 12; ++m) {
        a.saldo[m] = precedente + a.ivaacquisti[m] - a.ivavendite[m];
        // A negative balance is a debt, paid only when it exceeds the minimum; one equal to it is
        // carried into the next month, as a credit is. Once paid, nothing is carried.
        const bool dapagare = a.saldo[m] < 0 && -a.saldo[m] > minimo;
        a.elemento[m] = dapagare ? 0 : a.saldo[m];
        precedente = a.elemento[m];
    }
    return a;
}

} // namespace annata
