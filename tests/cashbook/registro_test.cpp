#include "cashbook/REGPF.h"
#include "cashbook/REGXX.h"
#include "cashbook/finestrecassa.h"
#include "cashbook/manuale.h"
#include "cashbook/registro.h"
#include "cassa.h"
#include "common/chiusura.h"
#include "common/contatori.h"
#include "common/date.h"
#include "engine/faultvfs.h"
#include "support/areafigli.h"
#include "support/clic.h"
#include "support/guastomostrato.h"
#include "support/righeregistro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {

using cassatest::Fattura;

const QString parziale =
    "L'importo della scadenza non corrisponde al totale della fattura, è un incasso/pagamento "
    "parziale. La registrazione dell'incasso/pagamento deve essere effettuata con la funzione "
    "di registrazione manuale";

class Registro : public cassatest::Cassa {
protected:
    // A fee note with VAT on the pension-fund contribution and a withholding tax.
    static Fattura parcella() {
        Fattura f;
        f.registrazione = "00000005";
        f.numero = "00012";
        f.data = "10/03/2026";
        f.cliente = "90010";
        f.compensi = 1000;
        f.cassa = 40;
        f.ritenuta = 200;
        f.totale = 1068.80;
        return f;
    }
    // Split payment, registration 7: its due date 00000001 holds the total less the VAT, marked
    // on the VAT row only.
    static void splitpayment() {
        Fattura split = parcella();
        split.registrazione = "00000007";
        split.totale = 1220;
        registravendita(split, {{0, 0}, {1000, 220, true}});
        scadenza("00000001", "00012", "90010", 1000, "20260410", "00000007");
    }
    static void scegli(REGPF& w, const QString& parte) {
        w.text1->setText(parte);
        w.controllaparte();
        ASSERT_GT(w.List1->count(), 0);
        w.List1->setCurrentRow(0);
        w.sceltascadenza();
    }
};

TEST_F(Registro, WholeFeeNoteIsSettledOnceWithItsMovementAndBalance) {
    registravendita(parcella(), {{1000, 220}, {40, 8.80}});
    scadenza("00000001", "00012", "90010", 1068.80, "20260410", "00000005");
    scadenza("00000002", "00013", "90011", 50, "20260410", "00000006");     // another client
    scadenza("00000003", "00014", "90010", 10, "20260101", "", "20260101"); // paid

    REGPF w;
    scegli(w, "Rossi & Figli");
    ASSERT_EQ(w.List1->count(), 1);
    // The line shows what the user reads; the registration number and the key stay behind it.
    EXPECT_EQ(w.List1->item(0)->text(), QString("12").leftJustified(16) + " 10/03/2026 " +
                                            QString("1.068,80").rightJustified(14) + " 10/04/2026");
    EXPECT_EQ(w.List1->item(0)->data(Qt::UserRole).toString(),
              w.List1->item(0)->text() + QString(15, ' ') + "00000005 00000001");
    EXPECT_EQ(w.text4->text(), "1.068,80");
    EXPECT_EQ(w.text5->text(), "Incasso fattura 12 10/03/2026");
    w.text2->setText("15/04/2026");
    w.command1->click();
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());

    const RecSd chiusa = scadenze()["00000001"];
    EXPECT_EQ(chiusa.scd_data_pag, "20260415");
    EXPECT_EQ(chiusa.scd_movimento, "00000001");
    const auto registro = voci();
    ASSERT_EQ(registro.size(), 1u);
    const RecPp& v = registro.begin()->second;
    EXPECT_EQ(v.data_registrazione, "20260415");
    EXPECT_EQ(v.data_pagamento, "20260415");
    EXPECT_EQ(v.tipo, "c");
    EXPECT_EQ(v.anagrafica, "90010");
    EXPECT_EQ(v.numero_documento, "00012");
    EXPECT_EQ(v.ordinamento, QString("00012").leftJustified(16) + "10/03/2026" + "90010");
    EXPECT_EQ(v.origine, 0);
    EXPECT_DOUBLE_EQ(v.iva, 228.80); // every row's VAT
    EXPECT_DOUBLE_EQ(v.importo_netto, 1000);
    EXPECT_DOUBLE_EQ(v.ritenuta, 200);
    EXPECT_DOUBLE_EQ(v.importo_pagato, 1068.80);
    EXPECT_EQ(v.numero_registrazione, "00000005");
    EXPECT_EQ(v.movimento, "00000001"); // the entry finds the money it moved
    const auto mov = movimenti();
    ASSERT_EQ(mov.size(), 1u);
    EXPECT_EQ(mov.at("00000001").conto, "99999");
    EXPECT_DOUBLE_EQ(mov.at("00000001").dare, 1068.80);
    EXPECT_DOUBLE_EQ(mov.at("00000001").avere, 0);
    EXPECT_DOUBLE_EQ(saldo("99999"), 1068.80);
    EXPECT_TRUE(w.text1->text().isEmpty());
    EXPECT_EQ(w.List1->count(), 0);

    // The same due date a second time (another window still listing it): refused, nothing
    // written, no number spent.
    RegistrazioneCassa ancora;
    ancora.voce = v;
    ancora.scadenza = "00000001";
    ancora.movimento = movimentodi(true, Importo::dacentesimi(106880), "99999", "20260416", "x");
    EXPECT_EQ(registracassa(ancora).esito, EsitoCassa::ScadenzaPagata);
    EXPECT_EQ(voci().size(), 1u);
    EXPECT_EQ(movimenti().size(), 1u);
    EXPECT_DOUBLE_EQ(saldo("99999"), 1068.80);
    EXPECT_EQ(contatore("mcc"), 1);
    EXPECT_EQ(scadenze()["00000001"].scd_data_pag, "20260415");
}

