#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/quadrore.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "printing/ANTEP.h"
#include "printing/superficie.h"
#include "printing/uscita.h"
#include "reports/PROGRES.h"
#include "reports/STASCHE.h"
#include "reports/costiricavi.h"
#include "reports/riep2.h"
#include "reports/riep3.h"
#include "reports/riepRE.h"
#include "reports/riepilogore.h"
#include "reports/schedacontabile.h"
#include "support/azienda.h"
#include "support/lettureguaste.h"
#include "support/record.h"
#include "support/righeregistro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>

namespace {

using testregistri::acquisto;
using testregistri::vendita;

using testregistri::b;
using testregistri::d;
using testregistri::s;

// The party, number and date of the document a collection or payment names.
struct Pagato {
    const char* parte = "";
    const char* numero = "";
    const char* data = "";
};

class RiepiloghiTest : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        impostacostanti();
        riempiquadrore();
        righepagina = 65;
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        uscita::servizi().invia = [this](QPrinter&, const Documento& documento) {
            stampate.push_back(static_cast<int>(documento.pagine.size()));
            return uscita::Invio::Accettato;
        };
        voce("00100", "Ricavi", "m", "", "r");
        voce("00101", "Compensi professionali", "cc", "00100", "r", "RE2");
        voce("00102", "Altri proventi", "cc", "00100", "r", "RE3");
        voce("00200", "Costi", "m", "", "c");
        voce("00201", "Affitti passivi", "cc", "00200", "c", "RE9");
        voce("00202", "Cancelleria", "cc", "00200", "c", "RE19");
        voce("00300", "Mastro senza classe", "m", "", "");
        voce("00301", "Conto senza classe", "cc", "00300", "");
        voce("80001", "Rossi Mario", "c", "00001");
        voce("90001", "Fornitore Uno", "f", "00002");
    }
    void TearDown() override {
        uscita::ripristina();
        AziendaTest::TearDown();
    }
    static void voce(const char* codice, const char* nome, const char* tipo, const char* mastro,
                     const char* classe = "", const char* quadro = "") {
        RecPc r = testsupport::vocepiano(codice, nome, tipo, mastro, classe, quadro);
        if (QLatin1String(tipo) == QLatin1String("m")) r.mastro = QString::fromLatin1(codice);
        ASSERT_EQ(scrivirecord(hpc, QString::fromLatin1(codice), r, vmx::PutInsert), 0);
    }
    static constexpr Pagato vendita1{"80001", "00001", "10/03/2026"};
    static constexpr Pagato vendita90{"80001", "00090", "20/12/2025"};
    static constexpr Pagato acquistoa1{"90001", "A1", "01/04/2026"};
    void incasso(const char* data, const char* tipo, int16_t origine, const char* registrazione,
                 const char* conto, double netto, const Pagato& documento = {}) {
        RecPp p;
        p.anagrafica = QString::fromLatin1(documento.parte);
        p.numero_documento = QString::fromLatin1(documento.numero);
        p.data_documento = QString::fromLatin1(documento.data);
        p.data_registrazione = QString::fromLatin1(data);
        p.tipo = QString::fromLatin1(tipo);
        p.origine = origine;
        p.numero_registrazione = QString::fromLatin1(registrazione);
        p.conto = QString::fromLatin1(conto);
        p.importo_netto = netto;
        apripp();
        ASSERT_EQ(scrivirecord(hpp, chiaveotto(++chiavepp_), p, vmx::PutInsert), 0);
        chiudipp();
    }
    static RecIv registrata(RecIv r, const char* numero) {
        r.numero_registrazione = QString::fromLatin1(numero);
        return r;
    }
    static RecIa registrata(RecIa r, const char* numero) {
        r.numero_registrazione = QString::fromLatin1(numero);
        return r;
    }
    // Section RE: a manual payment (origin 1), an other amount (origin 2), a collection of an
    // invoice of two rows, a collection of last year's invoice, and a paid purchase whose
    // non-deductible VAT was posted to its cost account.
    void quadro() {
        incasso("20260210", "f", 1, "", "00201", 500);
        incasso("20260301", "", 2, "", "00102", 120.5);
        scrivi(registrata(
            vendita("00001", "10/03/2026", "80001", 1000, "22", "22", 220, 1420, "00101"),
            "00000001"));
        scrivi(
            registrata(vendita("00001", "10/03/2026", "80001", 200, "22", "22", 44, 1420, "00102"),
                       "00000001"));
        incasso("20260315", "c", 0, "00000001", "", 1000, vendita1);
        // Registered in 2025, collected in 2026.
        const QString nome = cartelladati + "2025ABiv";
        ASSERT_EQ(creaarchivio<RecIv>(nome), 0);
        int32_t h = 0;
        ASSERT_EQ(apriarchivio(nome, h, passwordarchivio), 0);
        ASSERT_EQ(scrivirecord(h, " 1",
                               registrata(vendita("00090", "20/12/2025", "80001", 800, "22", "22",
                                                  176, 976, "00101"),
                                          "00000090"),
                               vmx::PutInsert),
                  0);
        VmxClose(h);
        incasso("20260120", "c", 0, "00000090", "", 800, vendita90);
        RecIa fattura = registrata(acquisto("00001", "05/04/2026", "A1", "01/04/2026", "90001", 300,
                                            "2I", "22", 66, 366, "00202"),
                                   "00000002");
        scrivi(fattura);
        scrivi(testregistri::postazioneindetraibile(fattura, "Iva indetraibile", 66, "00202"));
        incasso("20260410", "f", 0, "00000002", "", 300, acquistoa1);
    }

    // On "Cancelleria" (00202) in March, a row in each register: a purchase, a sale and a
    // receipts row; answers the purchase.
    RecIa cancelleria() {
        RecIa fattura = acquisto("00012", "05/03/2026", "A/7", "01/03/2026", "90001", 300, "22",
                                 "22", 66, 366, "00202");
        scrivi(fattura);
        scrivi(vendita("00001", "05/03/2026", "80001", 150, "22", "22", 33, 183, "00202"));
        RecIc ricevuta;
        ricevuta.data = "20260305";
        ricevuta.descrizione = "Corrispettivi";
        ricevuta.imponibile = 10;
        ricevuta.conto = "00202";
        apriic();
        EXPECT_EQ(scrivirecord(hic, " 1", ricevuta, vmx::PutInsert), 0);
        chiudiic();
        return fattura;
    }

    testregistri::Scrittore scrivi;
    std::vector<int> stampate;
    int chiavepp_ = 0;
};

