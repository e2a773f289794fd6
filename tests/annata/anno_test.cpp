// A professional's year typed through the windows once; each check below is one invariant over
// what it left, against figures derived from the plan alone.
#include "anno.h"
#include "common/date.h"
#include "common/money.h"
#include "vatsettlement/liquidazione.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace annata {

void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Converts to cents, rounding half away from zero. The cast cuts towards zero, so the half added
// takes the sign of the amount: 1.15 * 100 comes out slightly under 115 in binary, and 115.49 is
// cut to 115; -1.15 gives -115 in the same way.
Centesimi cent(double importo) {
    return static_cast<Centesimi>(importo * 100 + (importo < 0 ? -0.5 : 0.5));
}

// An amount as a report column shows it ("1.234,56", "" for none), in cents.
Centesimi incolonna(const QString& colonna) {
    QString t = colonna.trimmed();
    if (t.isEmpty()) return 0;
    // The thousands dots go before the comma becomes the decimal point: "1.234,56" turns into
    // "1234,56", then "1234.56", and gives 123456 cents. In the opposite order the decimal point
    // would be removed as well. Text that is not a number counts as 0.
    t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return cent(t.toDouble());
}

// The tax column of a register's total line: the line after the first short rule that follows
// the heading of the section; and the split-payment line's, when there is one.
struct TotaleSezione {
    bool trovata = false;
    Centesimi iva = 0, split = 0;
};
// The heading must be a whole line equal to titolo. Without it, or without a rule followed by
// another line, trovata stays false, which lets the caller tell a missing total from a total of
// zero.
TotaleSezione totalesezione(const QStringList& righe, const QString& titolo) {
    TotaleSezione t;
    const qsizetype inizio = righe.indexOf(titolo);
    if (inizio < 0) return t;
    for (qsizetype i = inizio + 2; i + 1 < righe.size(); ++i) {
        const QString& r = righe[i];
        // A short rule is exactly 50 equal characters, whatever the character. The size is tested
        // first, so front() is never called on an empty line.
        if (r.size() == 50 && r.count(r.front()) == 50) {
            t.trovata = true;
            t.iva = incolonna(righe[i + 1].right(14));
            break;
        }
    }
    // The search for split payment goes on to the end of the print, past the total just found; if
    // several lines match, the last one counts, and with none the amount stays 0.
    for (qsizetype i = inizio; i < righe.size(); ++i)
        if (righe[i].startsWith(QLatin1String("Split payment")))
            t.split = incolonna(righe[i].right(14));
    return t;
}

// Every test shares one typed year, built before the first of them runs. Since a and p are
// constant references to shared data, no test can alter what another sees. The expected figures in
// x come from the plan and take only the minimum from the built year.
class Annata : public ::testing::Test {
protected:
    static void SetUpTestSuite() { anno(); }
    const Anno& a = anno();
    const Piano& p = piano();
    const Attesi x = attesi(anno().minimo);
};

// Look here first when several tests fail: a window that misbehaved or an exception that cut the
// build short is listed by name, and often explains the rest.
TEST_F(Annata, TheYearWasTypedWithoutAFault) {
    for (const QString& g : a.guasti)
        ADD_FAILURE() << g.toStdString();
    EXPECT_TRUE(a.guasti.empty());
}

TEST_F(Annata, CashAndBankBalancesAreTheirMovementsAndThePlan) {
    std::map<QString, Centesimi> movimenti;
    for (const auto& [k, m] : a.cx) {
        EXPECT_GE(m.dare, 0) << "movimento " << k.toStdString();
        EXPECT_GE(m.avere, 0) << "movimento " << k.toStdString();
        // Each side is converted to cents before it is added, so binary fractions do not pile up
        // over the year.
        movimenti[m.conto] += cent(m.dare) - cent(m.avere);
    }
    // An account without movements gets 0 from the map, so its stored balance has to be 0 too.
    for (const auto& [codice, c] : a.cc)
        EXPECT_EQ(cent(c.saldo), movimenti[codice])
            << "saldo del conto " << codice.toStdString() << " diverso da dare meno avere";
    // Account "99999" is the one held against the plan's cash. The keys are asserted before at(),
    // which would throw on a missing one.
    ASSERT_TRUE(a.cc.count(QStringLiteral("99999")));
    ASSERT_TRUE(a.codici.count(QStringLiteral("Banca Uno")));
    ASSERT_TRUE(a.cc.count(a.codici.at(QStringLiteral("Banca Uno"))));
    EXPECT_EQ(cent(a.cc.at(QStringLiteral("99999")).saldo), x.cassa) << "saldo di cassa";
    EXPECT_EQ(cent(a.cc.at(a.codici.at(QStringLiteral("Banca Uno"))).saldo), x.banca)
        << "saldo della banca";
}

