// The books across the year's end. The working year goes on registering after the next year
// was opened (late purchases, revisions of December's fee notes under new numbers), while the
// next year's counter started only ten past it: the two registers come to share numbers, and
// the copies of the rewritten due dates go into the next year under numbers that are that
// year's own registrations of other documents. Each collection, payment, summary and revision
// there must still take a due date back to its own registration.
#include "cashbook/REGPF.h"
#include "cashbook/elenchi.h"
#include "cashbook/manuale.h"
#include "cashbook/registro.h"
#include "cashbook/stampe.h"
#include "common/controlli.h"
#include "common/quadrore.h"
#include "purchasereg/registrazione.h"
#include "purchasereg/revisione.h"
#include "reports/riepilogore.h"
#include "salesreg/registrazione.h"
#include "salesreg/revisione.h"
#include "support/annosuccessivo.h"
#include "support/record.h"
#include "support/vendite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

using testsupport::copiesuccessive;

const QString verdi = QStringLiteral("Verdi Luigi");
const QString codiceverdi = QStringLiteral("09003");
const QString neri = QStringLiteral("Neri Carlo"); // no term: no due dates

class DueAnni : public testsupport::AziendaVendite {
protected:
    void SetUp() override {
        AziendaVendite::SetUp();
        if (HasFatalFailure()) return;
        rimessaecancelleria();
        if (HasFatalFailure()) return;
        RecPc v = testsupport::vocepiano(codiceverdi, verdi, "c", "00001");
        v.codice_fiscale = QStringLiteral("VRDLGU70A01F205X");
        v.pagamento = rimessa;
        ASSERT_EQ(scrivirecord(hpc, codiceverdi, v, vmx::PutInsert), 0);
        ASSERT_EQ(scrivirecord(hpc, QStringLiteral("09004"),
                               testsupport::vocepiano("09004", neri, "c", "00001"), vmx::PutInsert),
                  0);
        RecPc voce;
        ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, codicerimborsi, voce), 0);
        voce.quadro_re = QStringLiteral("RE3");
        ASSERT_EQ(scrivirecord(hpc, codicerimborsi, voce, vmx::PutReplace), 0);
    }

    // Fees at 22 %, a 20 % withholding on them: total = fees and VAT.
    static FatturaVendita parcella(const QString& cliente, const char* numero, const char* data,
                                   int compensi) {
        FatturaVendita f;
        f.dataregistrazione = f.datadocumento = QString::fromLatin1(data);
        f.numero = QString::fromLatin1(numero);
        f.cliente = cliente;
        const Importo iva = Importo::dacentesimi(compensi * 22LL);
        f.totale = testoimportocasella(Importo::dacentesimi(compensi * 100LL) + iva);
        f.totaleiva = testoimportocasella(iva);
        f.righe[0] = {onorari, QString::number(compensi), "22", testoimportocasella(iva), "", ""};
        f.righe[4] = {"",   QString::number(compensi),
                      "",   "",
                      "20", testoimportocasella(Importo::dacentesimi(compensi * 20LL))};
        return f;
    }
    static QString registra(const FatturaVendita& f, const Revisione* revisione = nullptr) {
        const RisultatoFattura r = registrafattura(f, revisione);
        EXPECT_EQ(r.esito, EsitoFattura::Registrata)
            << messaggiotest::testi().join("|").toStdString();
        return r.registrazione;
    }
    // Stationery at 22 %.
    static FatturaAcquisto acquisto(const char* numero, const char* data, const char* protocollo,
                                    int imponibile) {
        FatturaAcquisto f;
        f.dataregistrazione = f.datadocumento = QString::fromLatin1(data);
        f.numero = QString::fromLatin1(numero);
        f.fornitore = fornitore;
        f.protocollo = QString::fromLatin1(protocollo);
        const Importo iva = Importo::dacentesimi(imponibile * 22LL);
        f.totale = testoimportocasella(Importo::dacentesimi(imponibile * 100LL) + iva);
        f.righe[0] = {cancelleria, QString::number(imponibile), "22", testoimportocasella(iva)};
        return f;
    }
    static QString registra(const FatturaAcquisto& f,
                            const RevisioneAcquisto* revisione = nullptr) {
        const RisultatoAcquisto r = registraacquisto(f, revisione);
        EXPECT_EQ(r.esito, EsitoAcquisto::Registrata)
            << messaggiotest::testi().join("|").toStdString();
        return r.registrazione;
    }
    // Fee notes without due dates until the next registration takes that number: each takes
    // one number and one a row.
    static void finoal(const QString& registrazione) {
        static int numero = 100;
        const int32_t voluto = registrazione.toInt();
        while (contatore("iv") + 1 < voluto) {
            const int32_t mancano = voluto - contatore("iv") - 1;
            ASSERT_GE(mancano, 2);
            FatturaVendita f;
            f.dataregistrazione = f.datadocumento = QStringLiteral("28/12/2026");
            f.numero = QString::number(++numero);
            f.cliente = neri;
            f.totale = mancano == 3 ? QStringLiteral("20,00") : QStringLiteral("10,00");
            f.totaleiva = QStringLiteral("0");
            f.righe[0] = {onorari, "10", "E", "", "", ""};
            if (mancano == 3) f.righe[1] = {rimborsi, "10", "E", "", "", ""};
            registra(f);
        }
        ASSERT_EQ(contatore("iv") + 1, voluto);
    }
    // Saved again as loaded, with the totals the window computes from the rows.
    static QString rivedi(const QString& registrazione, const FatturaVendita& totali) {
        auto letta = leggiregistrazione(registrazione);
        EXPECT_TRUE(letta);
        if (!letta) return {};
        letta->fattura.totale = totali.totale;
        letta->fattura.totaleiva = totali.totaleiva;
        return registra(letta->fattura, &letta->revisione);
    }
    static QString rivediacquisto(const QString& registrazione) {
        const auto letto = leggiacquisto(registrazione);
        EXPECT_TRUE(letto);
        return letto ? registra(letto->fattura, &letto->revisione) : QString();
    }

    // The keys of this year's client due dates of that document, in due-date order.
    static std::vector<QString> scadenzedi(const char* numero) {
        std::vector<std::pair<QString, QString>> trovate;
        for (const auto& [chiave, s] : tutti<RecSd>("sd"))
            if (s.scd_num_fatt == QLatin1String(numero))
                trovate.push_back({s.scd_scadenza, chiave});
        std::sort(trovate.begin(), trovate.end());
        std::vector<QString> chiavi;
        for (const auto& t : trovate)
            chiavi.push_back(t.second);
        return chiavi;
    }
    static QString scadenzafornitore(const char* numero) {
        for (const auto& [chiave, s] : tutti<RecSf>("sf"))
            if (s.sfd_num_fatt == QLatin1String(numero)) return chiave;
        return {};
    }

    // From the due dates, as the user chooses the party's first open one.
    static void incassa(bool cliente, const QString& parte, const char* data) {
        REGPF w;
        if (!cliente) w.Option3->setChecked(true);
        w.text1->setText(parte);
        w.controllaparte();
        ASSERT_GT(w.List1->count(), 0);
        w.List1->setCurrentRow(0);
        w.sceltascadenza();
        w.text2->setText(QString::fromLatin1(data));
        w.command1->click();
    }

    // The year opened, then the numbers of three registrations of the next year given in the
    // working year to revisions of its own: a whole fee note of Verdi's (5, 2.440,00) on the
    // number of Bianchi's fee note 1 of the next year (3.660,00), Rossi's fee note 6 in three
    // instalments on the number of his fee note 2 there, a purchase on the number of another
    // purchase of the same supplier.
    void dueanni() {
        const QString a = registra(parcella(verdi, "5", "15/12/2026", 2000));
        const QString b = registra(parcella(rossi, "6", "16/12/2026", 900));
        const QString p = registra(acquisto("F-77", "18/12/2026", "1", 500));
        testsupport::apriannosuccessivo();
        if (HasFatalFailure()) return;

        lavoranel("2027");
        if (HasFatalFailure()) return;
        x = registra(parcella(bianchi, "1", "10/01/2027", 3000));
        q = registra(acquisto("F-3", "11/01/2027", "1", 100));
        z = registra(parcella(rossi, "2", "12/01/2027", 1000));

        lavoranel("2026");
        if (HasFatalFailure()) return;
        // A December fee note collected at once in the working year, its own year's RE.
        FatturaVendita contanti = parcella(neri, "7", "20/12/2026", 100);
        contanti.righe[4] = {};
        contanti.incasso = true;
        registra(contanti);
        finoal(x);
        if (HasFatalFailure()) return;
        ASSERT_EQ(rivedi(a, parcella(verdi, "5", "15/12/2026", 2000)), x);
        ASSERT_EQ(rivediacquisto(p), q);
        ASSERT_EQ(rivedi(b, parcella(rossi, "6", "16/12/2026", 900)), z);
        ASSERT_TRUE(messaggiotest::prendi().isEmpty());

        lavoranel("2027");
        if (HasFatalFailure()) return;
        // The copies carry the new numbers: each a number of another document here.
        ASSERT_EQ(scadenzedi("00005").size(), 1u);
        ASSERT_EQ(scadenzedi("00006").size(), 3u);
        ASSERT_FALSE(scadenzafornitore("F-77").isEmpty());
        EXPECT_EQ(tutti<RecSd>("sd")[scadenzedi("00005")[0]].scd_registrazione, x);
        EXPECT_EQ(tutti<RecSd>("sd")[scadenzedi("00006")[0]].scd_registrazione, z);
        EXPECT_EQ(tutti<RecSf>("sf")[scadenzafornitore("F-77")].sfd_registrazione, q);
    }

    QString x, q, z;
};