TEST_F(RiepiloghiTest, SectionRECountsEveryKindOfEntry) {
    quadro();
    const DatiQuadroRE dati = raccogliquadrore("20260101", "20261231");
    EXPECT_EQ(dati.totali[2], Importo::dacentesimi(180000));
    EXPECT_EQ(dati.totali[3], Importo::dacentesimi(32050));
    EXPECT_EQ(dati.totali[9], Importo::dacentesimi(50000));
    EXPECT_EQ(dati.totali[19], Importo::dacentesimi(36600)); // taxable and non-deductible VAT
    const TestataQuadroRE testata{"16/12/2026", "01/01/2026", "31/12/2026"};
    const auto pagine = paginequadrore(dati, testata, true, righepagina);
    ASSERT_EQ(pagine.size(), 1u);
    const QStringList& p = pagine[0];
    EXPECT_EQ(p[0], QString(98, QChar(0x00AF)));
    EXPECT_EQ(p[1], "Data: 16/12/2026" + b(16) +
                        "RIEPILOGO DATI QUADRO RE       dal 01/01/2026 al 31/12/2026  Pag.  1");
    EXPECT_EQ(p[7], "Descrizione" + b(61) + "       Importo      Totale");
    EXPECT_EQ(p[8], s("RE2", 6) +
                        s("Compensi derivanti dall’attività professionale o artistica", 79) +
                        d("1.800,00", 13));
    EXPECT_EQ(p[9], b(6) + s("Compensi professionali", 66) + d("1.800,00", 14));
    EXPECT_EQ(p[10], s("RE3", 6) + s("Altri proventi lordi", 79) + d("320,50", 13));
    EXPECT_EQ(p[11], b(6) + s("Altri proventi", 66) + d("320,50", 14));
    EXPECT_EQ(p[12], s("RE4", 6) + s("Plusvalenze patrimoniali", 79) + d("0,00", 13));
    EXPECT_EQ(p[15], s("RE6   Totale compensi", 85) + d("2.120,50", 13));
    EXPECT_EQ(p.mid(p.size() - 4),
              QStringList({"", s("RE20  Totale spese", 85) + d("866,00", 13), "",
                           s("RE21  Reddito o perdita", 85) + d("1.254,50", 13)}));
    EXPECT_TRUE(p.contains(b(6) + s("Cancelleria", 66) + d("366,00", 14)));

    // Both ends of the range count, the days outside it do not.
    const DatiQuadroRE parte = raccogliquadrore("20260210", "20260301");
    EXPECT_EQ(parte.totali[9], Importo::dacentesimi(50000));
    EXPECT_EQ(parte.totali[3], Importo::dacentesimi(12050));
    EXPECT_EQ(parte.totali[2], Importo());
    EXPECT_EQ(parte.totali[19], Importo());
}

TEST_F(RiepiloghiTest, SectionRECountsTheNonDeductibleVatPostedUnderItsOwnNumber) {
    // As the purchase window's second step writes it: its own registration number, the
    // invoice's in field 19, the invoice's date and protocol, in the invoice's register: this
    // year's, or last year's for an invoice registered then and paid now. Another invoice's
    // posting on the same day and protocol key, and an unpaid invoice, add nothing.
    const QString scorso = cartelladati + "2025ABia";
    ASSERT_EQ(creaarchivio<RecIa>(scorso), 0);
    int chiavescorso = 0;
    const auto registra = [&](const RecIa& r, bool annoscorso) {
        if (!annoscorso) return scrivi(r);
        int32_t h = 0;
        ASSERT_EQ(apriarchivio(scorso, h, passwordarchivio), 0);
        ASSERT_EQ(scrivirecord(h, chiavebianco(++chiavescorso), r, vmx::PutInsert), 0);
        VmxClose(h);
    };
    const struct {
        bool annoscorso;
        const char *data, *registrazione, *postazione, *pagata;
    } casi[] = {
        {false, "05/04/2026", "00000002", "00000003", "20260410"},
        {true, "05/12/2025", "00000012", "00000013", "20260110"},
    };
    int64_t pagate = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.data);
        RecIa fattura = registrata(acquisto("00007", caso.data, "A1", caso.data, "90001", 300, "2I",
                                            "22", 66, 366, "00202"),
                                   caso.registrazione);
        registra(fattura, caso.annoscorso);
        RecIa posta =
            testregistri::postazioneindetraibile(fattura, "Iva indetraibile", 66, "00202");
        posta.numero_registrazione = caso.postazione;
        posta.registrazione_collegata = caso.registrazione;
        registra(posta, caso.annoscorso);
        RecIa altra = posta;
        altra.numero_registrazione = "00000009";
        altra.registrazione_collegata = "00000008";
        altra.importo_indetraibile = 5;
        registra(altra, caso.annoscorso);
        incasso(caso.pagata, "f", 0, caso.registrazione, "", 366, {"90001", "A1", caso.data});
        const DatiQuadroRE dati = raccogliquadrore(caso.pagata, caso.pagata);
        EXPECT_EQ(dati.totali[19], Importo::dacentesimi(36600));
        // The whole year, whose registers are read in one pass each, counts every one so far.
        EXPECT_EQ(raccogliquadrore("20260101", "20261231").totali[19],
                  Importo::dacentesimi(36600 * ++pagate));
        const auto pagine =
            paginequadrore(dati, {"16/12/2026", "01/01/2026", "31/12/2026"}, false, righepagina);
        const QStringList& p = pagine.back();
        EXPECT_EQ(p.mid(p.size() - 3),
                  QStringList({s("RE20  Totale spese", 72) + d("366,00", 14), "",
                               s("RE21  Reddito o perdita", 72) + d("-366,00", 14)}));
    }
}