TEST_F(Registro, RefusalsWriteNothing) {
    registravendita(parcella(), {{1000, 220}, {40, 8.80}});
    scadenza("00000001", "00012", "90010", 1068.80, "20260410", "00000005");
    scadenza("00000002", "00015", "90010", 70, "20260411", "");         // typed by hand
    scadenza("00000003", "00016", "90010", 80, "20260412", "00000099"); // cancelled since
    REGPF w;
    const struct {
        const char* caso;
        int riga;
        const char* importo;
        bool banca;
        QString messaggio;
    } casi[] = {
        {"amount zero", 0, "0", false, ""},
        {"bank without account", 0, "1068,8", true, "Non è stato inserito il conto corrente"},
        {"amount changed by hand", 0, "1000", false, parziale},
        {"registration missing", 2, "80", false,
         "Non è stato trovata la registrazione corrispondente nel registro iva. La registrazione "
         "dell'incasso/pagamento deve essere effettuata con la funzione di registrazione manuale"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        w.text1->setText("Rossi & Figli");
        w.List1->clear();
        w.controllaparte();
        ASSERT_EQ(w.List1->count(), 3);
        w.List1->setCurrentRow(caso.riga);
        w.sceltascadenza();
        w.text4->setText(caso.importo);
        (caso.banca ? w.cassa->Option6 : w.cassa->Option5)->setChecked(true);
        w.command1->click();
        const QStringList mostrati = messaggiotest::prendi();
        if (caso.messaggio.isEmpty())
            EXPECT_TRUE(mostrati.isEmpty());
        else
            EXPECT_EQ(mostrati, QStringList{caso.messaggio});
        EXPECT_TRUE(voci().empty());
        EXPECT_TRUE(movimenti().empty());
    }
    // A due date typed by hand cannot be chosen.
    w.List1->setCurrentRow(1);
    w.sceltascadenza();
    EXPECT_EQ(messaggiotest::prendi().size(), 1u);
    EXPECT_EQ(w.text4->text(), "0,00");
    // A supplier's name is no client.
    w.text1->setText("Carta Srl");
    w.List1->clear();
    w.controllaparte();
    EXPECT_EQ(w.List1->count(), 0);
}

TEST_F(Registro, InstalmentsArePartialHereAndCollectedOneByOneByHand) {
    Fattura f = parcella();
    f.totale = 900;
    f.compensi = 900;
    f.cassa = 0;
    f.ritenuta = 0;
    registravendita(f, {{900, 0}});
    scadenza("00000001", "00012", "90010", 300, "20260410", "00000005");
    scadenza("00000002", "00012", "90010", 300, "20260510", "00000005");
    scadenza("00000003", "00012", "90010", 300, "20260610", "00000005");
    {
        REGPF w;
        scegli(w, "Rossi & Figli");
        w.command1->click();
        EXPECT_EQ(messaggiotest::prendi(), QStringList{parziale});
        EXPECT_TRUE(voci().empty());
    }
    PAGINC w;
    w.Check1->setChecked(true);
    for (int rata = 0; rata < 3; ++rata) {
        SCOPED_TRACE(rata);
        w.text1->setText("Rossi & Figli");
        w.entrataparte();
        w.controllaparte();
        ASSERT_EQ(w.List1->count(), 3 - rata);
        w.List1->setCurrentRow(0);
        w.sceltascadenza();
        EXPECT_EQ(w.text4->text(), "300,00");
        EXPECT_EQ(w.Text2F->text(), "12");
        EXPECT_TRUE(w.xxTotImp->text().isEmpty()); // an instalment proposes no split
        w.xxTotImp->setText("300");
        w.text10->setText("Compensi di prova");
        w.controllaconto();
        w.command1->click();
        EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    }
    for (const auto& [chiave, s] : scadenze())
        EXPECT_FALSE(s.scd_data_pag.isEmpty()) << chiave.toStdString();
    const auto registro = voci();
    ASSERT_EQ(registro.size(), 3u);
    for (const auto& [chiave, v] : registro) {
        EXPECT_EQ(v.origine, 1);
        EXPECT_EQ(v.conto, "90020");
        EXPECT_EQ(v.numero_documento, "12");
        EXPECT_DOUBLE_EQ(v.importo_pagato, 300);
        EXPECT_TRUE(movimenti().count(v.movimento)) << chiave.toStdString();
    }
    EXPECT_DOUBLE_EQ(saldo("99999"), 900);
    EXPECT_EQ(movimenti().size(), 3u);
}

TEST_F(Registro, WholeInvoiceChecks) {
    splitpayment();
    scadenza("00000002", "00012", "90010", 500, "20260410", "00000007");
    // Ten rows of 0,10 add up to less than 1,00 as doubles.
    Fattura decimi = parcella();
    decimi.registrazione = "00000008";
    double somma = 0;
    for (int i = 0; i < 10; ++i)
        somma += 0.1;
    decimi.totale = somma;
    registravendita(decimi, {{0.1, 0}});
    scadenza("00000003", "00012", "90010", 1.0, "20260410", "00000008");
    // A due date carried from the previous year: its registration is in last year's register.
    ASSERT_EQ(creaarchivio<RecIv>(cartelladati + "2025ABiv"), 0);
    Fattura vecchia = parcella();
    vecchia.registrazione = "00000003";
    vecchia.numero = "00099";
    vecchia.data = "20/12/2025";
    registravendita(vecchia, {{1000, 220}, {40, 8.80}}, cartelladati + "2025ABiv");
    scadenza("00000004", "00099", "90010", 1068.80, "20260120", "00000003", "", "20251220");

    const struct {
        const char* chiave;
        int64_t centesimi;
        ControlloFattura esito;
    } casi[] = {
        {"00000001", 100000, ControlloFattura::Intera},
        {"00000002", 50000, ControlloFattura::Parziale},
        {"00000003", 100, ControlloFattura::Intera},
        {"00000004", 106880, ControlloFattura::Intera},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.chiave);
        const FatturaScadenza f =
            controllascadenza(true, caso.chiave, Importo::dacentesimi(caso.centesimi));
        EXPECT_EQ(f.esito, caso.esito);
    }
    const FatturaScadenza f = controllascadenza(true, "00000004", Importo::dacentesimi(106880));
    EXPECT_EQ(f.voce.numero_documento, "00099");
    EXPECT_EQ(f.voce.data_documento, "20/12/2025");
    EXPECT_DOUBLE_EQ(f.voce.iva, 228.80);
    // The split-payment invoice is collected without the refusal.
    REGPF w;
    scegli(w, "Rossi & Figli");
    w.command1->click();
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_EQ(voci().size(), 1u);
}

