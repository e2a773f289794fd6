// The four insert dialogs.
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "elenco.h"
#include "vatlist/ELENCO.h"
#include "vatlist/inserimento.h"
#include "vatlist/listaoperazioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Celle = std::vector<QStringList>;

// Tests the dialogs that add a row by hand to one of the window's lists. SetUp adds three clients
// to the chart and creates the window without showing it; each dialog is then opened on one list
// and is shown without blocking, so the test can go on working with it. A row is entered by
// calling nome, compila and premi in that order, because leaving the name box looks up the account
// whose numbers end in the row. The result is read from the list's rows, or from the messages if
// the entry was refused.
class Inserimento : public Spesometro {
protected:
    void SetUp() override {
        Spesometro::SetUp();
        if (HasFatalFailure()) return;
        edizioneelenco = 2016;
        // Three special clients: one with no number of either kind, one with the company's own VAT
        // number, and one in capitals for the type-ahead.
        for (const auto& [codice, nome, piva] : {std::tuple{"00022", "Neri Srl", ""},
                                                 {"00023", "Studio AB cliente", "00595000217"},
                                                 {"00024", "ROSTICCERIA", "01234567890"}}) {
            RecPc r = testsupport::vocepiano(QString::fromLatin1(codice), QString::fromLatin1(nome),
                                             "c", "00001");
            r.partita_iva = QString::fromLatin1(piva);
            ASSERT_EQ(scrivirecord(hpc, QString::fromLatin1(codice), r, vmx::PutInsertOrReplace),
                      0);
        }
        f = std::make_unique<ELENCO>();
    }
    template <typename D> std::unique_ptr<D> dialogo(ListaOperazioni* lista) {
        // The window is the dialog's parent, while the pointer returned is local to the test and
        // so deletes the dialog before the window goes.
        auto d = std::make_unique<D>(lista, f.get());
        d->show();
        d->activateWindow();
        QApplication::processEvents();
        return d;
    }
    static void esci() {
        // Two passes, so that work queued by a focus handler in the first is done as well.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // The name typed and the box left, as the user does.
    static void nome(DialogoInserimento& d, const char* testo) {
        d.text1->setFocus();
        esci();
        d.text1->setText(QString::fromUtf8(testo));
        // Moving on to the amount is what starts the lookup; setting the text alone would leave
        // the labels as they were.
        d.text4->setFocus();
        esci();
    }
    static void compila(DialogoInserimento& d, const char* data, const char* imponibile,
                        const char* iva) {
        d.text3->setFocus();
        esci();
        // The date is typed by keys so that the box can format it: "15032014" ends up as
        // 15/03/2014. Nothing is selected first, so on a second call the box itself has to let the
        // new date replace the old one.
        QTest::keyClicks(d.text3, QString::fromLatin1(data));
        d.text4->setText(QString::fromLatin1(imponibile));
        d.text5->setText(QString::fromLatin1(iva));
    }
    static void premi(DialogoInserimento& d) {
        // Taking the focus away from the last box lets its exit handling run before the click.
        d.command1->setFocus();
        esci();
        d.command1->click();
        esci();
    }
    std::unique_ptr<ELENCO> f;
};

TEST_F(Inserimento, InvoicesIssuedTakeAClientWithAVatNumberOrATaxCode) {
    auto d = dialogo<ELENCO2>(f->XPLV1);
    EXPECT_EQ(d->windowTitle(), "Inserimento manuale nell'elenco fatture emesse");
    EXPECT_EQ(d->Combo1->count(), 6);
    nome(*d, "Rossi Mario");
    EXPECT_EQ(d->Label2->text(), "00020");
    EXPECT_EQ(d->Label4->text(), "");
    // This client has a tax code and no VAT number, which is enough in this dialog.
    EXPECT_EQ(d->Label6->text(), "RSSMRA80A01H501U");
    compila(*d, "15032014", "1234", "271");
    d->Text2->setText(" 12");
    d->Combo1->setCurrentIndex(1);
    premi(*d);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // The date is in 2014 although the company's year is 2015: invoices issued accept it, while
    // the dialog for invoices received refuses such a date. The blank typed before the 12 is
    // dropped.
    EXPECT_EQ(f->XPLV1->righe()[0].celle,
              (QStringList{"Rossi Mario", "", "RSSMRA80A01H501U", "15/03/2014", "12", "1234", "271",
                           "", "", "A - Autovetture", "1", ""}));
    EXPECT_EQ(f->XPLV1->righe()[0].conto, "00020");
    // After an insertion the name and amount are emptied for the next row, but the category chosen
    // and the labels of the last lookup stay.
    EXPECT_EQ(d->text1->text(), "");
    EXPECT_EQ(d->text4->text(), "");
    EXPECT_EQ(d->Combo1->currentText(), "A - Autovetture");
    EXPECT_EQ(d->Label6->text(), "RSSMRA80A01H501U");

    nome(*d, "Neri Srl");
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Il nominativo inserito non ha la p.iva e il c.f. registrati"});
    EXPECT_EQ(d->text1->text(), "");
    // A supplier's name only beeps, the text staying.
    nome(*d, "Gamma Spa");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(d->text1->text(), "Gamma Spa");
    // The focus comes back to the name box although the helper had moved it to the amount.
    EXPECT_EQ(QApplication::focusWidget(), d->text1);
    // The company's own VAT number ticks "Autofattura"; the next lookup unticks it.
    nome(*d, "Studio AB cliente");
    EXPECT_TRUE(d->Check3->isChecked());
    nome(*d, "Bianchi Srl");
    EXPECT_FALSE(d->Check3->isChecked());
    EXPECT_EQ(d->Label4->text(), "00520800319");

    // The checks, in their order.
    d->text1->clear();
    premi(*d);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non è stato inserito il nominativo"});
    nome(*d, "Bianchi Srl");
    compila(*d, "01022015", "", "");
    premi(*d);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non è stato inserito l'imponibile e l'iva"});
    d->text5->setText("5");
    d->check2->setChecked(true);
    premi(*d);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Se selezionato iva non esposta, l'importo iva deve essere zero"});
    // A zero gets past the check on VAT not shown, but with the taxable amount still empty it does
    // not count as an amount.
    d->text5->setText("0");
    premi(*d);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non è stato inserito l'imponibile e l'iva"});
    // One amount other than zero is enough: 0 and 5 are accepted, and the row keeps the "0" as
    // typed.
    d->text4->setText("0");
    d->text5->setText("5");
    d->check2->setChecked(false);
    premi(*d);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(f->XPLV1->righe()[1].celle[5], "0");
    EXPECT_EQ(f->XPLV1->righe()[1].celle[6], "5");
    // The tax code shown for the first client has not carried over to this one, which has none.
    EXPECT_EQ(f->XPLV1->righe()[1].celle[2], "");
}

TEST_F(Inserimento, InvoicesReceivedSummaryAndTheirChecks) {
    auto d = dialogo<ELENCO3>(f->FXPLV1);
    // A summary row needs no supplier, which is why nome is not called: the name cell is a blank
    // and the VAT number cell holds "RIEPILOGATIVO".
    d->Check9->setChecked(true);
    compila(*d, "10012015", "250", "55");
    premi(*d);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(f->FXPLV1->righe()[0].celle, (QStringList{" ", "RIEPILOGATIVO", "10/01/2015", "250",
                                                        "55", "", "", "", "", "", "", ""}));
    d->Check9->setChecked(false);
    // This supplier has a tax code only. That is refused here, while the dialog for invoices
    // issued accepts such a client.
    nome(*d, "Delta Snc");
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Il nominativo inserito non ha la p.iva registrata"});
    nome(*d, "Rossi Mario"); // a client
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    nome(*d, "Studio AB");
    EXPECT_TRUE(d->Check3->isChecked());
    // One year before the company's 2015, so the date is refused.
    compila(*d, "10012014", "100", "10");
    premi(*d);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    // The name is not typed again: a refused entry leaves it in the box, and the account found
    // stays valid.
    compila(*d, "10012015", "100", "10");
    // Check3 is still ticked from the lookup of the company's own VAT number, so the two boxes now
    // clash.
    d->Check4->setChecked(true);
    premi(*d);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Non è possibile selezionare sia reverse charge sia autofattura"});
    d->Check3->setChecked(false);
    d->check2->setChecked(true);
    premi(*d);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Se selezionato iva non esposta, l'importo iva deve essere zero"});
    d->text5->setText("0");
    premi(*d);
    // The two "X" are for the boxes still ticked, check2 and Check4. A taxable amount of 100 with
    // zero VAT is accepted.
    EXPECT_EQ(f->FXPLV1->righe()[1].celle, (QStringList{"Studio AB", "00595000217", "10/01/2015",
                                                        "100", "0", "X", "X", "", "", "", "", ""}));
    EXPECT_EQ(f->FXPLV1->righe()[1].conto, "00013");
}

TEST_F(Inserimento, CreditNotesTakeTheMinusWhileTheBoxIsTicked) {
    auto d = dialogo<ELENCO2CC>(f->XPLV2);
    EXPECT_TRUE(d->Check1->isChecked());
    EXPECT_EQ(d->Check1->text(), "Nota di credito:      ");
    nome(*d, "Bianchi Srl");
    compila(*d, "20022014", "1.000", "220");
    // Given for the first row only. The second row's empty number shows that the box is cleared
    // after an insertion.
    d->Text2->setText("5");
    premi(*d);
    nome(*d, "Bianchi Srl");
    compila(*d, "21022015", "1000", "0");
    premi(*d);
    d->Check1->setChecked(false);
    nome(*d, "Bianchi Srl");
    compila(*d, "22022015", "1000", "220");
    premi(*d);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // The thousands dot is dropped and the minus put in front, so "1.000" becomes "-1000". The
    // third row, entered with the box unticked, keeps its amounts without a sign.
    EXPECT_EQ(
        celle(f->XPLV2->righe()),
        (Celle{{"Bianchi Srl", "00520800319", "", "20/02/2014", "5", "-1000", "-220", "1", ""},
               {"Bianchi Srl", "00520800319", "", "21/02/2015", "", "-1000", "-0", "1", ""},
               {"Bianchi Srl", "00520800319", "", "22/02/2015", "", "1000", "220", "1", ""}}));

    auto r = dialogo<ELENCO3CA>(f->XPLV6);
    nome(*r, "Alfa & Beta Srl");
    // Notes received refuse a date in 2014, while the notes issued above took 20/02/2014.
    compila(*r, "12012014", "100", "22");
    premi(*r);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    compila(*r, "12012015", "100", "22");
    premi(*r);
    // The row holds the ampersand doubled, while the list shows it single, as the next check
    // confirms. Code that compares names has to know which of the two it is reading.
    EXPECT_EQ(celle(f->XPLV6->righe()), (Celle{{"Alfa && Beta Srl", "00618280499", "12/01/2015",
                                                "-100", "-22", "", "", "", ""}}));
    EXPECT_EQ(f->XPLV6->topLevelItem(0)->text(0), "Alfa & Beta Srl");
}

TEST_F(Inserimento, TypeAheadProposesTheNextClientsName) {
    // A global setting, switched off again further down so that the same test also covers typing
    // without proposals.
    letturaparam.pg_completamento_automatico = 1;
    auto d = dialogo<ELENCO2>(f->XPLV1);
    d->text1->setFocus();
    esci();
    QTest::keyClicks(d->text1, "RO");
    // Two letters are not enough for a proposal; the third brings it.
    EXPECT_EQ(d->text1->text(), "RO");
    QTest::keyClicks(d->text1, "S");
    // The name in capitals is proposed; account 00020 begins with the same letters only if case is
    // ignored.
    EXPECT_EQ(d->text1->text(), "ROSTICCERIA");
    // The part added is left selected, so the next key replaces it. That is why an X gives "ROSX"
    // and not the whole name with an X after it.
    EXPECT_EQ(d->text1->selectedText(), "TICCERIA");
    QTest::keyClicks(d->text1, "X");
    EXPECT_EQ(d->text1->text(), "ROSX");
    letturaparam.pg_completamento_automatico = 0;
    d->text1->clear();
    QTest::keyClicks(d->text1, "ROS");
    EXPECT_EQ(d->text1->text(), "ROS");
}

} // namespace