TEST_F(RiepiloghiTest, SectionRECountsARegistrationAgainForEachOfItsInstalments) {
    // Each collection or payment of a registration counts all its rows: the invoices of this
    // year and of last year and the purchase with its posting each paid a second time, and an
    // entry by hand on an account that is not in the chart.
    quadro();
    incasso("20260415", "c", 0, "00000001", "", 600, vendita1);
    incasso("20260415", "c", 0, "00000090", "", 400, vendita90);
    incasso("20260420", "f", 0, "00000002", "", 183, acquistoa1);
    incasso("20260420", "f", 1, "", "09999", 50);
    const DatiQuadroRE dati = raccogliquadrore("20260101", "20261231");
    const std::map<size_t, Importo> attesi{{2, Importo::dacentesimi(360000)},
                                           {3, Importo::dacentesimi(52050)},
                                           {9, Importo::dacentesimi(50000)},
                                           {19, Importo::dacentesimi(73200)}};
    for (size_t k = 0; k < dati.totali.size(); ++k)
        EXPECT_EQ(dati.totali[k], attesi.count(k) ? attesi.at(k) : Importo()) << k;
    const auto conto = [&dati](const char* codice) {
        for (const ContoQuadroRE& c : dati.conti)
            if (c.codice == QLatin1String(codice)) return c.somma;
        return Importo::dacentesimi(-1);
    };
    EXPECT_EQ(conto("00101"), Importo::dacentesimi(360000));
    EXPECT_EQ(conto("00102"), Importo::dacentesimi(52050));
    EXPECT_EQ(conto("00202"), Importo::dacentesimi(73200));
    // A range that is not the whole year, looked up entry by entry: from April, the invoices'
    // second instalments and both payments of the purchase.
    const DatiQuadroRE parte = raccogliquadrore("20260401", "20261231");
    EXPECT_EQ(parte.totali[2], Importo::dacentesimi(180000));
    EXPECT_EQ(parte.totali[3], Importo::dacentesimi(20000));
    EXPECT_EQ(parte.totali[19], Importo::dacentesimi(73200));
}

TEST_F(RiepiloghiTest, SectionREOfTheYearFindsRegistrationsStoredOutOfTheirNumberOrder) {
    // A revision stores a registration again after later ones, and a posting may be stored
    // before its invoice: the year's registers, read as stored, count what a range of days
    // short of the year counts looking each registration up.
    const struct {
        const char *documento, *registrazione;
        double imponibile;
    } vendite[] = {
        {"00005", "00000005", 500}, {"00001", "00000001", 100}, {"00003", "00000003", 300}};
    for (const auto& v : vendite) {
        scrivi(registrata(vendita(v.documento, "10/03/2026", "80001", v.imponibile, "22", "22", 0,
                                  v.imponibile, "00101"),
                          v.registrazione));
        incasso("20260315", "c", 0, v.registrazione, "", v.imponibile,
                {"80001", v.documento, "10/03/2026"});
    }
    RecIa fattura = registrata(acquisto("00002", "05/04/2026", "A1", "01/04/2026", "90001", 300,
                                        "2I", "22", 66, 366, "00202"),
                               "00000002");
    RecIa posta = testregistri::postazioneindetraibile(fattura, "Iva indetraibile", 66, "00202");
    posta.numero_registrazione = "00000004";
    posta.registrazione_collegata = "00000002";
    scrivi(posta);
    scrivi(registrata(acquisto("00006", "06/04/2026", "A2", "01/04/2026", "90001", 200, "2I", "22",
                               44, 244, "00202"),
                      "00000006"));
    scrivi(fattura);
    incasso("20260410", "f", 0, "00000002", "", 366, {"90001", "A1", "01/04/2026"});
    incasso("20260410", "f", 0, "00000006", "", 244, {"90001", "A2", "01/04/2026"});

    const DatiQuadroRE anno = raccogliquadrore("20260101", "20261231");
    EXPECT_EQ(anno.totali[2], Importo::dacentesimi(90000));
    EXPECT_EQ(anno.totali[19], Importo::dacentesimi(56600)); // 300 + its posting 66 + 200
    const DatiQuadroRE parte = raccogliquadrore("20260101", "20261230");
    EXPECT_EQ(anno.totali, parte.totali);
}

TEST_F(RiepiloghiTest, SectionREWithAnOpenStartCountsTheUndatedEntriesToo) {
    // By hand on "Affitti passivi" (RE9): one with no date and one of last year, beside the
    // 500,00 of February.
    quadro();
    incasso("", "f", 1, "", "00201", 40);
    incasso("20251231", "f", 1, "", "00201", 25);
    const struct {
        const char* dal;
        const char* al;
        int64_t re2, re9;
    } casi[] = {
        {"", "20261231", 180000, 56500},
        {"", "20260209", 80000, 6500}, // the collection of last year's invoice in January
        {"20260101", "20261231", 180000, 50000},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.dal) + "-" + c.al);
        const DatiQuadroRE dati = raccogliquadrore(c.dal, c.al);
        EXPECT_EQ(dati.totali[2], Importo::dacentesimi(c.re2));
        EXPECT_EQ(dati.totali[9], Importo::dacentesimi(c.re9));
    }
}

TEST_F(RiepiloghiTest, SectionREAccountsComeInNameOrderEqualNamesAsEntered) {
    voce("00104", "Zeta proventi", "cc", "00100", "r", "RE3");
    voce("00105", "Alfa proventi", "cc", "00100", "r", "RE3");
    voce("00103", "Alfa proventi", "cc", "00100", "r", "RE3");
    voce("00106", "", "cc", "00100", "r", "RE3"); // no name: in no name order
    QStringList codici;
    for (const ContoQuadroRE& c : raccogliquadrore("20260101", "20261231").conti)
        codici << c.codice;
    EXPECT_EQ(codici, QStringList({"00201", "00105", "00103", "00102", "00202", "00101", "00104"}));
}

TEST_F(RiepiloghiTest, SectionRETotalsBreakAfterTheLineThatPassesTheLastOne) {
    const DatiQuadroRE dati = raccogliquadrore("20260101", "20261231");
    EXPECT_TRUE(dati.conti.size() == 4u); // the accounts "cc" that carry a line
    const auto pagine = paginequadrore(dati, {"16/12/2026", "01/01/2026", "31/12/2026"}, false, 20);
    ASSERT_EQ(pagine.size(), 2u);
    // 8 heading lines, RE2..RE5, the RE6 block, RE7..RE15, the closing rule.
    ASSERT_EQ(pagine[0].size(), 8 + 4 + 3 + 9 + 1);
    EXPECT_EQ(pagine[0][23], s("RE15", 6) +
                                 s("Spese per prestazioni alberghiere e somministraz. alimenti "
                                   "bevande",
                                   66) +
                                 d("0,00", 14));
    EXPECT_EQ(pagine[0][24], QString(95, QChar(0x00AF)));
    EXPECT_EQ(pagine[1][1], "Data: 16/12/2026" + b(16) +
                                "RIEPILOGO DATI QUADRO RE       dal 01/01/2026 al 31/12/2026  "
                                "Pag.  2");
    EXPECT_EQ(pagine[1][2], "Azienda di prova");
    EXPECT_EQ(pagine[1][4], "Descrizione" + b(61) + "       Importo");
    EXPECT_EQ(pagine[1][5].left(6), "RE16  ");
    EXPECT_EQ(pagine[1].last(), s("RE21  Reddito o perdita", 72) + d("0,00", 14));
}