// The registrations of a register by number, each with its rows.
template <typename R>
std::map<QString, std::vector<R>> perregistrazione(const std::map<QString, R>& righe) {
    // Rows without a registration number are left out. A group exists only once a row is put in
    // it, so front() on a group is valid in every test that uses this.
    std::map<QString, std::vector<R>> r;
    for (const auto& [k, riga] : righe)
        if (!riga.numero_registrazione.isEmpty()) r[riga.numero_registrazione].push_back(riga);
    return r;
}

TEST_F(Annata, EveryDocumentsDueDatesAddUpToItsTotal) {
    // Due dates are summed by registration, so a document split into several instalments is
    // compared as one amount.
    std::map<QString, Centesimi> clienti, fornitori;
    for (const auto& [k, s] : a.sd)
        clienti[s.scd_registrazione] += cent(s.scd_importo);
    for (const auto& [k, s] : a.sf)
        fornitori[s.sfd_registrazione] += cent(s.sfd_importo);
    for (const auto& [n, righe] : perregistrazione(a.iv)) {
        if (righe.front().origine == 1) continue; // a self-invoice: the buyer owes nobody
        // The client does not pay the VAT under split payment: a total of 1220.00 with 220.00 of
        // such VAT must have due dates for 1000.00. The tax is added row by row, while the
        // document's total is read from the first row alone.
        Centesimi split = 0;
        for (const RecIv& r : righe)
            if (r.split_payment == QLatin1String("1")) split += cent(r.iva);
        EXPECT_EQ(clienti[n], cent(righe.front().totale_documento) - split)
            << "scadenze della fattura " << righe.front().numero_documento.toStdString();
    }
    for (const auto& [n, righe] : perregistrazione(a.ia)) {
        const RecIa& r = righe.front();
        if (r.protocollo.isEmpty()) continue; // a non-deductible VAT posting
        // A reverse-charge purchase owes the supplier its taxable; the VAT is integrated.
        const Centesimi iva = r.registrazione_collegata.isEmpty() ? 0 : cent(r.totale_iva);
        EXPECT_EQ(fornitori[n], cent(r.totale_documento) - iva)
            << "scadenze del protocollo " << righe.front().protocollo.toStdString();
    }
    // And each against the plan: the stored total and what its due dates hold.
    for (const Vendita& v : p.vendite) {
        if (v.incasso == Incasso::Annullata) continue;
        // Rebuilds the number as the register stores it, always five digits: number 7 is "00007"
        // in the main series and "20007" in the split-payment one.
        const QString numero = (v.split ? QStringLiteral("2%1") : QStringLiteral("%1"))
                                   .arg(v.numero, v.split ? 4 : 5, 10, QLatin1Char('0'));
        const RecIv* trovata = nullptr;
        // A document may have several rows; any of them will do, because only fields of the whole
        // document are read from it.
        for (const auto& [k, r] : a.iv)
            if (r.numero_documento == numero) trovata = &r;
        ASSERT_NE(trovata, nullptr) << "documento " << numero.toStdString();
        EXPECT_EQ(cent(trovata->totale_documento), v.totale())
            << "totale di " << numero.toStdString();
        // This ties the stored due dates to the plan. The loops above compare the archives only
        // with each other and would pass if total and due dates were wrong together.
        EXPECT_EQ(clienti[trovata->numero_registrazione], v.scadenze())
            << "scadenze di " << numero.toStdString();
    }
}