// The whole fee note, the instalment and the purchase carried, each checked against its own
// registration of the working year; then collected and paid from the due dates beside the next
// year's own fee note under the same number.
TEST_F(DueAnni, EachCarriedDueDateIsCheckedAgainstItsOwnRegistration) {
    dueanni();
    if (HasFatalFailure()) return;
    const struct {
        bool cliente;
        QString chiave;
        int64_t centesimi;
        ControlloFattura esito;
        const char* anagrafica;
        const char* numero;
        const char* data;
        int64_t atteso, netto, iva, ritenuta;
    } casi[] = {
        {true, scadenzedi("00005")[0], 244000, ControlloFattura::Intera, "09003", "00005",
         "15/12/2026", 244000, 200000, 44000, 40000},
        {true, scadenzedi("00006")[0], 36600, ControlloFattura::Parziale, "09001", "00006",
         "16/12/2026", 109800, 90000, 19800, 18000},
        {false, scadenzafornitore("F-77"), 61000, ControlloFattura::Intera, "09201", "F-77",
         "18/12/2026", 61000, 50000, 11000, 0},
        // The next year's own fee note under the first of those numbers.
        {true, scadenzedi("00001")[0], 366000, ControlloFattura::Intera, "09002", "00001",
         "10/01/2027", 366000, 300000, 66000, 60000},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.numero);
        const FatturaScadenza f =
            controllascadenza(c.cliente, c.chiave, Importo::dacentesimi(c.centesimi));
        EXPECT_EQ(f.esito, c.esito);
        EXPECT_EQ(f.voce.anagrafica, c.anagrafica);
        EXPECT_EQ(f.voce.numero_documento, c.numero);
        EXPECT_EQ(f.voce.data_documento, c.data);
        EXPECT_EQ(f.importoatteso, Importo::dacentesimi(c.atteso));
        EXPECT_EQ(Importo::dadouble(f.voce.importo_netto), Importo::dacentesimi(c.netto));
        EXPECT_EQ(Importo::dadouble(f.voce.iva), Importo::dacentesimi(c.iva));
        EXPECT_EQ(Importo::dadouble(f.voce.ritenuta), Importo::dacentesimi(c.ritenuta));
    }
    // The manual collection proposes the split of the whole fee note, and none for the
    // instalment.
    {
        PAGINC w;
        for (const auto& [parte, netto] : {std::pair{verdi, "2.000,00"}, {rossi, ""}}) {
            w.text1->setText(parte);
            w.entrataparte();
            w.controllaparte();
            ASSERT_GT(w.List1->count(), 0);
            w.List1->setCurrentRow(0);
            w.sceltascadenza();
            EXPECT_EQ(w.xxTotImp->text(), QString::fromLatin1(netto));
        }
        EXPECT_EQ(w.xxRA->text(), "");
    }
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());

    incassa(true, verdi, "20/01/2027");
    incassa(true, bianchi, "25/01/2027");
    incassa(false, fornitore, "26/01/2027");
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    // Each entry names the document it pays: Verdi's 5 of the working year under Bianchi's
    // number of this year.
    std::map<QString, RecPp> perdocumento;
    for (const auto& [chiave, v] : tutti<RecPp>("pp"))
        perdocumento[v.numero_documento] = v;
    ASSERT_EQ(perdocumento.size(), 3u);
    EXPECT_EQ(perdocumento["00005"].anagrafica, codiceverdi);
    EXPECT_EQ(perdocumento["00005"].numero_registrazione, x);
    EXPECT_DOUBLE_EQ(perdocumento["00005"].importo_pagato, 2440);
    EXPECT_DOUBLE_EQ(perdocumento["00005"].ritenuta, 400);
    EXPECT_EQ(perdocumento["00001"].anagrafica, codicebianchi);
    EXPECT_EQ(perdocumento["00001"].numero_registrazione, x);
    EXPECT_EQ(perdocumento["F-77"].anagrafica, codicefornitore);
    EXPECT_EQ(perdocumento["F-77"].protocollo, "00001");
    EXPECT_DOUBLE_EQ(perdocumento["F-77"].importo_pagato, 610);
    // The cash: 2.440,00 and 3.660,00 in, 610,00 out.
    EXPECT_DOUBLE_EQ(tutti<RecCc>("cc")[cassa].saldo, 2440 + 3660 - 610);

    // The withholding suffered, by client.
    const RitenuteSubite ritenute = ritenutesubite();
    ASSERT_EQ(ritenute.righe.size(), 2u);
    EXPECT_EQ(ritenute.righe[0].nome, bianchi);
    EXPECT_EQ(ritenute.righe[0].totale, Importo::dacentesimi(60000));
    EXPECT_EQ(ritenute.righe[1].nome, verdi);
    EXPECT_EQ(ritenute.righe[1].totale, Importo::dacentesimi(40000));

    // Section RE: the fees of both fee notes on RE2, the stationery on RE19, read in one pass
    // for the whole year or entry by entry for a part of it; the working year's its own.
    for (const auto& [dal, al] : {std::pair{"20270101", "20271231"}, {"20270115", "20270131"}}) {
        SCOPED_TRACE(dal);
        const DatiQuadroRE re = raccogliquadrore(dal, al);
        for (size_t k = 0; k < re.totali.size(); ++k)
            EXPECT_EQ(re.totali[k], k == 2    ? Importo::dacentesimi(500000)
                                    : k == 19 ? Importo::dacentesimi(50000)
                                              : Importo())
                << k;
    }
    lavoranel("2026");
    if (HasFatalFailure()) return;
    const DatiQuadroRE re = raccogliquadrore("20260101", "20261231");
    for (size_t k = 0; k < re.totali.size(); ++k)
        EXPECT_EQ(re.totali[k], k == 2 ? Importo::dacentesimi(10000) : Importo()) << k;
}