// The previous year's registers holding a collected document under the number this year's
// registration of it has: neither is counted for sure, so the summary is not made, for the whole
// year as for a part of it, and the window says which document instead of printing. Last
// year's registrations of the number for another document, or of numbers it never reached,
// change nothing.
TEST_F(RiepiloghiTest, SectionREIsNotMadeOfADocumentBothYearsHoldUnderItsNumber) {
    quadro();
    const QString iv = cartelladati + "2025ABiv", ia = cartelladati + "2025ABia";
    ASSERT_EQ(creaarchivio<RecIa>(ia), 0);
    const auto scrivinel = [](const QString& nome, const QString& chiave, const auto& riga) {
        int32_t h = 0;
        ASSERT_EQ(apriarchivio(nome, h, passwordarchivio), 0);
        EXPECT_EQ(scrivirecord(h, chiave, riga, vmx::PutInsert), 0);
        VmxClose(h);
    };
    // Under this year's numbers, of other documents: nothing uncertain.
    scrivinel(iv, " 2",
              registrata(vendita("00002", "10/03/2026", "80001", 5, "22", "22", 1.1, 6.1, "00101"),
                         "00000001"));
    scrivinel(ia, " 1",
              registrata(acquisto("00001", "05/04/2026", "A2", "01/04/2026", "90001", 5, "22", "22",
                                  1.1, 6.1, "00202"),
                         "00000002"));
    const auto totali = [](const char* dal, const char* al) {
        const DatiQuadroRE dati = raccogliquadrore(dal, al);
        EXPECT_FALSE(dati.incerto);
        return dati.totali;
    };
    const auto anno = totali("20260101", "20261231");
    EXPECT_EQ(anno[2], Importo::dacentesimi(180000));
    EXPECT_EQ(anno[19], Importo::dacentesimi(36600));

    const auto incerto = [](const char* dal, const char* al, bool vendita) {
        SCOPED_TRACE(std::string(dal) + (vendita ? " vendita" : " acquisto"));
        const DatiQuadroRE dati = raccogliquadrore(dal, al);
        ASSERT_TRUE(dati.incerto);
        EXPECT_EQ(dati.incerto->vendita, vendita);
        EXPECT_EQ(dati.incerto->numero, vendita ? "1" : "A1");
        EXPECT_EQ(dati.incerto->data, vendita ? "10/03/2026" : "01/04/2026");
    };
    // The same invoice A1 of 01/04/2026 in last year's purchase register, then the same fee
    // note 1 of 10/03/2026 in its sales register, which the summary of the year meets first.
    scrivinel(ia, " 2",
              registrata(acquisto("00002", "05/04/2026", "A1", "01/04/2026", "90001", 5, "22", "22",
                                  1.1, 6.1, "00202"),
                         "00000002"));
    incerto("20260101", "20261231", false);
    incerto("20260401", "20260430", false);
    EXPECT_EQ(totali("20260301", "20260331")[2], Importo::dacentesimi(100000));
    scrivinel(iv, " 3",
              registrata(vendita("1", "10/03/2026", "80001", 5, "22", "22", 1.1, 6.1, "00101"),
                         "00000001"));
    incerto("20260101", "20261231", true);
    incerto("20260301", "20260331", true);

    riepRE finestra;
    finestra.command1->click();
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"La fattura n. 1 del 10/03/2026 risulta registrata con lo stesso "
                          "numero nel registro iva delle vendite dell'anno 2026 e in quello "
                          "dell'anno 2025: non si riconosce con certezza a quale appartenga. Il "
                          "riepilogo non è stato effettuato"});
    EXPECT_TRUE(stampate.empty());
}

// Each read of the summary failing in turn (the locks, sizes and pages of this year's
// registers, of last year's, of the chart): the sums of the sound run, or the disk's error with
// no account and no figure, over the whole year read in one pass and over ranges looked up entry
// by entry; and the window prints only the former.
TEST_F(RiepiloghiTest, SectionREFromAReadThatFailedIsToldAndNotMade) {
    quadro();
    // A purchase of last year, paid this year.
    const QString scorso = cartelladati + "2025ABia";
    ASSERT_EQ(creaarchivio<RecIa>(scorso), 0);
    int32_t h = 0;
    ASSERT_EQ(apriarchivio(scorso, h, passwordarchivio), 0);
    ASSERT_EQ(scrivirecord(h, " 1",
                           registrata(acquisto("00009", "05/12/2025", "B9", "01/12/2025", "90001",
                                               200, "22", "22", 44, 244, "00201"),
                                      "00000012"),
                           vmx::PutInsert),
              0);
    VmxClose(h);
    incasso("20260110", "f", 0, "00000012", "", 244, {"90001", "B9", "01/12/2025"});
    // Other years' databases opened and closed after each run: the engine keeps only a few
    // idle, so the next run opens last year's afresh from the disk.
    for (int anno = 2019; anno <= 2023; ++anno)
        ASSERT_EQ(creaarchivio<RecIv>(cartelladati + QString::number(anno) + "ABiv"), 0);
    const auto dimentica = [] {
        for (int anno = 2019; anno <= 2023; ++anno) {
            int32_t altro = 0;
            if (apriarchivio(cartelladati + QString::number(anno) + "ABiv", altro,
                             passwordarchivio) == 0)
                VmxClose(altro);
        }
    };
    // Every figure of a summary: each line's total, each account's sum.
    const auto somme = [](const DatiQuadroRE& dati) {
        QStringList s;
        for (size_t k = 0; k < dati.totali.size(); ++k)
            s << QString::number(k) + "=" + formattaimporto(dati.totali[k]);
        for (const ContoQuadroRE& c : dati.conti)
            s << c.codice + "=" + formattaimporto(c.somma);
        return s;
    };
    for (const auto& [dal, al] :
         {std::pair{"20260101", "20261231"}, {"20260101", "20261230"}, {"", "20260415"}}) {
        SCOPED_TRACE(std::string(dal) + "-" + al);
        const DatiQuadroRE sano = raccogliquadrore(dal, al);
        ASSERT_EQ(sano.totali[2], Importo::dacentesimi(180000));
        ASSERT_EQ(sano.totali[9], Importo::dacentesimi(70000));
        dimentica();
        testsupport::rapportoconletture(
            folder(),
            [&]() -> std::optional<QStringList> {
                const DatiQuadroRE dati = raccogliquadrore(dal, al);
                if (!dati.fallita) return somme(dati);
                EXPECT_EQ(somme(dati), somme(DatiQuadroRE{}));
                return std::nullopt;
            },
            dimentica);
    }

    riepRE finestra;
    testsupport::rapportoconletture(
        folder(),
        [&]() -> std::optional<bool> {
            const size_t prima = stampate.size();
            finestra.command1->click();
            if (stampate.size() == prima) return std::nullopt;
            return true;
        },
        dimentica);
}