// Last year's register and this year's share registration numbers: a due date is its own
// document's, this year's or last year's, whatever the other year holds under its number; the
// same document under the same number in both years is told to no one for sure, and nothing
// is registered from it.
TEST_F(Registro, EachYearsRegistrationOfTheNumberIsTakenForItsOwnDocumentAlone) {
    ASSERT_EQ(creaarchivio<RecIv>(cartelladati + "2025ABiv"), 0);
    Fattura vecchia = parcella(); // 00012 of 10/03/2026 for client 90010, this year
    registravendita(vecchia, {{1000, 220}, {40, 8.80}});
    vecchia.numero = "00099";
    vecchia.data = "20/12/2025";
    vecchia.cliente = "90011";
    vecchia.totale = 976;
    registravendita(vecchia, {{800, 176}}, cartelladati + "2025ABiv");
    scadenza("00000001", "00099", "90011", 976, "20260120", "00000005", "", "20251220");
    scadenza("00000002", "00012", "90010", 1068.80, "20260410", "00000005");
    // The same number, client and date, but another document in neither year.
    scadenza("00000003", "00013", "90010", 1068.80, "20260410", "00000005");
    const struct {
        const char* chiave;
        int64_t centesimi;
        ControlloFattura esito;
        const char* cliente;
    } casi[] = {
        {"00000001", 97600, ControlloFattura::Intera, "90011"},
        {"00000002", 106880, ControlloFattura::Intera, "90010"},
        {"00000003", 106880, ControlloFattura::NonTrovata, ""},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.chiave);
        const FatturaScadenza f =
            controllascadenza(true, caso.chiave, Importo::dacentesimi(caso.centesimi));
        EXPECT_EQ(f.esito, caso.esito);
        EXPECT_EQ(f.voce.anagrafica, caso.cliente);
    }
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());

    // Fee note 12 of this year in last year's register too, under its number.
    registravendita(parcella(), {{1000, 220}, {40, 8.80}}, cartelladati + "2025ABiv");
    EXPECT_EQ(controllascadenza(true, "00000002", Importo::dacentesimi(106880)).esito,
              ControlloFattura::Incerta);
    const QString incerta =
        "La fattura della scadenza risulta registrata con lo stesso numero nel registro iva delle "
        "vendite dell'anno 2026 e in quello dell'anno 2025: non si riconosce con certezza a quale "
        "appartenga. La registrazione dell'incasso/pagamento non è stata effettuata";
    EXPECT_EQ(messaggiotest::prendi(), QStringList{incerta});
    REGPF w;
    w.text1->setText("Rossi & Figli");
    w.controllaparte();
    ASSERT_EQ(w.List1->count(), 2);
    w.List1->setCurrentRow(0);
    w.sceltascadenza();
    w.command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{incerta});
    EXPECT_TRUE(voci().empty());
    EXPECT_TRUE(movimenti().empty());
    EXPECT_EQ(scadenze()["00000002"].scd_data_pag, "");
}

