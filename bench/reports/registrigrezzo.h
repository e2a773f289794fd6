// The baselines of the VAT registers of a month: the sales and purchase registers of March
// through plain SQLite, their entries' lines as the program prints them, and the comparison.
#pragma once

#include "annoprova.h"
#include "common/errori.h"
#include "common/money.h"
#include "common/shared.h"
#include "common/valore.h"
#include "printing/rapporto.h"
#include "riepilogogrezzo.h"
#include "vatregisters/registri.h"

#include <QHash>
#include <QString>
#include <QStringBuilder>
#include <QStringList>
#include <array>
#include <vector>

namespace {

// March's purchases in register order, each with its supplier's name from the chart.
constexpr const char* acquistimarzo =
    "SELECT ia.f2, ia.f6, ia.f9, ia.f7, c.f1, ia.f8, ia.f11, ia.f20, ia.f10, ia.f4, ia.f3, ia.f13 "
    "FROM ia LEFT JOIN pc c ON c.k = ia.f5 WHERE ia.i14 >= '202603' AND ia.i14 < '202604' "
    "ORDER BY ia.i14, ia.id";

// Every line of righe stands in the pages, in the same order.
bool inordine(const std::vector<QStringList>& pagine, const QStringList& righe) {
    // The index moves on only when a page line equals the line awaited, so headings, rules and
    // other lines in between are passed over. A line missing or out of order stops the index
    // there, and the end test fails. With no lines to find the result is true.
    qsizetype i = 0;
    for (const QStringList& pagina : pagine)
        for (const QString& riga : pagina)
            if (i < righe.size() && riga == righe[i]) ++i;
    return i == righe.size();
}

// The sales register of March: its entries' lines, as the register prints them (the same
// amount and number formatting), and its totals line.
struct RegistroMese {
    // Counts the numbered entries, not the rows read: a continuation line leaves it as it is. The
    // count is also the progressive number printed on each entry.
    int voci = 0;
    // Left empty by the purchase baseline, which makes confrontaregistro skip the totals check.
    QString totale;
    QStringList righe; // each document's name line or a continuation line, in order
};

// A zero amount becomes an empty text, which the callers then pad to the column's width, so the
// columns after it stay in place.
QString vuotoazero(double importo) {
    return importo == 0.0 ? QString() : importoregistro(importo);
}

// The VAT codes' descriptions, the first of each code, from the installation's database through
// a connection kept open, as the program keeps its own.
QHash<QString, QString> descrizionigrezze(const Grezzo& installazione) {
    QHash<QString, QString> descrizioni;
    perogniriga(installazione.prepara("SELECT f1, f4 FROM civa"), [&](sqlite3_stmt* r) {
        // QHash::insert replaces the value of a key already there, so without this test the last
        // description of a repeated code would win.
        if (!descrizioni.contains(testo(r, 0))) descrizioni.insert(testo(r, 0), testo(r, 1));
    });
    return descrizioni;
}

// One pass over the month's rows, in the order of the query. Rows in sequence with the same number
// form one document: the first gives a heading line and a name line, the others one continuation
// line each. The month is a text range: keys from '202603' up to, but not including, '202604'.
RegistroMese registrogrezzo(const Grezzo& g, const Grezzo& installazione) {
    RegistroMese m;
    Importo imponibile, iva;
    const QHash<QString, QString> descrizioni = descrizionigrezze(installazione);
    QString precedente;
    check(sqlite3_exec(g.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    perogniriga(g.prepara("SELECT iv.f2, iv.f5, iv.f8, iv.f6, c.f1, iv.f7, iv.f17, iv.f22, iv.f23, "
                          "iv.f10, iv.f9, iv.f3 FROM iv LEFT JOIN pc c ON c.k = iv.f4 WHERE iv.i13 "
                          ">= '202603' AND "
                          "iv.i13 < '202604' ORDER BY iv.i13, iv.id"),
                [&](sqlite3_stmt* r) {
                    const QString numero = testo(r, 0);
                    // Left before anything is counted, summed or remembered: the row stays out of
                    // the totals, and the rows around it are compared as if it were not there.
                    if (numero.startsWith(u'2')) return;
                    const double imp = sqlite3_column_double(r, 1),
                                 imposta = sqlite3_column_double(r, 2);
                    QString nota;
                    // A row without a VAT code still prints its line, but adds nothing to the
                    // totals.
                    if (!testo(r, 3).isEmpty()) {
                        nota = descrizioni.value(testo(r, 3));
                        imponibile += Importo::dadouble(imp);
                        iva += Importo::dadouble(imposta);
                    }
                    // This comes after the code's lookup and takes the place of its description in
                    // the note; the row's amounts are already in the totals.
                    if (testo(r, 6) == u"1") nota = QStringLiteral("Split payment");
                    const double valorealiquota = valoretesto(testo(r, 5));
                    const QString aliquota =
                        valorealiquota == 0.0 ? QString() : testovalore(valorealiquota);
                    QString totale =
                        importoregistro(sqlite3_column_double(r, 7) + sqlite3_column_double(r, 8));
                    // Keeps the rightmost 10 characters, the width of the column: an 11-character
                    // amount loses its first one. The justification further down only pads and
                    // would let a longer text push the note to the right.
                    if (totale.size() > 10) totale = totale.right(10);
                    const QString importi = vuotoazero(imp).rightJustified(10) + u' ' +
                                            aliquota.rightJustified(4) +
                                            vuotoazero(imposta).rightJustified(10);
                    const QString coda = u' ' + colonnasinistra(nota, 15) +
                                         vuotoazero(sqlite3_column_double(r, 9)).rightJustified(10);
                    // An empty starting value equals an empty number, so a first row without a
                    // number is taken as a continuation.
                    if (numero != precedente) {
                        ++m.voci;
                        const double valorenumero = valoretesto(numero);
                        m.righe << cifre(m.voci, 5) + u' ' + testo(r, 10) + QStringLiteral("  ") +
                                       (valorenumero == 0.0 ? QString() : testovalore(valorenumero))
                                           .rightJustified(5) +
                                       u' ' + testo(r, 11);
                        m.righe << QString(6, u' ') + colonnasinistra(testo(r, 4), 30) + importi +
                                       totale.rightJustified(10) + coda;
                    } else {
                        // The 36 blanks stand for the 6 of the margin and the 30 of the name, the
                        // 10 for the document's total, which is printed on the first row alone.
                        m.righe << QString(36, u' ') + importi + QString(10, u' ') + coda;
                    }
                    precedente = numero;
                });
    sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
    // The 17 blanks put the two sums in 14-character columns. confrontaregistro looks for this
    // line whole, so its spacing counts as much as its figures.
    m.totale = QString(17, u' ') + formattaimporto(imponibile).rightJustified(14) +
               formattaimporto(iva).rightJustified(14);
    return m;
}

// The purchase register of March: its entries' lines, as the register prints them, each
// supplier's name and code's description read once.
RegistroMese acquistigrezzo(const Grezzo& g, const Grezzo& installazione) {
    RegistroMese m;
    const QHash<QString, QString> descrizioni = descrizionigrezze(installazione);
    // Starting from "0" makes a first row with protocol "0" and no amount in the non-deductible
    // column a continuation line.
    QString precedente = QStringLiteral("0");
    check(sqlite3_exec(g.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    perogniriga(g.prepara(acquistimarzo), [&](sqlite3_stmt* r) {
        const QString protocollo = testo(r, 0);
        const double indetraibile = sqlite3_column_double(r, 6);
        const QString nota = testo(r, 3).isEmpty() ? QString() : descrizioni.value(testo(r, 3));
        const double valorealiquota = valoretesto(testo(r, 5));
        const QString aliquota = valorealiquota == 0.0 ? QString() : testovalore(valorealiquota);
        const QString importi = vuotoazero(sqlite3_column_double(r, 1)).rightJustified(10) +
                                QStringLiteral("  ") + aliquota.leftJustified(4) +
                                vuotoazero(sqlite3_column_double(r, 2)).rightJustified(10);
        const QString coda =
            u' ' + colonnasinistra(nota, 15) + vuotoazero(indetraibile).rightJustified(10);
        // A non-deductible amount opens an entry even inside the same protocol. Three rows of one
        // new protocol with 0, 22 and 0 in that column give an entry, a second entry and a
        // continuation of the second, so the count grows by 2.
        if (indetraibile != 0.0 || protocollo != precedente) {
            ++m.voci;
            const double valoreprotocollo = valoretesto(protocollo);
            // The name is NULL when the join finds no account, and then the text kept in the row
            // itself is used; an account with an empty name prints empty. The type is asked before
            // the text is read because SQLite leaves it undefined after a conversion.
            const QString nome =
                sqlite3_column_type(r, 4) == SQLITE_NULL ? testo(r, 11) : testo(r, 4);
            m.righe << cifre(m.voci, 5) + u' ' + testo(r, 8) +
                           (valoreprotocollo == 0.0 ? QString() : testovalore(valoreprotocollo))
                               .rightJustified(6) +
                           QString(4, u' ') + testo(r, 9) + QStringLiteral("  ") + testo(r, 10);
            m.righe << QString(6, u' ') + colonnasinistra(nome, 30) + importi +
                           importoregistro(sqlite3_column_double(r, 7)).rightJustified(10) + coda;
        } else {
            m.righe << QString(36, u' ') + importi + QString(10, u' ') + coda;
        }
        precedente = protocollo;
    });
    sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
    return m;
}

// The purchase register of March as a plain program composes it whole, for righeperpagina
// counted lines a page, with the print window's defaults: its pages (the heading on each, the
// entries, each document kept on one page, the totals on a page of their own), its last entry
// and its numbering gaps. One query of March through the date-and-protocol index joined with
// the chart, the VAT codes' slots in one query of the installation's database.
struct RegistroImpaginato {
    // The last page holds the totals; the entries stand on those before it.
    std::vector<QStringList> pagine;
    int voci = 0;
    QStringList salti;
};

// The slots are read first because the rows add to them. Rows then gather in documento until the
// next entry begins, when chiudidocumento places them on the pages; the totals come from the slots
// once every row is read. The attribute keeps a source that includes this header without calling
// the function from getting an unused-function warning.
[[maybe_unused]] RegistroImpaginato acquistiimpaginati(const Grezzo& g, const Grezzo& installazione,
                                                       int righeperpagina) {
    // The 25 slots ("0", "01".."24"), each code's first slot, the month's totals of each.
    struct Slot {
        QString descrizione;
        double aliquota = 0.0;
        bool indetraibile = false;
        Importo imponibile, iva;
    };
    std::array<Slot, 25> slot;
    // Keyed by the code in upper case, and looked up the same way when the rows are added up.
    QHash<QString, int> slotcodice;
    perogniriga(
        installazione.prepara("SELECT k, f1, f2, f3, f4 FROM civa WHERE length(k) <= 2"),
        [&](sqlite3_stmt* r) {
            const QString k = testo(r, 0);
            bool ok = false;
            const int i = k.toInt(&ok);
            // Besides keys that are no number or are out of range, this turns away other spellings
            // of a slot: "00" is not "0", and "7" is not "07". The range test also protects the
            // array index below.
            if (!ok || i < 0 || i > 24 || (i == 0) != (k == u"0") || (i > 0 && k.size() != 2))
                return;
            slot[i] = {
                testo(r, 4), sqlite3_column_double(r, 2), sqlite3_column_int(r, 3) > 0, {}, {}};
            const QString codice = testo(r, 1).toUpper();
            // The lowest slot wins whatever order the rows come in. 25, one past the last slot,
            // stands for a code not met yet: a code found in slot 5 and then in 3 ends at 3, and a
            // later 8 changes nothing.
            if (!codice.isEmpty() && slotcodice.value(codice, 25) > i) slotcodice.insert(codice, i);
        });
    const QHash<QString, QString> descrizioni = descrizionigrezze(installazione);

    const QString regola = rigarapporto(98), separatore(98, u'-');
    // Seven lines, which with the two of the column titles make the 9 that the page arithmetic
    // below relies on. A line added here or there must change that 9 too.
    const QStringList testata{regola,
                              QString(23, u' ') + QStringLiteral("REGISTRO IVA ACQUISTI ") +
                                  QStringLiteral("   Mese: ") + nomimesi[3] +
                                  QStringLiteral("  Anno: ") + annolavoro,
                              letturadataz.ragione_sociale,
                              letturadataz.indirizzo,
                              letturadataz.citta,
                              QStringLiteral("P.IVA ") + letturadataz.partita_iva,
                              regola};
    const QStringList colonne{
        QStringLiteral("N.    Data Reg.   N.Prot. Data doc.   N.doc.").leftJustified(90),
        QStringLiteral(
            "Ragione sociale/Descrizione         Imponibile Aliq.  Imposta  Tot.Fatt. Note")
            .leftJustified(88)};
    RegistroImpaginato m;
    m.pagine.emplace_back();
    int contatore = 0;
    // Adds to the last page and counts, but never breaks it: the caller has to test the room
    // first.
    const auto scrivi = [&](const QStringList& linee) {
        m.pagine.back() << linee;
        contatore += static_cast<int>(linee.size());
    };
    const auto nuovapagina = [&](const QStringList& sotto) {
        m.pagine.emplace_back();
        scrivi(testata + sotto);
        // Set, not summed: 7 heading lines and 2 of titles. The totals page has no titles and
        // still starts from 9, which matters to nothing, as no break is tested after it.
        contatore = 9;
    };
    scrivi(testata + colonne);
    // A document's rows, kept on one page where one page holds them.
    std::vector<QStringList> documento;
    const auto chiudidocumento = [&] {
        // Lines of all rows but the last. A row may start while the counter is not above the
        // limit, so what matters is where the last row begins, not where it ends. Writing the test
        // as i + 1 < size avoids the unsigned wrap of size - 1 when there are no rows.
        int primadellultima = 0;
        for (size_t i = 0; i + 1 < documento.size(); ++i)
            primadellultima += static_cast<int>(documento[i].size());
        // Whether the document would fit under a fresh heading. If not, moving it whole would gain
        // nothing, and it is broken row by row instead.
        const bool intero = 9 + primadellultima <= righeperpagina;
        for (size_t i = 0; i < documento.size(); ++i) {
            // With 60 lines a page, the counter at 55 and 6 lines before the last row, 55 + 6 = 61
            // is over the limit while 9 + 6 = 15 is not, so the document moves to a new page. At
            // 54 it would stay.
            if (contatore > righeperpagina ||
                (i == 0 && intero && contatore + primadellultima > righeperpagina)) {
                scrivi({regola});
                nuovapagina(colonne);
            }
            scrivi(documento[i]);
        }
        documento.clear();
    };

    QString precedente = QStringLiteral("0");
    check(sqlite3_exec(g.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    perogniriga(g.prepara(acquistimarzo), [&](sqlite3_stmt* r) {
        const QString protocollo = testo(r, 0);
        const double imponibile = sqlite3_column_double(r, 1), iva = sqlite3_column_double(r, 2),
                     indetraibile = sqlite3_column_double(r, 6);
        const QString codice = testo(r, 3);
        const QString nota = codice.isEmpty() ? QString() : descrizioni.value(codice);
        // The slot is found whatever the case of the code, while the note above needs the code
        // exactly as stored. A code with no slot prints its line but enters no total.
        if (!codice.isEmpty())
            if (const int i = slotcodice.value(codice.toUpper(), -1); i >= 0) {
                slot[i].imponibile += Importo::dadouble(imponibile);
                slot[i].iva += Importo::dadouble(iva);
            }
        const double valorealiquota = valoretesto(testo(r, 5));
        const QString aliquota = valorealiquota == 0.0 ? QString() : testovalore(valorealiquota);
        const QString importi = vuotoazero(imponibile).rightJustified(10) % QLatin1String("  ") %
                                aliquota.leftJustified(4) % vuotoazero(iva).rightJustified(10);
        const QString coda =
            u' ' % colonnasinistra(nota, 15) % vuotoazero(indetraibile).rightJustified(10);
        const bool propria = indetraibile != 0.0;
        QStringList riga;
        if (propria || protocollo != precedente) {
            // The rows gathered so far belong to the previous entry and must reach the pages
            // before this one starts. On the first row there are none, and the call does nothing.
            if (!documento.empty() || protocollo != precedente) chiudidocumento();
            if (!precedente.isEmpty() && precedente != protocollo) riga << separatore;
            ++m.voci;
            const double valoreprotocollo = valoretesto(protocollo);
            const QString nome =
                sqlite3_column_type(r, 4) == SQLITE_NULL ? testo(r, 11) : testo(r, 4);
            riga << cifre(m.voci, 5) % u' ' % testo(r, 8) %
                        (valoreprotocollo == 0.0 ? QString() : testovalore(valoreprotocollo))
                            .rightJustified(6) %
                        QLatin1String("    ") % testo(r, 9) % QLatin1String("  ") % testo(r, 10)
                 << QLatin1String("      ") % colonnasinistra(nome, 30) % importi %
                        importoregistro(sqlite3_column_double(r, 7)).rightJustified(10) % coda;
            // Such an entry is closed by its own rule, so a change of protocol right after it
            // prints two rules in a row.
            if (propria) riga << separatore;
        } else {
            riga << QString(36, u' ') % importi % QString(10, u' ') % coda;
        }
        documento.push_back(std::move(riga));
        // A gap in the protocol numbers.
        const long numero = protocollo.toLong(), prima = precedente.toLong();
        // After 12, a 15 is listed as 12-15: the numbers on either side, not those missing. A
        // number going backwards is listed too. Text that is no number converts to 0 and gives no
        // gap, and the starting "0" keeps the first protocol from giving one.
        if (numero != 0 && prima > 0 && protocollo != precedente && prima + 1 != numero)
            m.salti << QStringLiteral("Salto protocollo dal numero:") + numerotesto(prima) + u'-' +
                           numerotesto(numero);
        precedente = protocollo;
    });
    sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
    // The last entry is still waiting, since only the start of another one places it.
    chiudidocumento();
    scrivi({regola});
    nuovapagina({});

    // The totals: deductible and non-deductible VAT by rate, exempt amounts by description.
    const QString corta = rigarapporto(50);
    // The parameter hides the function of the same name: here it says whether a zero total is left
    // blank. The normal section prints its zeros, the non-deductible and exempt ones do not.
    const auto totale = [](Importo v, bool vuotoazero) {
        return vuotoazero && v == Importo() ? QString() : formattaimporto(v);
    };
    QStringList totali{QString(2, u' ')};
    const auto sezione = [&](const QString& titolo, bool indetraibile) {
        totali << titolo << QStringLiteral("Aliquota             Imponibile       Imposta");
        Importo somma, sommaiva;
        for (const Slot& a : slot) {
            // A zero rate leaves out the exempt slots, which have their own section below, and
            // those never filled from the table, whose rate is still 0.
            if (a.aliquota == 0.0 || a.indetraibile != indetraibile) continue;
            if (a.imponibile == Importo() && a.iva == Importo()) continue;
            // One line per slot, in slot order: two slots with the same rate are not merged. The 4
            // and 13 characters make the 17 that the section's sum line leaves blank.
            totali << testovalore(a.aliquota).leftJustified(4) + QString(13, u' ') +
                          totale(a.imponibile, indetraibile).rightJustified(14) +
                          totale(a.iva, indetraibile).rightJustified(14);
            somma += a.imponibile;
            sommaiva += a.iva;
        }
        totali << corta
               << QString(17, u' ') + totale(somma, indetraibile).rightJustified(14) +
                      totale(sommaiva, indetraibile).rightJustified(14)
               << corta;
    };
    sezione(QStringLiteral("IVA NORMALE"), false);
    totali << QString(2, u' ') << QString(2, u' ');
    sezione(QStringLiteral("IVA INDETRAIBILE"), true);
    totali << QString(2, u' ') << QString(2, u' ') << QStringLiteral("ESENTE - NON SOGGETTO")
           << QStringLiteral("Articolo           Imponibile  ");
    Importo esente;
    for (const Slot& a : slot) {
        // Only the taxable amount decides here, so a slot whose amounts cancel out to zero is not
        // printed.
        if (a.aliquota != 0.0 || a.imponibile == Importo()) continue;
        totali << colonnasinistra(a.descrizione, 15) +
                      formattaimporto(a.imponibile).rightJustified(14);
        esente += a.imponibile;
    }
    totali << corta << QString(15, u' ') + totale(esente, true).rightJustified(14) << corta;
    // Written as one block on the page opened for it, with no test of the room left.
    scrivi(totali);
    return m;
}

// The register composed has the baseline's entries and lines, and its totals line when the
// baseline has one.
void confrontaregistro(const RegistroComposto& r, const RegistroMese& atteso) {
    // Only the last page is searched, so the register must have at least one page.
    bool totale = atteso.totale.isEmpty();
    for (const QString& riga : r.pagine.back())
        totale = totale || riga == atteso.totale;
    check(totale, "register totals");
    check(r.ultimoprogressivo == atteso.voci, "register entries");
    // inordine passes over lines the baseline does not have, so an extra entry in the pages is
    // caught by the count above, not here.
    check(inordine(r.pagine, atteso.righe), "register lines");
}

} // namespace