// The income and payment register of the next year prints each collection with its own
// client and document.
TEST_F(DueAnni, TheRegisterPrintsEachCollectionWithItsOwnClient) {
    dueanni();
    if (HasFatalFailure()) return;
    incassa(true, verdi, "20/01/2027");
    incassa(true, bianchi, "25/01/2027");
    OpzioniStampa o;
    o.dal = "01/01/2027";
    o.al = "31/12/2027";
    const StampaComposta stampa = componiregistro(o);
    QStringList righe;
    for (const QStringList& p : stampa.pagine)
        righe << p;
    const auto riga = [&righe](const QString& nome) {
        for (const QString& r : righe)
            if (r.contains(nome)) return r;
        return QString();
    };
    EXPECT_TRUE(riga(verdi).contains("2.440,00")) << riga(verdi).toStdString();
    EXPECT_TRUE(riga(verdi).contains("400,00")) << riga(verdi).toStdString();
    EXPECT_TRUE(riga(bianchi).contains("3.660,00")) << riga(bianchi).toStdString();
    EXPECT_FALSE(riga(bianchi).contains("2.440,00")) << riga(bianchi).toStdString();
}

// A revision of the next year's own registration leaves alone the carried due dates that share
// its number and party; one of the working year whose carried due date the next year collected
// is refused there.
TEST_F(DueAnni, RevisionsKeepToTheirOwnDueDates) {
    dueanni();
    if (HasFatalFailure()) return;
    // Rossi's first instalment of fee note 6 collected here by hand, the purchase paid.
    {
        PAGINC w;
        w.Check1->setChecked(true);
        w.text1->setText(rossi);
        w.entrataparte();
        w.controllaparte();
        ASSERT_GT(w.List1->count(), 0);
        w.List1->setCurrentRow(0);
        w.sceltascadenza();
        ASSERT_EQ(w.Text2F->text(), "6");
        w.xxTotImp->setText("300");
        w.text10->setText(onorari);
        w.controllaconto();
        w.text2->setText("20/01/2027");
        w.command1->click();
    }
    incassa(false, fornitore, "26/01/2027");
    incassa(true, verdi, "27/01/2027");
    ASSERT_TRUE(messaggiotest::prendi().isEmpty());
    const auto sd = tutti<RecSd>("sd");
    const auto sf = tutti<RecSf>("sf");
    const auto carried = [](const auto& tutte, const auto& documento) {
        std::map<QString, std::decay_t<decltype(tutte.begin()->second)>> di;
        for (const auto& [chiave, s] : tutte)
            if (documento(s)) di.emplace(chiave, s);
        return di;
    };
    const auto sei = [](const RecSd& s) { return s.scd_num_fatt == "00006"; };
    const auto f77 = [](const RecSf& s) { return s.sfd_num_fatt == "F-77"; };
    ASSERT_EQ(carried(sd, sei).size(), 3u);

    // Rossi's fee note 2 and the other purchase, revised unchanged here.
    EXPECT_FALSE(rivedi(z, parcella(rossi, "2", "12/01/2027", 1000)).isEmpty());
    EXPECT_FALSE(rivediacquisto(q).isEmpty());
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_EQ(carried(tutti<RecSd>("sd"), sei), carried(sd, sei));
    EXPECT_EQ(carried(tutti<RecSf>("sf"), f77), carried(sf, f77));
    EXPECT_EQ(scadenzedi("00002").size(), 3u);

    // In the working year, Verdi's fee note, whose copy was collected there.
    lavoranel("2026");
    if (HasFatalFailure()) return;
    const auto questo = tutti<RecSd>("sd");
    const auto successivo = copiesuccessive<RecSd>();
    auto letta = leggiregistrazione(x);
    ASSERT_TRUE(letta);
    letta->fattura.totale = parcella(verdi, "5", "15/12/2026", 2000).totale;
    letta->fattura.totaleiva = parcella(verdi, "5", "15/12/2026", 2000).totaleiva;
    EXPECT_NE(registrafattura(letta->fattura, &letta->revisione).esito, EsitoFattura::Registrata);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{testsupport::pagataannosuccessivo});
    EXPECT_EQ(tutti<RecSd>("sd"), questo);
    EXPECT_EQ(copiesuccessive<RecSd>(), successivo);
}