TEST_F(Annata, EachIssuedDocumentIsStoredWholeWithItsRegistration) {
    std::map<QString, const RecXx*> documenti; // by registration
    // Documents are reached through their registration number, the link between the issued
    // document and its row in the sales register. The pointers stay valid because the year is not
    // modified.
    for (const auto& [k, x] : a.xx)
        documenti[x.numero_registrazione] = &x;
    size_t emessi = 0;
    for (const Vendita& v : p.vendite) {
        if (!v.emesso) continue;
        ++emessi;
        const QString numero = (v.split ? QStringLiteral("2%1") : QStringLiteral("%1"))
                                   .arg(v.numero, v.split ? 4 : 5, 10, QLatin1Char('0'));
        const RecIv* riga = nullptr;
        for (const auto& [k, r] : a.iv)
            if (r.numero_documento == numero) riga = &r;
        ASSERT_NE(riga, nullptr) << numero.toStdString();
        // Origin 2 marks a registration made by issuing a document, 1 a self-invoice, and 0,
        // tested further down, the remaining entries.
        EXPECT_EQ(riga->origine, 2) << "registrazione da documento " << numero.toStdString();
        ASSERT_TRUE(documenti.count(riga->numero_registrazione)) << numero.toStdString();
        const RecXx& x = *documenti.at(riga->numero_registrazione);
        EXPECT_EQ(cent(x.totale_documento), v.totale())
            << "totale del documento " << numero.toStdString();
        EXPECT_EQ(cent(x.righe_importo[1]), v.compensi) << numero.toStdString();
        EXPECT_EQ(x.data_fattura, dataiso(v.giorno, v.mese));
    }
    // Each planned document was found above; equal counts add that the archive holds no others.
    EXPECT_EQ(a.xx.size(), emessi);
    // Counts rows, not registrations: the plan's reverse-charge purchase must leave exactly one
    // row of origin 1.
    int autofatture = 0;
    for (const auto& [k, r] : a.iv) {
        if (r.origine == 1)
            ++autofatture;
        else if (r.origine != 2) {
            EXPECT_EQ(r.origine, 0) << r.numero_documento.toStdString();
        }
    }
    EXPECT_EQ(autofatture, 1) << "righe dell'autofattura";
}

TEST_F(Annata, EveryPaidDueDateHasOneEntryAndItsMovement) {
    // Counts the collection and payment entries for each movement, so that both a missing entry
    // and a doubled one show up as a number other than 1.
    std::map<QString, int> voci;
    for (const auto& [k, v] : a.pp)
        if (!v.movimento.isEmpty()) ++voci[v.movimento];
    const auto controlla = [&](const QString& chiave, const QString& pagata,
                               const QString& movimento) {
        // An unpaid due date has nothing to prove here; the open ones are counted at the end of
        // the test.
        if (pagata.isEmpty()) return;
        EXPECT_FALSE(movimento.isEmpty())
            << "scadenza " << chiave.toStdString() << " senza movimento";
        EXPECT_TRUE(a.cx.count(movimento))
            << "scadenza " << chiave.toStdString() << ": movimento assente";
        EXPECT_EQ(voci[movimento], 1)
            << "scadenza " << chiave.toStdString() << ": incassi o pagamenti con il suo movimento";
    };
    // One set serves clients and suppliers alike, so a movement may settle a single due date
    // across both sides. insert() reports false in second when the movement is already there.
    std::set<QString> movimenti;
    for (const auto& [k, s] : a.sd) {
        controlla(QStringLiteral("cliente ") + k, s.scd_data_pag, s.scd_movimento);
        if (!s.scd_movimento.isEmpty()) {
            EXPECT_TRUE(movimenti.insert(s.scd_movimento).second) << "movimento pagato due volte";
        }
    }
    for (const auto& [k, s] : a.sf) {
        controlla(QStringLiteral("fornitore ") + k, s.sfd_data_pag, s.sfd_movimento);
        if (!s.sfd_movimento.isEmpty()) {
            EXPECT_TRUE(movimenti.insert(s.sfd_movimento).second) << "movimento pagato due volte";
        }
    }
    // Open at the year's end: December's two invoices and its purchase on terms, nothing else.
    std::set<QString> aperte;
    // The entries are client or supplier plus invoice number, in a set, so an invoice with several
    // open instalments counts once.
    for (const auto& [k, s] : a.sd)
        if (s.scd_data_pag.isEmpty())
            aperte.insert(s.scd_cliente + QLatin1Char(' ') + s.scd_num_fatt);
    for (const auto& [k, s] : a.sf)
        if (s.sfd_data_pag.isEmpty()) aperte.insert(s.sfd_forn + QLatin1Char(' ') + s.sfd_num_fatt);
    EXPECT_EQ(aperte.size(), 3u);
}