// Each read of the check of a due date's invoice fails in turn: the invoice is found whole, or
// the check fails with the disk's error; never is the invoice told missing from the VAT
// register, which would send the user to register the collection by hand.
TEST_F(Registro, AFailedReadOfTheDueDatesInvoiceIsToldAsTheDisksError) {
    splitpayment();
    messaggiotest::prendi();
    FatturaScadenza f;
    int intere = 0;
    const int punti = faultvfs::sweepReads(
        folder(),
        [&] {
            f = controllascadenza(true, "00000001", Importo::dacentesimi(100000));
            return f.esito == ControlloFattura::Intera;
        },
        [&](bool fatto) {
            testsupport::mostratidopoguasto(messaggiotest::prendi(), fatto);
            if (fatto) {
                ++intere;
            } else {
                EXPECT_EQ(f.esito, ControlloFattura::Fallita);
            }
        });
    EXPECT_GT(punti, 0);
    EXPECT_GT(intere, 0);
}

TEST_F(Registro, AReverseChargePurchaseIsPaidItsTaxable) {
    // Two rows naming their self-invoice: 100 + 22 and 50 + 5, total 177, the supplier owed 150.
    // A purchase without a self-invoice is still owed its whole total.
    int32_t h = 0;
    ASSERT_EQ(apriarchivio(nome("ia"), h, passwordarchivio), 0);
    int chiave = 0;
    for (const char* registrazione : {"00000003", "00000008"})
        for (const auto& [imponibile, iva] : {std::pair{100.0, 22.0}, {50.0, 5.0}}) {
            RecIa r = testregistri::acquisto("00004", "10/03/2026", "RC/3", "10/03/2026", "90012",
                                             imponibile, "22", "22", iva, 177, "90021");
            r.numero_registrazione = registrazione;
            r.registrazione_collegata =
                QLatin1String(registrazione) == QLatin1String("00000003") ? "00000006" : "";
            r.totale_imponibile = 150;
            r.totale_iva = 27;
            ASSERT_EQ(scrivirecord(h, chiavebianco(++chiave), r, vmx::PutInsert), 0);
        }
    VmxClose(h);
    const struct {
        const char* chiave;
        const char* registrazione;
        int64_t centesimi;
        ControlloFattura esito;
    } casi[] = {
        {"00000001", "00000003", 15000, ControlloFattura::Intera},
        {"00000002", "00000003", 17700, ControlloFattura::Parziale},
        {"00000003", "00000008", 17700, ControlloFattura::Intera},
        {"00000004", "00000008", 15000, ControlloFattura::Parziale},
    };
    aprisf();
    for (const auto& caso : casi) {
        RecSf s = testsupport::scadenzafornitore("RC/3", "20260310", "90012",
                                                 caso.centesimi / 100.0, "20260410", "", "rd");
        s.sfd_registrazione = caso.registrazione;
        ASSERT_EQ(scrivirecord(hsf, caso.chiave, s, vmx::PutInsert), 0);
    }
    chiudisf();
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.chiave);
        const FatturaScadenza f =
            controllascadenza(false, caso.chiave, Importo::dacentesimi(caso.centesimi));
        EXPECT_EQ(f.esito, caso.esito);
    }
}