// The next year as an earlier version opened it, its copies unmarked: the copies of the working
// year's revisions, under numbers that are that year's own registrations of other documents,
// still follow their due dates, and the next year's own due dates under those numbers stay.
TEST_F(DueAnni, AnEarlierVersionsCopyUnderTheNumberOfAnotherDocumentThereIsFollowed) {
    dueanni();
    if (HasFatalFailure()) return;
    const auto proprie = [] {
        std::map<QString, RecSd> di;
        for (const auto& [chiave, s] : tutti<RecSd>("sd"))
            if (s.scd_num_fatt == "00001" || s.scd_num_fatt == "00002") di.emplace(chiave, s);
        return di;
    };
    const auto prima = proprie();
    ASSERT_EQ(prima.size(), 4u);
    lavoranel("2026");
    if (HasFatalFailure()) return;
    testsupport::comeversioneprecedente();
    if (HasFatalFailure()) return;

    const auto letta = leggiregistrazione(x);
    ASSERT_TRUE(letta);
    EXPECT_TRUE(eliminaregistrazione(letta->revisione));
    const QString nuova = rivedi(z, parcella(rossi, "6", "16/12/2026", 900));
    const auto letto = leggiacquisto(q);
    ASSERT_TRUE(letto);
    EXPECT_TRUE(eliminaacquisto(letto->revisione));
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());

    lavoranel("2027");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(scadenzedi("00005").empty());
    const std::vector<QString> sei = scadenzedi("00006");
    EXPECT_EQ(sei.size(), 3u);
    for (const QString& chiave : sei)
        EXPECT_EQ(tutti<RecSd>("sd")[chiave].scd_registrazione, nuova);
    EXPECT_TRUE(scadenzafornitore("F-77").isEmpty());
    EXPECT_FALSE(scadenzafornitore("F-3").isEmpty());
    EXPECT_EQ(proprie(), prima);
}