TEST_F(Annata, EachMonthsSettlementAgreesWithItsRegistersAndThePlan) {
    // Checked before indexing: the size is 13 for months 1 to 12 with place 0 unused, and 0 if the
    // build stopped before the months began.
    ASSERT_EQ(a.mesi.size(), 13u);
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        const QString mese = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        Centesimi vendite = 0, split = 0, acquisti = 0;
        for (const auto& [k, r] : a.iv) {
            if (r.mese != mese) continue;
            vendite += cent(r.iva);
            if (r.split_payment == QLatin1String("1")) split += cent(r.iva);
        }
        // Only rows with VAT code "22" are added, the ones the settlement's normal purchase VAT is
        // compared with.
        for (const auto& [k, r] : a.ia)
            if (r.mese == mese && r.codice_iva == QLatin1String("22")) acquisti += cent(r.iva);
        const Liquidata& l = a.mesi[m];
        // The settlement is held against two sources: the rows of the register, added up here, and
        // the plan. An error shared by register and settlement would still be caught by the
        // second.
        EXPECT_EQ(l.venditenormale, vendite - split) << "iva vendite del registro meno split";
        EXPECT_EQ(l.vendite, x.ivavendite[m]) << "iva vendite della liquidazione";
        EXPECT_EQ(l.acquistinormale, acquisti) << "IVA NORMALE del registro acquisti";
        EXPECT_EQ(l.acquisti, x.ivaacquisti[m]) << "iva detraibile";
        // The amount brought forward is the element the month before left behind; January starts
        // from 0.
        EXPECT_EQ(l.precedente, m == 1 ? 0 : x.elemento[m - 1]) << "saldo precedente";
        EXPECT_EQ(l.saldo, x.saldo[m]) << "saldo della liquidazione";
        // Read from the archive after the year was typed, so it also shows that no later month
        // overwrote an earlier one's element.
        EXPECT_EQ(cent(elementosi(a.si, m)), x.elemento[m]) << "elemento dopo la definitiva";
    }
    // The registers as they print: the totals of the main and the separate sales register
    // less their split payment, and the purchase register's "IVA NORMALE".
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        // The leading space belongs to the report's name, as in "registro vendite 01".
        const QString mese = QStringLiteral(" %1").arg(m, 2, 10, QLatin1Char('0'));
        const TotaleSezione principale = totalesezione(
            a.prima.rapporti.at(QStringLiteral("registro vendite") + mese), "T O T A L I");
        const TotaleSezione sezionale = totalesezione(
            a.prima.rapporti.at(QStringLiteral("registro sezionale") + mese), "T O T A L I");
        const TotaleSezione acquisti = totalesezione(
            a.prima.rapporti.at(QStringLiteral("registro acquisti") + mese), "IVA NORMALE");
        ASSERT_TRUE(principale.trovata && sezionale.trovata && acquisti.trovata);
        // The tax is printed in two registers, the main and the separate one, and each includes
        // its split payment, so both are added and both split amounts taken off before comparing
        // with the plan.
        EXPECT_EQ(principale.iva + sezionale.iva - principale.split - sezionale.split,
                  x.ivavendite[m])
            << "iva dei registri vendite meno split payment";
        EXPECT_EQ(acquisti.iva, x.ivaacquisti[m]) << "IVA NORMALE del registro acquisti stampato";
    }
    // Both cases of the element occur in the year, or the check above proves less than it says.
    int crediti = 0, riportati = 0, versati = 0;
    for (int m = 1; m <= 12; ++m) {
        // A balance of zero or more counts as a credit. A negative one with a zero element was
        // paid; with any other element it was carried into the next month.
        if (x.saldo[m] >= 0)
            ++crediti;
        else if (x.elemento[m] == 0)
            ++versati;
        else
            ++riportati;
    }
    EXPECT_GT(crediti, 0);
    EXPECT_GT(riportati, 0);
    EXPECT_GT(versati, 0);
}