// A split-payment invoice and a reverse-charge purchase, collected or paid from their due dates:
// the entry is the one the save that collects or pays at once writes (amount, net, VAT, paid =
// the document's total), the movement only what changed hands (the total less the VAT).
TEST_F(Registro, FromItsDueDateTheEntryIsTheOneWrittenAtRegistration) {
    Fattura split = parcella();
    split.registrazione = "00000007";
    split.cassa = split.ritenuta = 0;
    split.totale = 1220;
    registravendita(split, {{1000, 220, true}});
    scadenza("00000001", "00012", "90010", 1000, "20260410", "00000007");
    RecIa ia = testregistri::acquisto("00004", "10/03/2026", "RC/3", "05/03/2026", "90012", 100,
                                      "22", "22", 22, 122, "90021");
    ia.numero_registrazione = "00000008";
    ia.registrazione_collegata = "00000009"; // its self-invoice
    ia.totale_imponibile = 100;
    ia.totale_iva = 22;
    apriia();
    ASSERT_EQ(scrivirecord(hia, " 1", ia, vmx::PutInsert), 0);
    chiudiia();
    RecSf sf =
        testsupport::scadenzafornitore("RC/3", "20260305", "90012", 100, "20260405", "", "rd");
    sf.sfd_registrazione = "00000008";
    aprisf();
    ASSERT_EQ(scrivirecord(hsf, "00000001", sf, vmx::PutInsert), 0);
    chiudisf();

    struct Voce {
        const char *tipo, *numero, *data, *parte, *protocollo;
        double totale, netto, iva;
        const char* registrazione;
    };
    const auto attesa = [](const Voce& a) {
        RecPp v;
        v.ordinamento = ordinamentopp(a.numero, a.data, a.parte);
        v.numero_documento = a.numero;
        v.data_documento = a.data;
        v.tipo = a.tipo;
        v.anagrafica = a.parte;
        v.protocollo = a.protocollo;
        v.totale_documento = a.totale;
        v.importo_netto = a.netto;
        v.iva = a.iva;
        v.importo_pagato = a.totale;
        v.numero_registrazione = a.registrazione;
        return v;
    };
    const struct {
        bool cliente;
        const char* parte;
        RecPp voce;
        double dare, avere;
    } casi[] = {
        {true, "Rossi & Figli",
         attesa({"c", "00012", "10/03/2026", "90010", "", 1220, 1000, 220, "00000007"}), 1000, 0},
        {false, "Carta Srl",
         attesa({"f", "RC/3", "05/03/2026", "90012", "00004", 122, 100, 22, "00000008"}), 0, 100},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.parte);
        REGPF w;
        (caso.cliente ? w.Option1 : w.Option3)->setChecked(true);
        scegli(w, caso.parte);
        w.command1->click();
        EXPECT_TRUE(messaggiotest::prendi().isEmpty());
        RecPp scritta;
        for (const auto& [chiave, v] : voci())
            if (v.tipo == caso.voce.tipo) scritta = v;
        RecCx movimento = movimenti()[scritta.movimento];
        // Keys and dates aside.
        scritta.data_registrazione = scritta.data_pagamento = scritta.movimento = QString();
        EXPECT_EQ(scritta.toRecord(), caso.voce.toRecord());
        EXPECT_DOUBLE_EQ(movimento.dare, caso.dare);
        EXPECT_DOUBLE_EQ(movimento.avere, caso.avere);
    }
    EXPECT_DOUBLE_EQ(saldo("99999"), 900);
}