// The same fee note of Verdi's (7 of 10/12/2026) and the same purchase (F-9 of 11/12/2026)
// registered in the next year first, then again in the working year under the same numbers, as
// the two counters give them; the working year's due dates were never carried there. cassa: the
// next year's fee note collected there before the working year's registration.
class StessoNumero : public DueAnni {
protected:
    void stessonumero(bool incassata = false) {
        registra(parcella(rossi, "6", "16/12/2026", 900));
        // Carried at the opening: the genuine copies beside the next year's own due dates.
        riportata = registra(parcella(verdi, "5", "15/12/2026", 2000));
        acquistoriportato = registra(acquisto("F-77", "18/12/2026", "1", 500));
        testsupport::apriannosuccessivo();
        if (HasFatalFailure()) return;
        lavoranel("2027");
        if (HasFatalFailure()) return;
        FatturaVendita f = parcella(verdi, "7", "10/12/2026", 500);
        f.dataregistrazione = QStringLiteral("05/01/2027");
        x = registra(f);
        FatturaAcquisto a = acquisto("F-9", "11/12/2026", "1", 300);
        a.dataregistrazione = QStringLiteral("05/01/2027");
        q = registra(a);
        if (incassata) {
            REGPF w;
            w.text1->setText(verdi);
            w.controllaparte();
            bool trovata = false;
            for (int i = 0; i < w.List1->count() && !trovata; ++i)
                if (w.List1->item(i)->text().contains("610,00")) {
                    w.List1->setCurrentRow(i);
                    trovata = true;
                }
            ASSERT_TRUE(trovata);
            w.sceltascadenza();
            w.text2->setText("20/01/2027");
            w.command1->click();
            ASSERT_TRUE(messaggiotest::prendi().isEmpty());
        }
        lavoranel("2026");
        if (HasFatalFailure()) return;
        finoal(x);
        if (HasFatalFailure()) return;
        ASSERT_EQ(registra(parcella(verdi, "7", "10/12/2026", 500)), x);
        ASSERT_EQ(registra(acquisto("F-9", "11/12/2026", "2", 300)), q);
        ASSERT_TRUE(messaggiotest::prendi().isEmpty());
        clienti = copiesuccessive<RecSd>();
        fornitori = copiesuccessive<RecSf>();
        ASSERT_EQ(propria(clienti, "00007").size(), 1u);
        ASSERT_EQ(propria(fornitori, "F-9").size(), 1u);
    }