TEST_F(Annata, SectionREIsWhatWasCollectedAndPaid) {
    // These two were added up from the section's rows by the build; the lines below compare the
    // totals the print itself shows, so the sum and the printed text are checked apart.
    EXPECT_EQ(a.compensi, x.compensi) << "RE6 totale compensi";
    EXPECT_EQ(a.spese, x.spese) << "RE20 totale spese";
    // Takes the last word of the first line with the given start, so the amount must end the line.
    // The space closing each prefix keeps a code from matching a longer one, as "RE2" would match
    // "RE20". A missing line gives an empty string, which fails the comparison.
    const auto riga = [&](const char* inizio) {
        for (const QString& r : a.righere)
            if (r.startsWith(QLatin1String(inizio))) return r.section(QLatin1Char(' '), -1);
        return QString();
    };
    EXPECT_EQ(riga("RE6 "), formattaimporto(Importo::dacentesimi(x.compensi)));
    EXPECT_EQ(riga("RE20 "), formattaimporto(Importo::dacentesimi(x.spese)));
    EXPECT_EQ(riga("RE21 "), formattaimporto(Importo::dacentesimi(x.compensi - x.spese)));
}

TEST_F(Annata, NumbersHaveNoDuplicatesAndOnlyTheGapsTheRegistersTell) {
    std::map<QString, std::set<int>> serie; // by first digit: "0" main, "2" separate
    for (const auto& [n, righe] : perregistrazione(a.iv)) {
        const QString numero = righe.front().numero_documento;
        // The first digit names the series and the rest is the number: "20007" is number 7 of
        // series "2", and does not clash with "00007" of series "0".
        EXPECT_TRUE(serie[numero.left(1)].insert(numero.mid(1).toInt()).second)
            << "numero " << numero.toStdString() << " ripetuto";
    }
    QStringList attesi;
    for (const auto& [s, numeri] : serie) {
        int prima = 0;
        for (int n : numeri) {
            // The set is in rising order, so neighbours show the gaps: 14 followed by 16 gives
            // "14-16". The first number of a series has nothing before it and is not tested.
            if (prima && n != prima + 1) attesi << QStringLiteral("%1-%2").arg(prima).arg(n);
            prima = n;
        }
    }
    QStringList detti;
    // Keeps what follows the last colon, without spaces, so a message ending in ": 14 - 16" is
    // compared as "14-16".
    for (QString s : a.salti)
        detti << s.section(QLatin1Char(':'), -1).remove(QLatin1Char(' '));
    EXPECT_EQ(detti, attesi) << "salti detti dai registri";
    // Fixes the one gap the plan is meant to leave, number 15. Without it the comparison above
    // would also pass with no gap on either side.
    EXPECT_EQ(attesi, QStringList{QStringLiteral("14-16")});

    std::set<int> protocolli;
    for (const auto& [n, righe] : perregistrazione(a.ia)) {
        if (righe.front().protocollo.isEmpty()) continue;
        EXPECT_TRUE(protocolli.insert(righe.front().protocollo.toInt()).second)
            << "protocollo ripetuto " << righe.front().protocollo.toStdString();
    }
    ASSERT_FALSE(protocolli.empty());
    // Distinct numbers that start at 1 and whose highest equals their count can only be 1, 2, 3
    // and so on without a hole.
    EXPECT_EQ(*protocolli.begin(), 1);
    EXPECT_EQ(*protocolli.rbegin(), static_cast<int>(protocolli.size())) << "salto di protocollo";
    // The sales registrations fill the set first, so a purchase registration that reuses one of
    // their numbers fails to insert.
    std::set<QString> registrazioni;
    for (const auto& [n, r] : perregistrazione(a.iv))
        EXPECT_TRUE(registrazioni.insert(n).second);
    for (const auto& [n, r] : perregistrazione(a.ia))
        EXPECT_TRUE(registrazioni.insert(n).second)
            << "registrazione " << n.toStdString() << " in entrambi i registri";
}