TEST_F(Registro, NegativeAmountsMoveTheOtherWay) {
    Fattura nota = parcella();
    nota.registrazione = "00000009";
    nota.compensi = -50;
    nota.cassa = 0;
    nota.ritenuta = 0;
    nota.totale = -50;
    registravendita(nota, {{-50, 0}});
    scadenza("00000001", "00012", "90010", -50, "20260410", "00000009");
    REGPF w;
    scegli(w, "Rossi & Figli");
    w.command1->click();
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    const RecCx m = movimenti().at("00000001");
    EXPECT_DOUBLE_EQ(m.dare, 0);
    EXPECT_DOUBLE_EQ(m.avere, 50);
    EXPECT_DOUBLE_EQ(saldo("99999"), -50);

    // A negative payment to a supplier brings money in.
    PAGMAN p;
    p.text1->setText("Carta Srl");
    p.controllaparte();
    EXPECT_EQ(p.text5->text(), "Pagamento Carta Srl");
    p.text4->setText("-20");
    p.Text2F->setText("A/7");
    p.text3->setText("01/04/2026");
    p.xxTotImp->setText("-20");
    p.text10->setText("Cancelleria di prova");
    p.controllaconto();
    p.cassa->Option6->setChecked(true);
    p.command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non è stato inserito il conto corrente"});
    p.cassa->combo4->setCurrentIndex(0);
    p.command1->click();
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_DOUBLE_EQ(saldo("00001"), 20);
    const RecCx b = movimenti().at("00000002");
    EXPECT_EQ(b.conto, "00001");
    EXPECT_DOUBLE_EQ(b.dare, 20);
    EXPECT_DOUBLE_EQ(b.avere, 0);
}

// "Conto:" holding a name that is no account refuses it when left; "Annulla" held down as a hand
// holds it closes the window all the same, at its first click, rather than the focus taken back
// cancelling the press.
TEST_F(Registro, AnnullaClosesWhateverContoHolds) {
    testsupport::AreaFigli figli;
    ASSERT_TRUE(figli.attiva());
    auto* w = new REGXX;
    QMdiSubWindow* cornice = incornicia(figli.area(), w);
    cornice->show();
    figli.area()->setActiveSubWindow(cornice);
    QApplication::processEvents();
    const QPointer<QWidget> guardia(w);
    w->text10->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(w->text10, QStringLiteral("Canc"));
    testsupport::cliccasuperficie(w->Command2);
    EXPECT_TRUE(figli.chiusa(guardia));
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
}

TEST_F(Registro, OtherAmountsGoWithoutPartyAndMovementUnlessAsked) {
    REGXX w;
    const auto compila = [&w](const char* importo) {
        w.text4->setText(importo);
        w.text6->setText("Rimborso bollo");
        w.text10->setText("Compensi di prova");
        w.controllaconto();
    };
    w.command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non è stato inserito l'importo"});
    compila("16");
    w.command1->click();
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_TRUE(movimenti().empty());
    w.Option1->setChecked(true);
    w.cassa->Option5->setChecked(true);
    compila("30");
    w.command1->click();
    const auto registro = voci();
    ASSERT_EQ(registro.size(), 2u);
    const RecPp& pagamento = registro.begin()->second;
    EXPECT_EQ(pagamento.tipo, "f");
    EXPECT_EQ(pagamento.origine, 2);
    EXPECT_EQ(pagamento.descrizione, "Rimborso bollo");
    EXPECT_TRUE(pagamento.anagrafica.isEmpty());
    EXPECT_EQ(std::next(registro.begin())->second.tipo, "c");
    EXPECT_DOUBLE_EQ(saldo("99999"), 30);
    EXPECT_TRUE(w.text4->text().isEmpty());
}

} // namespace