    // The working year's duplicate revised, fees 500 to 600: 732,00 under a new number.
    static QString rivedidoppia(const auto& letta) {
        const FatturaVendita nuovi = parcella(verdi, "7", "10/12/2026", 600);
        FatturaVendita f = letta.fattura;
        f.righe = nuovi.righe;
        f.totale = nuovi.totale;
        f.totaleiva = nuovi.totaleiva;
        return registra(f, &letta.revisione);
    }

    // The due dates of that document among those given.
    template <typename R>
    static std::map<QString, R> propria(const std::map<QString, R>& tutte, const char* numero) {
        std::map<QString, R> di;
        for (const auto& [chiave, r] : tutte)
            if (std::get<0>(R::campi(r)) == QLatin1String(numero)) di.emplace(chiave, r);
        return di;
    }

    QString riportata, acquistoriportato;
    std::map<QString, RecSd> clienti;
    std::map<QString, RecSf> fornitori;
};

// The working year's duplicate deleted, revised or collected: the next year's own due date of
// the same document under the same number stays exactly as it was, open.
TEST_F(StessoNumero, TheNextYearsOwnDueDateStaysWhole) {
    enum class Atto { Elimina, Rivedi, Incassa };
    const struct {
        bool cliente;
        Atto atto;
    } casi[] = {{true, Atto::Elimina},  {true, Atto::Rivedi},  {true, Atto::Incassa},
                {false, Atto::Elimina}, {false, Atto::Rivedi}, {false, Atto::Incassa}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.cliente) + " " + std::to_string(static_cast<int>(c.atto)));
        TearDown();
        SetUp();
        stessonumero();
        if (HasFatalFailure()) return;
        QString nuova;
        if (c.atto == Atto::Incassa) {
            incassa(c.cliente, c.cliente ? verdi : fornitore, "28/12/2026");
            const auto pagate = [](const auto& tutte) {
                int n = 0;
                for (const auto& [chiave, r] : tutte)
                    n += !std::get<5>(decltype(r)::campi(r)).isEmpty();
                return n;
            };
            EXPECT_EQ(c.cliente ? pagate(tutti<RecSd>("sd")) : pagate(tutti<RecSf>("sf")), 1);
        } else if (c.cliente) {
            auto letta = leggiregistrazione(x);
            ASSERT_TRUE(letta);
            if (c.atto == Atto::Elimina) {
                EXPECT_TRUE(eliminaregistrazione(letta->revisione));
            } else {
                nuova = rivedidoppia(*letta);
                EXPECT_NE(nuova, x);
            }
        } else {
            auto letto = leggiacquisto(q);
            ASSERT_TRUE(letto);
            if (c.atto == Atto::Elimina) {
                EXPECT_TRUE(eliminaacquisto(letto->revisione));
            } else {
                const FatturaAcquisto nuovi = acquisto("F-9", "11/12/2026", "2", 400);
                FatturaAcquisto f = letto->fattura;
                f.righe = nuovi.righe;
                f.totale = nuovi.totale;
                nuova = registra(f, &letto->revisione);
                EXPECT_NE(nuova, q);
            }
        }
        EXPECT_TRUE(messaggiotest::prendi().isEmpty());
        // The working year's own due date went as the act has it.
        const size_t qui = c.cliente ? propria(tutti<RecSd>("sd"), "00007").size()
                                     : propria(tutti<RecSf>("sf"), "F-9").size();
        EXPECT_EQ(qui, c.atto == Atto::Elimina ? 0u : 1u);
        // The next year's, and the copies carried there, as they were; a revision's open due
        // date carried there beside them, marked as the working year's.
        const auto segue = [&](const auto& prima, const auto& dopo) {
            for (const auto& [chiave, r] : prima) {
                ASSERT_EQ(dopo.count(chiave), 1u) << chiave.toStdString();
                EXPECT_EQ(dopo.at(chiave), r) << chiave.toStdString();
            }
            ASSERT_EQ(dopo.size(), prima.size() + (nuova.isEmpty() ? 0 : 1));
            for (const auto& [chiave, r] : dopo)
                if (!prima.count(chiave)) {
                    EXPECT_EQ(std::get<9>(std::decay_t<decltype(r)>::campi(r)), nuova);
                    EXPECT_EQ(riportatada(r), "2026");
                }
        };
        if (c.cliente)
            segue(clienti, copiesuccessive<RecSd>());
        else
            segue(fornitori, copiesuccessive<RecSf>());
        // Seen from the next year: its own registration's due date, and a revision's copy.
        lavoranel("2027");
        if (HasFatalFailure()) return;
        const auto propriaqui = c.cliente ? propria(tutti<RecSd>("sd"), "00007").size()
                                          : propria(tutti<RecSf>("sf"), "F-9").size();
        EXPECT_EQ(propriaqui, c.atto == Atto::Rivedi ? 2u : 1u);
        lavoranel("2026");
        if (HasFatalFailure()) return;
    }
    // A genuine carried copy still follows its due date.
    auto letta = leggiregistrazione(riportata);
    ASSERT_TRUE(letta);
    ASSERT_EQ(propria(copiesuccessive<RecSd>(), "00005").size(), 1u);
    EXPECT_TRUE(eliminaregistrazione(letta->revisione));
    EXPECT_TRUE(propria(copiesuccessive<RecSd>(), "00005").empty());
    auto letto = leggiacquisto(acquistoriportato);
    ASSERT_TRUE(letto);
    ASSERT_EQ(propria(copiesuccessive<RecSf>(), "F-77").size(), 1u);
    EXPECT_TRUE(eliminaacquisto(letto->revisione));
    EXPECT_TRUE(propria(copiesuccessive<RecSf>(), "F-77").empty());
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
}