TEST_F(Annata, TheRegistersWerePrintedAsFinalToTheirLastEntry) {
    // Counts from the plan how many entries each register should hold. Cancelled sales are left
    // out, since they take no place in the printed numbering.
    int principale = 0, sezionale = 0, acquisti = 0;
    for (const Vendita& v : p.vendite)
        if (v.incasso != Incasso::Annullata) ++(v.split ? sezionale : principale);
    for (const Acquisto& x : p.acquisti) {
        acquisti += x.indetraibile ? 2 : 1; // the non-deductible posting is an entry of its own
        if (x.reverse) ++principale;        // its self-invoice
    }
    const std::pair<const char*, int> attesi[] = {
        {"regiv1", principale}, {"regiv2", sezionale}, {"regia1", acquisti}};
    for (const auto& [chiave, numero] : attesi) {
        ASSERT_TRUE(a.progressi.count(QString::fromLatin1(chiave))) << chiave;
        const RecPr& r = a.progressi.at(QString::fromLatin1(chiave));
        // The progress number grows by one for each entry printed as final, so after December it
        // equals the count of entries; a lower value means some were never printed.
        EXPECT_EQ(r.valore, numero) << "ultimo progressivo di " << chiave;
        EXPECT_EQ(r.testo, "12") << "ultimo mese stampato di " << chiave;
    }
}

TEST_F(Annata, TheYearEndListsAndSummariesAddUpToThePlan) {
    // Withholding suffered: every Alfa fee note collected in the year, last year's included.
    Centesimi ritenute = p.precedente.trattenuta();
    Centesimi splitiva = 0, ricavi = 0, cancelleria = 0, altrecosti = 0, manutenzioni = 0;
    for (const Vendita& v : p.vendite) {
        if (v.incasso == Incasso::Annullata) continue;
        // Withholding counts only when the fee is collected, while the VAT and the revenue beside
        // it count for every sale not cancelled, collected or not.
        if (v.ritenuta && v.incasso == Incasso::Regpf) ritenute += v.trattenuta();
        if (v.split) splitiva += v.iva();
        ricavi += v.imponibilesegnato();
    }
    // The conditional picks which of the three sums is added to. The asset adds 0 because it is
    // checked by itself among the fixed assets, and non-deductible VAT is part of the cost: 100.00
    // with 22.00 of it counts as 122.00.
    for (const Acquisto& x : p.acquisti)
        (x.fornitore == Fornitore::Carta ? cancelleria
         : x.reverse                     ? manutenzioni
                                         : altrecosti) +=
            x.bene ? 0 : x.segno() * (x.normale + x.ind() + x.ivaindetraibile());
    // The whole map is compared, so a client other than Alfa appearing in the list would fail as
    // well as a wrong amount.
    EXPECT_EQ(a.ritenute,
              (std::map<QString, Centesimi>{{a.codici.at("Alfa Srl"), ritenute}, {"", ritenute}}))
        << "elenco ritenute subite";

    Centesimi vendite = 0, acquisti = 0;
    for (int m = 1; m <= 12; ++m) {
        vendite += x.ivavendite[m];
        acquisti += x.ivaacquisti[m];
    }
    // The annual settlement is computed in one run over the year and must equal the sum of the
    // twelve months.
    EXPECT_EQ(a.annuale.vendite, vendite) << "iva vendite della liquidazione annuale";
    EXPECT_EQ(a.annuale.acquisti, acquisti) << "iva detraibile della liquidazione annuale";
    EXPECT_EQ(a.annuale.splitiva, splitiva) << "iva split payment dell'anno";

    EXPECT_EQ(a.mastri.at("00003"), ricavi) << "ricavi del riepilogo costi e ricavi";
    EXPECT_EQ(a.mastri.at("00014"), cancelleria) << "cancelleria del riepilogo";
    EXPECT_EQ(a.mastri.at("00019"), altrecosti) << "altre spese del riepilogo";
    EXPECT_EQ(a.mastri.at("00010"), manutenzioni) << "manutenzioni del riepilogo";
    EXPECT_EQ(a.mastri.at(a.codici.at("Immobilizzazioni")), p.costobene) << "beni del riepilogo";

    // The unpaid lists: December's two fee notes and its purchase on terms, and their totals.
    const Vendita* alfa = nullptr;
    const Vendita* comune = nullptr;
    // December must hold one split-payment sale and one without; of two alike, only the later
    // would be kept.
    for (const Vendita& v : p.vendite)
        if (v.mese == 12) (v.split ? comune : alfa) = &v;
    ASSERT_TRUE(alfa && comune);
    // The open telephone purchase is expected last or next to last in the plan, so new purchases
    // added at the end can break this choice.
    const Acquisto& telefono = p.acquisti.back().fornitore == Fornitore::Telefonia
                                   ? p.acquisti.back()
                                   : p.acquisti[p.acquisti.size() - 2];
    const auto contiene = [](const QStringList& righe, Centesimi importo) {
        const QString t = formattaimporto(Importo::dacentesimi(importo));
        return std::any_of(righe.begin(), righe.end(),
                           [&](const QString& r) { return r.contains(t); });
    };
    const QStringList& clienti = a.prima.rapporti.at("insoluti clienti");
    const QStringList& fornitori = a.prima.rapporti.at("insoluti fornitori");
    // Looks for each document's amount and then for their sum, which is the list's total line.
    for (Centesimi importo :
         {alfa->scadenze(), comune->scadenze(), alfa->scadenze() + comune->scadenze()})
        EXPECT_TRUE(contiene(clienti, importo)) << "insoluti clienti: " << importo;
    EXPECT_TRUE(contiene(fornitori, telefono.totale())) << "insoluti fornitori";

    // The asset's plan gives the year's quota, booked, and that is what section RE took.
    ASSERT_EQ(a.beni.size(), 1u);
    EXPECT_EQ(a.beni[0].piano_anno[0], 2026);
    EXPECT_EQ(cent(a.beni[0].piano_totale[0]), p.ammortamento()) << "quota del primo anno";
    // The first year's quota is flagged as booked and the second year's is not, so the December
    // entry marked one year and no more.
    EXPECT_EQ(a.beni[0].piano_contabilizzato[0], 1) << "quota contabilizzata";
    EXPECT_EQ(a.beni[0].piano_contabilizzato[1], 0);
}