// A register that does not open is told by its opener, and no summary is printed from the rest.
TEST_F(RiepiloghiTest, SectionREWithARegisterThatDoesNotOpenIsNotPrinted) {
    quadro();
    ASSERT_EQ(VmxKill((cartelladati + annolavoro + codiceazienda + "ia").toStdString()), 0);
    messaggiotest::prendi();
    riepRE finestra;
    finestra.command1->click();
    EXPECT_TRUE(stampate.empty());
    const QStringList mostrati = messaggiotest::prendi();
    EXPECT_EQ(mostrati.filter("ERRORE DOS").size(), 1) << mostrati.join("|").toStdString();
    EXPECT_EQ(mostrati.filter("Errore: ").size(), 1) << mostrati.join("|").toStdString();
}

TEST_F(RiepiloghiTest, TheREWindowChecksTheRangeAndPrints) {
    riepRE finestra;
    EXPECT_EQ(finestra.text1->text(), "01/01/2026");
    EXPECT_EQ(finestra.text2->text(), "31/12/2026");
    EXPECT_EQ(finestra.Text3->text(), "16/12/2026");
    finestra.text2->setText("31/12/2025");
    finestra.command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data finale è minore della data iniziale"});
    EXPECT_TRUE(stampate.empty());
    finestra.text2->setText("31/12/2026");
    finestra.command1->click();
    EXPECT_EQ(stampate, std::vector<int>{1});
}

TEST_F(RiepiloghiTest, TheAccountCardListsTheThreeRegistersInDateOrder) {
    const RecIa fattura = cancelleria();
    scrivi(testregistri::postazioneindetraibile(fattura, "Iva indetraibile", 66, "00202"));
    scrivi(vendita("00002", "02/03/2026", "80001", -40, "22", "22", -8.8, -48.8, "00202"));
    scrivi(vendita("00003", "05/03/2026", "80001", 999, "22", "22", 0, 0, "00101"));

    EXPECT_FALSE(contoscheda("Rossi Mario"));
    const auto conto = contoscheda("Cancelleria");
    ASSERT_TRUE(conto);
    const auto righe = righescheda(*conto, "20260101", "20261231");
    ASSERT_TRUE(righe);
    const auto pagine = paginescheda(*righe, "Cancelleria", righepagina);
    ASSERT_EQ(pagine.size(), 1u);
    const QString colonne = "Data reg.   Prot. Data doc.  Num.             Descrizione             "
                            "             Importo";
    EXPECT_EQ(colonne.size(), 90);
    QStringList attese = {QString(95, QChar(0x00AF)),
                          "Data: 16/12/2026" + b(26) + "SCHEDA CONTABILE: Cancelleria  Pag.  1",
                          "Azienda di prova", QString(95, QChar(0x00AF)), colonne};
    attese << "02/03/2026        02/03/2026 00002            " + s("Rossi Mario", 31) +
                  d("-40,00", 13)
           << "05/03/2026     12 01/03/2026 A/7              " + s("Fornitore Uno", 31) +
                  d("300,00", 13)
           << "05/03/2026        " + b(10) + " " + b(16) + " " + s("Iva indetraibile", 31) +
                  d("66,00", 13)
           << "05/03/2026        05/03/2026 00001            " + s("Rossi Mario", 31) +
                  d("150,00", 13)
           << "05/03/2026        " + b(10) + " " + b(16) + " " + s("Corrispettivi", 31) +
                  d("10,00", 13)
           << ""
           << "Totale: 486,00";
    EXPECT_EQ(pagine[0], attese);
}

// Each read of the account card failing in turn (the account by its name, the three
// registers, the parties' names): the rows of the sound run, or the disk's error told once and
// no card, never an account told as none or a row without its name.
TEST_F(RiepiloghiTest, TheAccountCardFromAReadThatFailedIsToldAndNotMade) {
    cancelleria();
    const auto scheda = []() -> std::optional<QStringList> {
        const auto conto = contoscheda("Cancelleria");
        if (!conto) return std::nullopt;
        const auto righe = righescheda(*conto, "20260101", "20261231");
        if (!righe) return std::nullopt;
        QStringList r;
        for (const RigaScheda& riga : *righe)
            r << riga.data + " " + riga.numero + " " + riga.descrizione + " " +
                     formattaimporto(riga.importo);
        return r;
    };
    ASSERT_EQ(scheda().value_or(QStringList{}).size(), 3);
    testsupport::rapportoconletture(folder(), scheda);
}

TEST_F(RiepiloghiTest, TheAccountCardKeepsTheDateIndexOrderWithinADay) {
    // Entered out of protocol order on one day, with a row of another account between them
    // and one without its date key, which the date index does not hold.
    scrivi(
        acquisto("00013", "05/03/2026", "B", "05/03/2026", "90001", 20, "22", "22", 0, 0, "00202"));
    scrivi(
        acquisto("00011", "05/03/2026", "X", "05/03/2026", "90001", 99, "22", "22", 0, 0, "00201"));
    scrivi(
        acquisto("00012", "05/03/2026", "A", "05/03/2026", "90001", 10, "22", "22", 0, 0, "00202"));
    RecIa senzadata =
        acquisto("00014", "05/03/2026", "C", "05/03/2026", "90001", 5, "22", "22", 0, 0, "00202");
    senzadata.data_protocollo.clear();
    scrivi(senzadata);
    scrivi(vendita("00009", "04/03/2026", "80001", 7, "22", "22", 0, 0, "00202"));
    QStringList numeri;
    const auto righe = righescheda("00202", "20260101", "20261231");
    ASSERT_TRUE(righe);
    for (const RigaScheda& r : *righe)
        numeri << r.numero;
    EXPECT_EQ(numeri, QStringList({"00009", "A", "B"}));
}