// The next year's fee note collected there: its RE summary is refused while the working year
// holds the same document under that number; the working year's duplicate is deleted, or revised
// under a new number, without a word of a copy, and the summary is then made.
TEST_F(StessoNumero, ACollectedOwnDueDateDoesNotHoldBackTheWorkingYear) {
    for (const bool elimina : {true, false}) {
        SCOPED_TRACE(elimina);
        TearDown();
        SetUp();
        stessonumero(true);
        if (HasFatalFailure()) return;
        lavoranel("2027");
        if (HasFatalFailure()) return;
        const DatiQuadroRE prima = raccogliquadrore("20270101", "20271231");
        ASSERT_TRUE(prima.incerto);
        EXPECT_EQ(prima.incerto->numero, "7");
        lavoranel("2026");
        if (HasFatalFailure()) return;
        auto letta = leggiregistrazione(x);
        ASSERT_TRUE(letta);
        QString nuova;
        if (elimina) {
            EXPECT_TRUE(eliminaregistrazione(letta->revisione));
        } else {
            nuova = rivedidoppia(*letta);
            EXPECT_NE(nuova, x);
        }
        EXPECT_TRUE(messaggiotest::prendi().isEmpty());
        EXPECT_EQ(propria(tutti<RecSd>("sd"), "00007").size(), elimina ? 0u : 1u);
        // The collected due date stays there, beside the revision's open copy.
        auto dopo = copiesuccessive<RecSd>();
        for (const auto& [chiave, s] : clienti)
            if (dopo.count(chiave) && dopo.at(chiave) == s) dopo.erase(chiave);
        ASSERT_EQ(dopo.size(), elimina ? 0u : 1u);
        if (!elimina) {
            EXPECT_EQ(dopo.begin()->second.scd_registrazione, nuova);
        }

        lavoranel("2027");
        if (HasFatalFailure()) return;
        const DatiQuadroRE re = raccogliquadrore("20270101", "20271231");
        EXPECT_FALSE(re.incerto);
        EXPECT_EQ(re.totali[2], Importo::dacentesimi(50000));
    }
}