namespace {

// What the archives could not keep as it came, whatever window (or none) filled the save in:
// refused naming the field, nothing written and no number spent.
TEST_F(Registro, TextsAndAmountsThatCannotBeKeptAreRefusedNamingTheField) {
    const QString surrogato = QString(QChar(0xD800));
    const struct {
        const char* caso;
        std::function<void(RegistrazioneCassa&)> cambia;
        const char* messaggio;
    } casi[] = {
        {"movement description",
         [&](RegistrazioneCassa& r) { r.movimento.descrizione += surrogato; },
         "Il campo \"Descrizione\" contiene un carattere non valido"},
        {"entry description", [&](RegistrazioneCassa& r) { r.voce.descrizione = "x" + surrogato; },
         "Il campo \"Descrizione\" contiene un carattere non valido"},
        {"a fraction of a cent",
         [](RegistrazioneCassa& r) {
             r.movimento.dare = Importo::dadiecimillesimi(1000050);
             r.voce.importo_pagato = 100.005;
         },
         "Il campo \"Importo\" contiene un importo non valido"},
        {"beyond the range",
         [](RegistrazioneCassa& r) {
             r.movimento.dare = importomassimo + Importo::dacentesimi(1);
             r.voce.importo_pagato = r.movimento.dare.adouble();
         },
         "Il campo \"Importo\" contiene un importo non valido"},
        {"net", [](RegistrazioneCassa& r) { r.voce.importo_netto = 0.125; },
         "Il campo \"Importo netto\" contiene un importo non valido"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        RegistrazioneCassa r;
        r.voce.tipo = "c";
        r.voce.data_registrazione = r.voce.data_pagamento = "20260415";
        r.voce.importo_pagato = 100;
        r.voce.origine = 2;
        r.movimento = movimentodi(true, Importo::dacentesimi(10000), "99999", "20260415", "Bollo");
        caso.cambia(r);
        messaggiotest::pulisci();
        EXPECT_EQ(registracassa(r).esito, EsitoCassa::Errore);
        EXPECT_EQ(messaggiotest::testi(), QStringList{QString::fromUtf8(caso.messaggio)});
        EXPECT_TRUE(voci().empty());
        EXPECT_TRUE(movimenti().empty());
        EXPECT_EQ(contatore("mcc"), 0);
    }
}

TEST_F(Registro, SupplierDueDateIsPaidFromTheBank) {
    RecIa ia;
    ia.protocollo = "00007";
    ia.numero_documento = "A/12";
    ia.data_documento = "05/03/2026";
    ia.fornitore = "90012";
    ia.imponibile = 100;
    ia.iva = 22;
    ia.conto = "90021";
    ia.numero_registrazione = "00000011";
    ia.totale_documento = 122;
    ia.totale_imponibile = 100;
    ia.totale_iva = 22;
    apriia();
    ASSERT_EQ(scrivirecord(hia, " 30", ia, vmx::PutInsert), 0);
    chiudiia();
    RecSf s =
        testsupport::scadenzafornitore("A/12", "20260305", "90012", 122, "20260405", "", "rd");
    s.sfd_registrazione = "00000011";
    // An earlier due date of the same supplier lists first.
    RecSf prima =
        testsupport::scadenzafornitore("A/1", "20260101", "90012", 10, "20260201", "", "rd");
    aprisf();
    ASSERT_EQ(scrivirecord(hsf, "00000001", s, vmx::PutInsert), 0);
    ASSERT_EQ(scrivirecord(hsf, "00000002", prima, vmx::PutInsert), 0);
    chiudisf();

    REGPF w;
    w.Option3->setChecked(true);
    w.cassa->Option6->setChecked(true);
    w.cassa->combo4->setCurrentIndex(0);
    w.text1->setText("Carta Srl");
    w.controllaparte();
    ASSERT_EQ(w.List1->count(), 2);
    EXPECT_TRUE(w.List1->item(0)->text().startsWith("A/1 "));
    EXPECT_EQ(w.List1->item(1)->text(), QString("A/12").leftJustified(16) + " 05/03/2026 " +
                                            QString("122,00").rightJustified(14) + " 05/04/2026");
    EXPECT_EQ(w.List1->item(1)->data(Qt::UserRole).toString(),
              w.List1->item(1)->text() + QString(13, ' ') + "00000011 00000001");
    w.List1->setCurrentRow(1);
    w.sceltascadenza();
    EXPECT_EQ(w.text5->text(), "Pagamento Carta Srl");
    w.command1->click();
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    const RecPp v = voci().begin()->second;
    EXPECT_EQ(v.tipo, "f");
    EXPECT_EQ(v.protocollo, "00007");
    EXPECT_EQ(v.numero_documento, "A/12");
    EXPECT_DOUBLE_EQ(v.importo_netto, 100);
    EXPECT_DOUBLE_EQ(v.iva, 22);
    EXPECT_DOUBLE_EQ(v.spese + v.cassa_previdenza + v.ritenuta, 0);
    const RecCx m = movimenti().begin()->second;
    EXPECT_EQ(m.conto, "00001");
    EXPECT_DOUBLE_EQ(m.dare, 0);
    EXPECT_DOUBLE_EQ(m.avere, 122);
    EXPECT_DOUBLE_EQ(saldo("00001"), -122);
    const auto pagate = testsupport::recordperchiave<RecSf>(nome("sf"));
    EXPECT_EQ(pagate.at("00000001").sfd_data_pag, dataaaaammgg(dataodierna));
    EXPECT_EQ(pagate.at("00000001").sfd_movimento, movimenti().begin()->first);
    EXPECT_TRUE(pagate.at("00000002").sfd_data_pag.isEmpty());
}

} // namespace

namespace {

TEST_F(Registro, AFailureHalfwayLeavesNothingWritten) {
    registravendita(parcella(), {{1000, 220}, {40, 8.80}});
    scadenza("00000001", "00012", "90010", 1068.80, "20260410", "00000005");
    const FatturaScadenza f = controllascadenza(true, "00000001", Importo::dacentesimi(106880));
    ASSERT_EQ(f.esito, ControlloFattura::Intera);
    RegistrazioneCassa r;
    r.voce = f.voce;
    r.voce.data_registrazione = r.voce.data_pagamento = "20260415";
    r.scadenza = "00000001";
    r.movimento = movimentodi(true, Importo::dacentesimi(106880), "99999", "20260415", "x");
    // The register's counter is missing: the movement, its balance and the closed due date
    // written before it are rolled back.
    ASSERT_EQ(cancellarecord(hpr, "pp"), 0);
    EXPECT_EQ(registracassa(r).esito, EsitoCassa::Errore);
    EXPECT_FALSE(messaggiotest::prendi().isEmpty()); // the archive error report
    EXPECT_TRUE(voci().empty());
    EXPECT_TRUE(movimenti().empty());
    EXPECT_DOUBLE_EQ(saldo("99999"), 0);
    EXPECT_TRUE(scadenze()["00000001"].scd_data_pag.isEmpty());
    EXPECT_EQ(contatore("mcc"), 0);
    // With no due date chosen REGPF writes nothing, and says what is missing.
    REGPF w;
    w.text1->setText("Rossi & Figli");
    w.controllaparte();
    w.text4->setText("1068,8");
    w.command1->click();
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Nessuna scadenza selezionata: scegliere dall'elenco la scadenza da "
                          "registrare."});
    EXPECT_TRUE(movimenti().empty());
}

} // namespace