TEST_F(RiepiloghiTest, TheCostAndRevenueSummaryGoesByMastro) {
    scrivi(vendita("00001", "01/03/2026", "80001", 1000, "22", "22", 220, 1220, "00101"));
    scrivi(vendita("00002", "31/03/2026", "80001", 500, "22", "22", 110, 610, "00102"));
    scrivi(vendita("00003", "01/04/2026", "80001", 7000, "22", "22", 0, 0, "00101")); // after
    scrivi(vendita("00004", "15/03/2026", "80001", -100, "22", "22", -22, -122, "00101"));
    RecIa fattura = acquisto("00001", "10/03/2026", "A1", "10/03/2026", "90001", 300, "2I", "22",
                             66, 366, "00202");
    scrivi(fattura);
    scrivi(testregistri::postazioneindetraibile(fattura, "Iva indetraibile", 66, "00202"));
    scrivi(vendita("00005", "20/03/2026", "80001", 40, "22", "22", 0, 0, "00301"));
    // An account that is not in the chart: its failed read decides no mastro.
    scrivi(vendita("00006", "21/03/2026", "80001", 5000, "22", "22", 0, 0, "99999"));

    EsitoLettura esito;
    std::vector<VoceRiepilogo> mastri = vocipiano("m", esito);
    const auto mastro = [&mastri](const char* codice) {
        const auto i = std::find_if(mastri.begin(), mastri.end(), [codice](const VoceRiepilogo& v) {
            return v.codice == codice;
        });
        return i == mastri.end() ? VoceRiepilogo{} : *i;
    };
    sommaregistri(mastri, "20260301", "20260331", true, esito);
    EXPECT_FALSE(esito.fallita());
    EXPECT_EQ(mastro("00300").importo, Importo::dacentesimi(4000)); // summed, never printed
    const auto pagine =
        paginecostiricavi(mastri, {"16/12/2026", "01/03/2026", "31/03/2026"}, righepagina);
    ASSERT_EQ(pagine.size(), 1u);
    const QStringList& p = pagine[0];
    EXPECT_EQ(p[1], "Data: 16/12/2026" + b(16) +
                        "RIEPILOGO RICAVI E COSTI       dal 01/03/2026 al 31/03/2026  Pag.  1");
    EXPECT_EQ(p[7], "Descrizione                         Totale importi registrati");
    EXPECT_TRUE(p.contains(s("Ricavi", 30) + d("1.400,00", 14)));
    const auto ricavi = p.indexOf(s("Totale ricavi:", 30) + d("1.400,00", 14));
    ASSERT_GT(ricavi, 0);
    EXPECT_EQ(p.mid(ricavi - 1, 4), QStringList({QString(45, '-'), p[ricavi], "", ""}));
    EXPECT_TRUE(p.contains(s("Costi", 30) + d("366,00", 14)));
    EXPECT_EQ(p.mid(p.size() - 5),
              QStringList({QString(45, '-'), s("Totale costi:", 30) + d("366,00", 14), "", "",
                           s("Ricavi - Costi:", 30) + d("1.034,00", 14)}));
    EXPECT_EQ(p.filter("Mastro senza classe").size(), 0);
}

TEST_F(RiepiloghiTest, TheBudgetComparisonWithTheEmptyBudgetArchive) {
    scrivi(vendita("00001", "16/12/2026", "80001", 1000, "22", "22", 220, 1220, "00101"));
    scrivi(vendita("00002", "17/12/2026", "80001", 500, "22", "22", 110, 610, "00101"));
    riep3 finestra;
    EXPECT_EQ(finestra.text2->text(), "16/12/2026");
    finestra.Option2->setChecked(true);
    finestra.command1->click();
    ASSERT_EQ(stampate, std::vector<int>{1});
    QStringList linee;
    for (const TestoPagina& t : antep().superficie().testipagina(1))
        linee.append(t.testo);
    EXPECT_EQ(linee[1], "Data: 16/12/2026" + b(26) + "BILANCIO PREVISIONALE  Pag.  1");
    const QString zero = d("0,00", 14);
    EXPECT_EQ(linee[5],
              s("Compensi professionali", 30) + d("1.000,00", 14) + zero + d("1.000,00", 14));
    EXPECT_EQ(linee[6], s("Altri proventi", 30) + zero + zero + zero);
    EXPECT_EQ(linee[7], QString(73, '-'));
    EXPECT_EQ(linee.last(), s("Ricavi - Costi:", 30) + d("1.000,00", 14));
    int32_t h = 0; // the first print made the budget archive
    EXPECT_EQ(apriarchivio(cartelladati + "2026ABbp", h, passwordarchivio), 0);
    VmxClose(h);
}

// Each read of the cost and revenue summary and of the budget comparison failing in turn (the
// chart's entries, each account's mastro, the three registers, the budgets): the sums of the
// sound run, or the disk's error told once and nothing printed.
TEST_F(RiepiloghiTest, TheSummariesFromAReadThatFailedAreToldAndNotPrinted) {
    cancelleria();
    scrivi(vendita("00002", "10/03/2026", "80001", 1000, "22", "22", 220, 1220, "00101"));
    riep3 bilancio;
    bilancio.command1->click(); // the budget archive made, as a first print makes it
    const struct {
        const char* nome;
        bool mastri;
        int mese; // of the budget, 0 for none
    } casi[] = {{"costi e ricavi", true, 0}, {"bilancio conti", false, 3}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        testsupport::rapportoconletture(folder(), [&]() -> std::optional<QStringList> {
            EsitoLettura esito;
            std::vector<VoceRiepilogo> voci =
                vocipiano(caso.mastri ? QStringLiteral("m") : QStringLiteral("cc"), esito);
            if (caso.mese > 0) leggiprevisioni(voci, caso.mese, esito);
            sommaregistri(voci, "20260101", "20261231", caso.mastri, esito);
            if (esito.riporta()) return std::nullopt;
            QStringList somme;
            for (const VoceRiepilogo& v : voci)
                somme << v.codice + "=" + formattaimporto(v.importo) + "/" +
                             formattaimporto(v.previsione);
            return somme;
        });
    }
    riep2 costi;
    testsupport::rapportoconletture(folder(), [&]() -> std::optional<bool> {
        const size_t prima = stampate.size();
        costi.command1->click();
        if (stampate.size() == prima) return std::nullopt;
        return true;
    });
}