// The next year as an earlier version opened it, its copies unmarked: a copy of a document the
// next year did not register under that number follows its due date as it always did; the next
// year's own due date of the same document under the same number is not told from a copy, so
// the working year acts alone and says so.
TEST_F(StessoNumero, AnEarlierVersionsYearIsLeftAloneWhereItCannotBeTold) {
    stessonumero();
    if (HasFatalFailure()) return;
    testsupport::comeversioneprecedente();
    if (HasFatalFailure()) return;
    const auto sd = copiesuccessive<RecSd>();
    const auto sf = copiesuccessive<RecSf>();

    auto letta = leggiregistrazione(riportata);
    ASSERT_TRUE(letta);
    EXPECT_TRUE(eliminaregistrazione(letta->revisione));
    auto letto = leggiacquisto(acquistoriportato);
    ASSERT_TRUE(letto);
    EXPECT_TRUE(eliminaacquisto(letto->revisione));
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_EQ(copiesuccessive<RecSd>().size(), sd.size() - 1);
    EXPECT_TRUE(propria(copiesuccessive<RecSd>(), "00005").empty());
    EXPECT_EQ(copiesuccessive<RecSf>().size(), sf.size() - 1);
    EXPECT_TRUE(propria(copiesuccessive<RecSf>(), "F-77").empty());

    const auto sdprima = copiesuccessive<RecSd>();
    const auto sfprima = copiesuccessive<RecSf>();
    letta = leggiregistrazione(x);
    ASSERT_TRUE(letta);
    EXPECT_TRUE(eliminaregistrazione(letta->revisione));
    EXPECT_EQ(messaggiotest::prendi(), QStringList{testsupport::soloannolavoro});
    incassa(false, fornitore, "28/12/2026");
    EXPECT_EQ(messaggiotest::prendi(), QStringList{testsupport::soloannolavoro});
    EXPECT_TRUE(propria(tutti<RecSd>("sd"), "00007").empty());
    EXPECT_EQ(copiesuccessive<RecSd>(), sdprima);
    EXPECT_EQ(copiesuccessive<RecSf>(), sfprima);
}

// The working year's duplicate revised where the next year, as an earlier version opened it,
// holds its own due date of the document under the same number: the revision is made in the
// working year alone and says so, and the next year is left as it was, no copy of the revised
// due date written there beside its own.
TEST_F(StessoNumero, ARevisionTheNextYearCannotTellIsMadeInTheWorkingYearAlone) {
    for (const bool cliente : {true, false}) {
        SCOPED_TRACE(cliente);
        TearDown();
        SetUp();
        stessonumero();
        if (HasFatalFailure()) return;
        testsupport::comeversioneprecedente();
        if (HasFatalFailure()) return;
        const auto sd = copiesuccessive<RecSd>();
        const auto sf = copiesuccessive<RecSf>();
        QString nuova;
        if (cliente) {
            const auto letta = leggiregistrazione(x);
            ASSERT_TRUE(letta);
            nuova = rivedidoppia(*letta);
        } else {
            const auto letto = leggiacquisto(q);
            ASSERT_TRUE(letto);
            const FatturaAcquisto nuovi = acquisto("F-9", "11/12/2026", "2", 400);
            FatturaAcquisto f = letto->fattura;
            f.righe = nuovi.righe;
            f.totale = nuovi.totale;
            nuova = registra(f, &letto->revisione);
        }
        EXPECT_FALSE(nuova.isEmpty());
        EXPECT_EQ(messaggiotest::prendi(), QStringList{testsupport::soloannolavoro});
        EXPECT_EQ(copiesuccessive<RecSd>(), sd);
        EXPECT_EQ(copiesuccessive<RecSf>(), sf);
        if (cliente) {
            const auto qui = propria(tutti<RecSd>("sd"), "00007");
            ASSERT_EQ(qui.size(), 1u);
            EXPECT_EQ(qui.begin()->second.scd_registrazione, nuova);
            EXPECT_DOUBLE_EQ(qui.begin()->second.scd_importo, 732.0);
        } else {
            const auto qui = propria(tutti<RecSf>("sf"), "F-9");
            ASSERT_EQ(qui.size(), 1u);
            EXPECT_EQ(qui.begin()->second.sfd_registrazione, nuova);
            EXPECT_DOUBLE_EQ(qui.begin()->second.sfd_importo, 488.0);
        }
    }
}

} // namespace