TEST_F(Annata, TheRestoredFolderHoldsTheSameArchivesAndReports) {
    ASSERT_FALSE(a.prima.archivi.empty());
    // Equal counts here, and every name of the first capture looked up in the second below,
    // together mean that the two hold the same set of archives.
    EXPECT_EQ(a.dopo.archivi.size(), a.prima.archivi.size());
    // The year's own archives are among those compared, and not empty.
    for (const char* codice :
         {"iv", "ia", "pp", "sd", "sf", "cc", "cx", "si", "pr", "pc", "xx", "tt"}) {
        const auto trovato =
            std::find_if(a.prima.archivi.begin(), a.prima.archivi.end(), [&](const auto& v) {
                // A name is the year, the company's two characters and the archive's code, as
                // "2026" + "01" + "iv". The length test keeps out longer names that happen to end
                // in the same letters.
                return v.first.startsWith(QLatin1String("2026")) &&
                       v.first.endsWith(QLatin1String(codice)) &&
                       v.first.size() == 6 + static_cast<qsizetype>(std::strlen(codice));
            });
        ASSERT_NE(trovato, a.prima.archivi.end()) << codice;
        EXPECT_FALSE(trovato->second.isEmpty()) << codice;
    }
    for (const auto& [nome, righe] : a.prima.archivi) {
        ASSERT_TRUE(a.dopo.archivi.count(nome)) << nome.toStdString();
        EXPECT_EQ(a.dopo.archivi.at(nome), righe) << "archivio " << nome.toStdString();
    }
    ASSERT_FALSE(a.prima.rapporti.empty());
    for (const auto& [nome, righe] : a.prima.rapporti) {
        // Two empty reports would compare as equal, so each must also have lines; a print that
        // failed is stored as an empty list.
        EXPECT_FALSE(righe.isEmpty()) << nome.toStdString();
        ASSERT_TRUE(a.dopo.rapporti.count(nome)) << nome.toStdString();
        EXPECT_EQ(a.dopo.rapporti.at(nome), righe) << "rapporto " << nome.toStdString();
    }
}

} // namespace

} // namespace annata