TEST_F(RiepiloghiTest, RunningNumbersWriteOnlyWhatChangedAndNeverOverAnotherWorkstation) {
    const auto valore = [](const char* chiave) {
        RecPr r;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QString::fromLatin1(chiave), r), 0);
        return r;
    };
    RecPr marcatore;
    marcatore.valore = 57;
    marcatore.testo = "03";
    ASSERT_EQ(scrivirecord(hpr, "regiv1", marcatore, vmx::PutInsertOrReplace), 0);
    RecPr fattura = valore("fv1");
    fattura.valore = 12;
    fattura.testo = "testo";
    ASSERT_EQ(scrivirecord(hpr, "fv1", fattura, vmx::PutInsertOrReplace), 0);
    {
        PROGRES finestra;
        EXPECT_EQ(finestra.riv->text(), "Marzo");
        EXPECT_EQ(finestra.ria->text(), "");
        EXPECT_EQ(finestra.fv->text(), "12");
        EXPECT_TRUE(finestra.fv->isReadOnly());
        finestra.command2->click(); // no change asked: nothing written
        finestra.Command1->click();
        EXPECT_FALSE(finestra.fv->isReadOnly());
        finestra.fv->setText("20");
        finestra.nprot->setText("7");
        // Meanwhile another workstation takes protocol 1.
        RecPr protocollo = valore("prot1");
        protocollo.valore = 1;
        ASSERT_EQ(scrivirecord(hpr, "prot1", protocollo, vmx::PutInsertOrReplace), 0);
        finestra.command2->click();
        EXPECT_EQ(messaggiotest::prendi().size(), 1u);
        EXPECT_EQ(valore("fv1").valore, 12); // all or nothing
        EXPECT_EQ(valore("prot1").valore, 1);
        EXPECT_EQ(finestra.nprot->text(), "1");
        finestra.Command1->click();
        finestra.fv->setText("20");
        finestra.command2->click();
    }
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_EQ(valore("fv1").valore, 20);
    EXPECT_EQ(valore("fv1").testo, "testo");
    EXPECT_EQ(valore("prot1").valore, 1);
}

} // namespace

namespace {

TEST_F(RiepiloghiTest, EveryBoxOfTheReportWindowsHasItsCaption) {
    riepRE quadro;
    STASCHE scheda;
    riep2 costi;
    riep3 bilancio;
    PROGRES progressivi;
    for (QWidget* finestra :
         std::initializer_list<QWidget*>{&quadro, &scheda, &costi, &bilancio, &progressivi}) {
        for (QLineEdit* casella : finestra->findChildren<QLineEdit*>()) {
            if (!casella->isVisibleTo(finestra) || casella->parent() != finestra) continue;
            bool conetichetta = false;
            for (QLabel* l : finestra->findChildren<QLabel*>())
                conetichetta |= l->buddy() == casella && !l->text().isEmpty();
            EXPECT_TRUE(conetichetta) << finestra->objectName().toStdString() << " "
                                      << casella->objectName().toStdString();
        }
    }
    EXPECT_EQ(progressivi.Command1->text(), "&Variazione");
    EXPECT_EQ(scheda.text2->text(), "01/01/2026");
    EXPECT_EQ(scheda.text3->text(), "16/12/2026");
    EXPECT_EQ(costi.text2->text(), "16/12/2026");
    EXPECT_EQ(bilancio.Combo1->currentText(), "12");
    EXPECT_TRUE(bilancio.Option1->isChecked());
}

} // namespace

namespace {

TEST_F(RiepiloghiTest, TheCardWindowPrintsOnlyTheCardOfAnAccount) {
    STASCHE finestra;
    finestra.command1->click(); // empty box: nothing
    finestra.text1->setText("Rossi Mario");
    finestra.command1->click(); // a client has no card
    EXPECT_TRUE(stampate.empty());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    finestra.text1->setText("Cancelleria");
    finestra.text3->setText("31/12/2025");
    finestra.command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data finale è minore della data iniziale"});
    finestra.text3->setText("31/12/2026");
    finestra.command1->click();
    EXPECT_EQ(stampate, std::vector<int>{1});
    QStringList linee;
    for (const TestoPagina& t : antep().superficie().testipagina(1))
        linee.append(t.testo);
    EXPECT_EQ(linee.last(), "Totale: 0,00");
}

} // namespace

#include "printing/rapporto.h"

#include <QRegularExpression>
#include <functional>