namespace {

TEST_F(Registro, ManualCollectionChecksInOrder) {
    PAGINC w;
    const auto compila = [&w] {
        w.text4->setText("100");
        w.text1->setText("Rossi & Figli");
        w.controllaparte();
        w.text10->setText("Compensi di prova");
        w.controllaconto();
        w.Text2F->setText("12");
        w.text3->setText("10/03/2026");
        w.xxTotImp->setText("100");
    };
    const struct {
        const char* messaggio;
        std::function<void()> guasta;
    } casi[] = {
        {"Non è stato inserito l'importo", [&w] { w.text4->setText("0"); }},
        {"Non è stato inserito il cliente", [&w] { w.text1->clear(); }},
        // A name that is no client is not accepted, so it counts as none.
        {"Non è stato inserito il cliente",
         [&w] {
             w.text1->setText("Carta Srl");
             w.Text1xx->clear();
             w.controllaparte();
         }},
        {"Non è stato inserito il conto ricavi",
         [&w] {
             w.text10->setText("Rossi & Figli");
             w.Text10xx->clear();
             w.controllaconto();
         }},
        {"Non è stato inserito il numero fattura", [&w] { w.Text2F->clear(); }},
        {"Non è stata inserita la data fattura", [&w] { w.text3->clear(); }},
        {"Non è stato inserito l'importo netto", [&w] { w.xxTotImp->setText("0"); }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.messaggio);
        compila();
        caso.guasta();
        w.command1->click();
        EXPECT_EQ(messaggiotest::prendi(), QStringList{QString::fromUtf8(caso.messaggio)});
    }
    EXPECT_TRUE(voci().empty());
    EXPECT_TRUE(movimenti().empty());
    compila();
    w.command1->click();
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    const RecPp v = voci().begin()->second;
    EXPECT_EQ(v.ordinamento, QString("12").leftJustified(16) + "10/03/2026" + "90010");
    EXPECT_EQ(v.data_documento, "10/03/2026");
    EXPECT_EQ(v.conto, "90020");
    // The client stays for the next collection; the rest is emptied.
    EXPECT_EQ(w.text1->text(), "Rossi & Figli");
    EXPECT_TRUE(w.text4->text().isEmpty());
    EXPECT_TRUE(w.text10->text().isEmpty());
}

} // namespace