namespace {

// The settings a printout must hold whole: the most lines a page the parameters window accepts
// at each size below a 10 mm top margin, and more stored before that bound.
struct Impostazione {
    double dimensione;
    int righe;
};
constexpr Impostazione impostazioni[] = {{8, 106},  {9, 94},  {10, 85},
                                         {10, 115}, {8, 180}, {9, 200}};

// When the last row passes the page's last line, the totals stay under it: the page breaks
// before a row, never before a total.
TEST_F(RiepiloghiTest, TheTotalsStayUnderTheRowThatPassesTheLastLine) {
    // 5 heading lines, then rows: the 16th brings the counter to 21.
    std::vector<RigaScheda> righe(
        16, RigaScheda{"20260305", "", "1", "05/03/2026", "Voce", Importo::dacentesimi(100)});
    const auto scheda = paginescheda(righe, "Cancelleria", 20);
    ASSERT_EQ(scheda.size(), 1u);
    EXPECT_EQ(scheda[0].mid(5 + 16), QStringList({"", "Totale: 16,00"}));
    // The revenues' 16th entry passes it: their totals under it, the costs on the next page.
    std::vector<VoceRiepilogo> voci;
    for (int i = 1; i <= 16; ++i)
        voci.push_back({QString::number(i), QStringLiteral("Ricavo %1").arg(i), "r",
                        Importo::dacentesimi(100), Importo()});
    voci.push_back({"99", "Costo", "c", Importo::dacentesimi(100), Importo()});
    const auto bilancio = paginebilancio(voci, 20);
    ASSERT_EQ(bilancio.size(), 2u);
    EXPECT_EQ(bilancio[0].size(), 5 + 16 + 4 + 1);
    EXPECT_EQ(bilancio[0][5 + 17],
              s("Totale ricavi:", 30) + d("16,00", 14) + d("0,00", 14) + d("16,00", 14));
    EXPECT_EQ(bilancio[1][1], "Data: 16/12/2026" + b(26) + "BILANCIO PREVISIONALE  Pag.  2");
    EXPECT_EQ(bilancio[1][5], s("Costo", 30) + d("1,00", 14) + d("0,00", 14) + d("1,00", 14));
    // The costs' last entry passes it: their totals and the result under it.
    voci.pop_back();
    for (auto& v : voci)
        v.classe = "c";
    // 8 heading lines, the empty revenues' 4: the 16th cost brings the counter to 25.
    const auto costi = paginecostiricavi(voci, {"15/12/2026", "01/01/2026", "31/12/2026"}, 24);
    ASSERT_EQ(costi.size(), 1u);
    EXPECT_EQ(costi[0].last(), s("Ricavi - Costi:", 30) + d("-16,00", 14));
    // Section RE in detail: RE2..RE19 and the RE6 block bring the counter to 25, RE19's 20th
    // account to 45.
    DatiQuadroRE dati;
    for (int i = 1; i <= 20; ++i)
        dati.conti.push_back({QString::number(i), QStringLiteral("Conto %1").arg(i), "RE19",
                              Importo::dacentesimi(100)});
    const auto quadro = paginequadrore(dati, {"15/12/2026", "01/01/2026", "31/12/2026"}, true, 44);
    ASSERT_EQ(quadro.size(), 1u);
    EXPECT_EQ(quadro[0].mid(quadro[0].size() - 5, 2),
              QStringList({b(6) + s("Conto 20", 66) + d("1,00", 14), ""}));
    EXPECT_EQ(quadro[0].last(), s("RE21  Reddito o perdita", 85) + d("0,00", 13));
}

// At every setting above, and for as many rows as fill a sheet, a few fewer and one more: each
// sheet of the account card, the cost and revenue summary, the budget and section RE is headed
// with its number as the report frame writes it and holds a row; every row is printed once.
TEST_F(RiepiloghiTest, EverySheetOfTheReportsIsHeadedNumberedAndHoldsARow) {
    caratterestampa = QStringLiteral("Courier New");
    marginesinistro = QStringLiteral("10mm");
    marginealto = QStringLiteral("10mm");
    const TestataRiepilogo testata{"15/12/2026", "01/01/2026", "31/12/2026"};
    const std::function<std::vector<QStringList>(int, int)> scheda = [](int n, int righe) {
        std::vector<RigaScheda> r;
        for (int i = 1; i <= n; ++i)
            r.push_back({"20260305", "", QString::number(i), "05/03/2026",
                         QStringLiteral("Voce %1").arg(i), Importo::dacentesimi(100)});
        return paginescheda(r, "Cancelleria", righe);
    };
    const auto voci = [](int n) {
        std::vector<VoceRiepilogo> v;
        for (int i = 1; i <= n; ++i)
            v.push_back({QString::number(i), QStringLiteral("Voce %1").arg(i),
                         i <= n / 3 ? "r" : "c", Importo::dacentesimi(100), Importo()});
        return v;
    };
    const struct {
        const char* nome;
        std::function<std::vector<QStringList>(int n, int righe)> pagine;
        QString titolo; // the title line's start on every sheet
        QString riga;   // a row's start
    } rapporti[] = {
        {"scheda contabile", scheda,
         "Data: 16/12/2026" + b(26) + "SCHEDA CONTABILE: Cancelleria  Pag.  ", "^05/03/2026 "},
        {"riepilogo costi e ricavi",
         [&](int n, int righe) { return paginecostiricavi(voci(n), testata, righe); },
         "Data: 15/12/2026" + b(16) +
             "RIEPILOGO RICAVI E COSTI       dal 01/01/2026 al 31/12/2026  Pag.  ",
         "^Voce \\d+ "},
        {"bilancio previsionale", [&](int n, int righe) { return paginebilancio(voci(n), righe); },
         "Data: 16/12/2026" + b(26) + "BILANCIO PREVISIONALE  Pag.  ", "^Voce \\d+ "},
        {"quadro RE",
         [&](int n, int righe) {
             DatiQuadroRE dati;
             for (int i = 1; i <= n; ++i)
                 dati.conti.push_back({QString::number(i), QStringLiteral("Voce %1").arg(i), "RE19",
                                       Importo::dacentesimi(100)});
             return paginequadrore(dati, {"15/12/2026", "01/01/2026", "31/12/2026"}, true, righe);
         },
         "Data: 15/12/2026" + b(16) +
             "RIEPILOGO DATI QUADRO RE       dal 01/01/2026 al 31/12/2026  Pag.  ",
         "^      Voce \\d+ "},
    };
    for (const auto& c : impostazioni) {
        dimensionecarattere = c.dimensione;
        righepagina = c.righe;
        for (const auto& r : rapporti) {
            const auto adatte = [&](int n) {
                return pagineadatte([&](int righe) { return r.pagine(n, righe); }, righepagina);
            };
            // The rows that fill the first sheet of a report of many.
            const QRegularExpression riga(r.riga);
            const int piena = static_cast<int>(adatte(400)[0].filter(riga).size());
            // The totals follow the last rows: as many as fill the sheet and a few less.
            for (const int n : {piena - 5, piena - 4, piena - 3, piena - 2, piena - 1, piena,
                                piena + 1, 2 * piena}) {
                SCOPED_TRACE(QStringLiteral("%1, %2 pt, %3 righe, %4 voci")
                                 .arg(r.nome)
                                 .arg(c.dimensione)
                                 .arg(c.righe)
                                 .arg(n)
                                 .toStdString());
                Superficie superficie;
                componipagine(superficie, QString(), adatte(n), true);
                int stampate = 0;
                for (int p = 1; p <= superficie.numeropagine(); ++p) {
                    QStringList testi;
                    for (const TestoPagina& t : superficie.testipagina(p))
                        testi << t.testo;
                    ASSERT_GT(testi.size(), 5) << p;
                    EXPECT_EQ(testi[1], r.titolo + QString::number(p));
                    const int righe = static_cast<int>(testi.filter(riga).size());
                    EXPECT_GT(righe, 0) << p;
                    stampate += righe;
                }
                EXPECT_EQ(stampate, n);
            }
        }
    }
}

} // namespace
