/*
 * Tests that record withholding payments in two ways: through the REGRAK window, driven by keys,
 * focus changes and clicks, and by handing the data of pagamento() straight to registraritenuta.
 * Either way the outcome is read back from the register, the "mra" counter and the messages shown.
 * What they hold to is that a stored payment takes the next free eight-digit key and the counter
 * ends on that number, while a refused or failed one leaves both as they were. The tests with two
 * workstations fork a process, so they close the databases first and open them again before
 * reading the result.
 */
#include "cartellaritenute.h"
#include "common/contatori.h"
#include "common/rec_param.h"
#include "support/modale.h"
#include "support/sistemafile.h"
#include "support/tastiera.h"
#include "tables/ricerca.h"
#include "withholding/REGRAK.h"
#include "withholding/causali.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Adds to the common fixture the steps the window tests share: bring a window to the front, save
// through its button, and find a causal code's row in the list.
class Registrazione : public CartellaRitenute {
protected:
    // Simulated keys go to the widget that has the focus, which needs an active window. The ASSERT
    // ends only this function, so after a failure here the calling test still runs on.
    static void attiva(QWidget& finestra) {
        finestra.show();
        finestra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    }
    // The window's payment registered, which must go in without a word; the register after it.
    static std::vector<std::pair<QString, RecKra>> registrata(REGRAK& f) {
        // Saves through the button, so the window's own reading of its boxes is tested too.
        // messaggi() empties the list as it reads it; here it runs only when the check fails, to
        // print what was shown.
        f.command1->click();
        EXPECT_TRUE(messaggiotest::mostrati().empty()) << messaggi().join("|").toStdString();
        return registro();
    }
    // Gives the row of the first entry that begins with the text, or -1. The text must be long
    // enough to tell codes apart: "L" alone stops at row 8, while "L1 redditi" reaches row 9.
    static int indicecausale(const char* inizio) {
        const QStringList voci = vocicausali(ElencoCausali::Registrazione);
        for (int i = 0; i < voci.size(); ++i)
            if (voci[i].startsWith(QString::fromUtf8(inizio))) return i;
        return -1;
    }
};

// The registration list is the reference: its 27 codes are checked in order, then the other two
// lists are compared with it, each one entry longer because of the entry put in front.
TEST_F(Registrazione, CausalTableAndItsThreeLists) {
    // This local list hides the fixture's registro() for the rest of the test.
    const QStringList registro = vocicausali(ElencoCausali::Registrazione);
    const QStringList vista = vocicausali(ElencoCausali::Visualizzazione);
    const QStringList certificazione = vocicausali(ElencoCausali::Certificazione);
    QStringList codici;
    for (const QString& v : registro)
        codici.append(codicecausale(v));
    EXPECT_EQ(codici.join(' '), "A B C D E G H I L L1 M M1 N O O1 P Q R S T U V V1 W X Y Z");
    EXPECT_EQ(registro[0], "A  prestazioni di lavoro autonomo rientranti nell’esercizio di arte o "
                           "professione abituale");
    // A two-letter code is followed by one blank and a one-letter code by two, so the descriptions
    // line up.
    EXPECT_EQ(registro[9].left(15), "L1 redditi deri");
    EXPECT_TRUE(registro[6].endsWith("tassate come reddito d’impresa ")); // H keeps its blank
    EXPECT_EQ(registro[26], "Z  titolo diverso dai precedenti");
    EXPECT_EQ(vocecausaleiniziale(ElencoCausali::Registrazione), 0);

    // The view: a blank entry for every code, chosen at opening.
    ASSERT_EQ(vista.size(), 28);
    EXPECT_EQ(vista[0], " ");
    // Past the blank entry, row n of the view is row n - 1 of the registration list.
    EXPECT_EQ(vista.mid(1), registro);
    EXPECT_EQ(vocecausaleiniziale(ElencoCausali::Visualizzazione), 0);

    // The certification: an empty entry, A chosen, W for the later year and the same code.
    ASSERT_EQ(certificazione.size(), 28);
    EXPECT_EQ(certificazione[0], "");
    EXPECT_EQ(certificazione[vocecausaleiniziale(ElencoCausali::Certificazione)], registro[0]);
    // W is looked up by its code and not by a fixed row; the ASSERT below keeps -1 from being used
    // as an index.
    int w = -1;
    for (int i = 0; i < registro.size(); ++i)
        if (codicecausale(registro[i]) == "W") w = i;
    ASSERT_GE(w, 0);
    EXPECT_TRUE(certificazione[w + 1].startsWith("W  corrispettivi erogati nel 2015 per"));
    // Putting the earlier year back must give the registration's text exactly, which proves that
    // the year is the only difference.
    EXPECT_EQ(QString(certificazione[w + 1]).replace("nel 2015", "nel 2014"), registro[w]);
    EXPECT_EQ(codicecausale(certificazione[w + 1]), "W");
    for (int i = 0; i < registro.size(); ++i) {
        if (i != w) {
            EXPECT_EQ(certificazione[i + 1], registro[i]);
        }
    }

    // The entries that stand for no code, the view's blank and the certification's empty one, both
    // give an empty code.
    EXPECT_EQ(codicecausale(" "), "");
    EXPECT_EQ(codicecausale(""), "");
    // Row 8 comes just before L1: the single letter must come out without its padding.
    EXPECT_EQ(codicecausale(registro[8]), "L");
}

// Follows the tab order from the date to the button, so a change in that order breaks the test
// even when the sums are right.
TEST_F(Registrazione, APaymentEnteredWithTheKeyboard) {
    REGRAK f;
    attiva(f);
    EXPECT_EQ(f.text1->text(), dataodierna);
    EXPECT_EQ(f.Combo801->count(), 27);
    EXPECT_EQ(f.Combo801->currentIndex(), 0);
    EXPECT_EQ(f.Combo806->count(), 4);
    EXPECT_EQ(f.Combo806->currentText(), "");
    for (QLineEdit* c : {f.Text804, f.Text805, f.Text807, f.Text808, f.Text809})
        EXPECT_EQ(c->text(), "0,00");

    f.text1->setFocus();
    // Only the digits are typed; the box shows them as 15/03/2026, as the check after the save
    // confirms.
    Tastiera::casella("text1", "15032026");
    Tastiera::casella("text50", bianchi);
    EXPECT_EQ(Tastiera::nomefuoco(), "Combo801");
    // Leaves the causal list on its first row, hence the "A" expected in the record.
    Tastiera::tasto(Qt::Key_Tab);
    // Leaving any of the three source boxes computes the taxable amount.
    Tastiera::casella("Text804", "1000");
    EXPECT_EQ(f.Text808->text(), "1.000,00");
    // Each source box left subtracts its sum from the gross: 1000 - 200 = 800, then 800 - 300 =
    // 500.
    Tastiera::casella("Text805", "200");
    EXPECT_EQ(f.Text808->text(), "800,00");
    Tastiera::casella("Text807", "300");
    EXPECT_EQ(f.Text808->text(), "500,00");
    EXPECT_EQ(Tastiera::nomefuoco(), "Combo806");
    // The list opens on its empty entry, so two steps down reach "2". A code is required here
    // because the other sums, 300, are not zero.
    Tastiera::tasto(Qt::Key_Down);
    Tastiera::tasto(Qt::Key_Down);
    EXPECT_EQ(f.Combo806->currentText(), "2");
    Tastiera::tasto(Qt::Key_Tab);
    Tastiera::tasto(Qt::Key_Tab); // the computed taxable amount stands
    Tastiera::casella("Text809", "100");
    EXPECT_EQ(Tastiera::nomefuoco(), "command1");
    Tastiera::tasto(Qt::Key_Return);
    EXPECT_TRUE(messaggiotest::mostrati().empty()) << messaggi().join("|").toStdString();

    const auto righe = registro();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].first, "00000001");
    RecKra atteso;
    atteso.data = "20260315";
    atteso.fornitore = codicebianchi;
    // This field joins the payee's key and the date as year, month and day, with nothing between
    // them.
    atteso.data_fornitore = codicebianchi + "20260315";
    atteso.causale = "A";
    atteso.importo_lordo = 1000;
    atteso.somme_regime_convenzionale = 200;
    atteso.altre_somme_non_soggette = 300;
    atteso.codice_altre_somme = "2";
    atteso.imponibile = 500;
    atteso.ritenuta = 100;
    EXPECT_EQ(righe[0].second, atteso); // fields 11 to 33 zero, 34 to 39 empty
    EXPECT_EQ(mra(), 1);
    // The save must not leave a lock behind, or the next registration would have to wait for it.
    nessunblocco();

    // Ready for the next payment of the same day and causal code.
    EXPECT_EQ(f.text50->text(), "");
    for (QLineEdit* c : {f.Text804, f.Text805, f.Text807, f.Text808, f.Text809})
        EXPECT_EQ(c->text(), "0,00");
    EXPECT_EQ(f.Combo806->currentText(), "");
    EXPECT_EQ(f.text1->text(), "15/03/2026");
    EXPECT_EQ(f.Combo801->currentIndex(), 0);
    EXPECT_EQ(Tastiera::nomefuoco(), "text50");
}

// The lookup and the typed name follow different rules: F5 lists suppliers alone, but an agent
// typed by full name is accepted as payee.
TEST_F(Registrazione, AnAgentByItsFullNameAndTheLookupOfSuppliers) {
    REGRAK f;
    attiva(f);
    f.text50->setFocus();
    // F5 offers the suppliers, not the agents.
    QStringList offerti;
    {
        // The handler has to be in place before F5 is pressed, because the key press does not
        // return until the modal lookup closes. It collects the entries and then leaves with Esc,
        // so nothing is chosen.
        const auto attesa = testsupport::quandomodale<ricerca3>([&](ricerca3* r) {
            for (int i = 0; i < r->List1->count(); ++i)
                offerti.append(r->List1->item(i)->text());
            QTest::keyClick(r->List1, Qt::Key_Escape);
        });
        Tastiera::tasto(Qt::Key_F5);
    }
    EXPECT_TRUE(offerti.contains(bianchi)) << offerti.join("|").toStdString();
    EXPECT_FALSE(offerti.contains(verdi));
    EXPECT_EQ(f.text50->text(), "");
    // The lookup took the activation away; the keys that follow need this window active again.
    attiva(f);
    f.text50->setFocus();

    Tastiera::casella("text50", verdi);
    EXPECT_EQ(Tastiera::nomefuoco(), "Combo801");
    f.Combo801->setCurrentIndex(indicecausale("L1 redditi"));
    f.Text804->setText("400");
    // Set by hand because setText leaves no box, and the taxable amount is computed only when a
    // source box is left.
    f.Text808->setText("400");
    f.Text809->setText("80");
    // With the counter at 1 the payment must be stored under 2, which shows that the number comes
    // from the counter and not from the count of rows, which is 0.
    impostamra(1);
    const auto righe = registrata(f);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].first, "00000002");
    EXPECT_EQ(righe[0].second.causale, "L1");
    EXPECT_EQ(righe[0].second.fornitore, codiceverdi);
    EXPECT_EQ(righe[0].second.ritenuta, 80);
}

// Two names that must be held back: one that is in no account at all, and one that exists but
// belongs to a client.
TEST_F(Registrazione, APayeeOutsideTheChartCannotLeaveItsBox) {
    voce("70003", "Rossi Cliente", "c");
    REGRAK f;
    attiva(f);
    f.text50->setFocus();
    for (const char* nome : {"Nessuno Tale", "Rossi Cliente"}) {
        SCOPED_TRACE(nome);
        Tastiera::casella("text50", QString::fromUtf8(nome));
        EXPECT_EQ(Tastiera::nomefuoco(), "text50");
    }
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // Nor is it saved when "&Registra" follows at once.
    f.Text804->setText("100");
    // The click moves no focus, so the save itself has to refuse the name still in the box.
    f.command1->click();
    EXPECT_TRUE(registro().empty());
    Tastiera::casella("text50", "");
    EXPECT_EQ(Tastiera::nomefuoco(), "Combo801"); // an empty box may be left
}

// A client and a supplier share one name. The cases vary which has the lower code and which was
// written first, since a search that stopped at the first match would pass in some orders and fail
// in others.
TEST_F(Registrazione, ASupplierNamedLikeAClientInEitherOrderOfTheirCodes) {
    const QString ricci = QStringLiteral("Ricci Emanuele");
    const struct {
        const char* cliente;
        const char* fornitore;
        const char* primo; // the entry written first
    } casi[] = {{"70041", "70060", "cliente"},
                {"70060", "70041", "cliente"},
                {"70041", "70060", "fornitore"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.cliente) + " " + c.primo);
        const QString cliente = QString::fromLatin1(c.cliente);
        const QString fornitore = QString::fromLatin1(c.fornitore);
        if (QLatin1String(c.primo) == QLatin1String("cliente")) {
            voce(cliente, ricci, "c");
            voce(fornitore, ricci, "f");
        } else {
            voce(fornitore, ricci, "f");
            voce(cliente, ricci, "c");
        }
        EXPECT_EQ(chiavepercipiente(ricci), fornitore);
        // Blanks around the name do not count in the search.
        EXPECT_EQ(chiavepercipiente(QStringLiteral("  Ricci Emanuele ")), fornitore);

        REGRAK f;
        attiva(f);
        f.text50->setFocus();
        Tastiera::casella("text50", ricci);
        EXPECT_EQ(Tastiera::nomefuoco(), "Combo801");
        f.Text804->setText("100");
        f.Text808->setText("100");
        f.Text809->setText("20");
        f.command1->click();
        EXPECT_TRUE(messaggiotest::mostrati().empty()) << messaggi().join("|").toStdString();
        const auto righe = registro();
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0].second.fornitore, fornitore);
        // The next case uses the same two codes again, so the registration and both accounts are
        // removed. The key is taken from the row read back, so it does not matter which number
        // this pass received.
        ASSERT_TRUE(cancellaritenuta(righe[0].first));
        ASSERT_EQ(cancellarecord(hpc, cliente), 0);
        ASSERT_EQ(cancellarecord(hpc, fornitore), 0);
    }
    // An agent of the name is found past a client of it; two clients give nothing.
    voce("70041", ricci, "c");
    voce("70042", ricci, "ag");
    EXPECT_EQ(chiavepercipiente(ricci), "70042");
    // With no supplier or agent among the matches the key is empty, just as for a name that is not
    // there.
    voce("70043", "Neri Carlo", "c");
    voce("70044", "Neri Carlo", "c");
    EXPECT_EQ(chiavepercipiente(QStringLiteral("Neri Carlo")), "");
    EXPECT_EQ(chiavepercipiente(QStringLiteral("Nessuno")), "");
}

// The proposal is completed for a supplier but not for an agent, although the agent's full name
// would be accepted.
TEST_F(Registrazione, TheTypeAheadProposesSuppliersOnly) {
    letturaparam.pg_completamento_automatico = 1;
    REGRAK f;
    attiva(f);
    f.text50->setFocus();
    Tastiera::scrivi("Bia");
    EXPECT_EQ(f.text50->text(), bianchi);
    // The part added to the three letters typed is left selected, so that further typing replaces
    // it.
    EXPECT_EQ(f.text50->selectedText(), "nchi Studio");
    f.text50->clear();
    Tastiera::scrivi("Ver");
    EXPECT_EQ(f.text50->text(), "Ver");
}

TEST_F(Registrazione, TheDateBoxTakesTodayAndKeepsAWrongDate) {
    REGRAK f;
    attiva(f);
    f.text1->setFocus();
    // An empty date is no error: the box fills in today's date and lets the focus move on.
    Tastiera::casella("text1", "");
    EXPECT_EQ(f.text1->text(), dataodierna);
    EXPECT_EQ(Tastiera::nomefuoco(), "text50");
    f.text1->setFocus();
    // The first two days do not exist, as 2026 is no leap year. The third is a real date but lies
    // outside the working year; all three get the same message.
    for (const char* data : {"31022026", "29022026", "15032025"}) {
        SCOPED_TRACE(data);
        Tastiera::casella("text1", QString::fromLatin1(data));
        EXPECT_EQ(messaggi(), QStringList{"La data inserita non è valida"});
        EXPECT_EQ(Tastiera::nomefuoco(), "text1");
    }
    // "&Registra" clicked at once with the date of another year the box refused.
    f.text50->setText(bianchi);
    // The rest of the payment is complete, so the date is the only reason left for the refusal.
    f.Text804->setText("1000");
    f.Text808->setText("1000");
    f.Text809->setText("200");
    f.command1->click();
    EXPECT_EQ(messaggi(), QStringList{"La data inserita non è valida"});
    EXPECT_TRUE(registro().empty());
    EXPECT_EQ(mra(), 0);
    EXPECT_EQ(Tastiera::nomefuoco(), "text1");
}

// Each case spoils one thing in a good payment and expects exactly one message, no record, an
// unmoved counter and no lock. The two cases that spoil several also fix the order of the checks.
TEST_F(Registrazione, RefusalsWriteNothing) {
    struct Caso {
        const char* caso;
        std::function<void(DatiRitenuta&)> cambia;
        const char* messaggio;
        const char* titolo;
    };
    const Caso casi[] = {
        {"gross 0", [](DatiRitenuta& d) { d.lordo = {}; }, "Non è stato inserito l'importo lordo",
         "Errore"},
        {"withholding 0", [](DatiRitenuta& d) { d.ritenuta = {}; },
         "Non è stato inserito l'importo r.a.", "Errore"},
        {"no payee", [](DatiRitenuta& d) { d.fornitore = "  "; },
         "Non è stato inserito il fornitore", "Errore"},
        {"no code", [](DatiRitenuta& d) { d.codicealtre.clear(); },
         "Non è stato selezionato il codice per altre somme non soggette", "Errore"},
        // Sums not subject beyond the gross: nothing is taxable, and a negative base is no
        // figure to certify.
        {"negative taxable", [](DatiRitenuta& d) { d.imponibile = Importo::dacentesimi(-25050); },
         "L'imponibile non può essere negativo: le somme non soggette superano l'ammontare lordo "
         "corrisposto",
         "Errore"},
        {"date", [](DatiRitenuta& d) { d.data = "31/02/2026"; }, "La data inserita non è valida",
         ""},
        {"another year", [](DatiRitenuta& d) { d.data = "10/01/2025"; },
         "La data inserita non è valida", ""},
        // Every check fails: the date's is told first, then the gross amount's.
        {"all",
         [](DatiRitenuta& d) {
             d = DatiRitenuta{};
             d.data = "x";
         },
         "La data inserita non è valida", ""},
        {"all but the date",
         [](DatiRitenuta& d) {
             d = DatiRitenuta{};
             d.data = "15/03/2026";
             // One cent taxable makes a withholding due, and one cent of other sums makes a code
             // necessary. With every later check failing too, the message about the gross amount
             // proves that it comes first.
             d.imponibile = Importo::dacentesimi(1);
             d.altresomme = Importo::dacentesimi(1);
         },
         "Non è stato inserito l'importo lordo", "Errore"},
        // The payee found when its box was left is gone or is no longer a payee.
        {"payee gone", [](DatiRitenuta& d) { d.chiavefornitore = "79999"; },
         "Il fornitore non è più presente nel piano dei conti", "Errore"},
        {"payee a client", [](DatiRitenuta& d) { d.chiavefornitore = "70003"; },
         "Il nominativo inserito non è un fornitore o un agente", "Errore"},
        // The name was refused when its box was left: no key was found for it.
        {"name of no payee",
         [](DatiRitenuta& d) {
             d.fornitore = "Rossi Cliente";
             // The name alone is not enough: the save goes by the key, and an empty key beside a
             // filled name means that no payee was found.
             d.chiavefornitore.clear();
         },
         "Il nominativo inserito non è un fornitore o un agente", "Errore"},
    };
    // The client the "payee a client" case points to; without it that case would be told that the
    // account is gone.
    voce("70003", "Rossi Cliente", "c");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        // A fresh payment for each case, so that no change carries over to the next one.
        DatiRitenuta d = pagamento();
        c.cambia(d);
        const RisultatoRitenuta r = registraritenuta(d);
        EXPECT_EQ(r.esito, EsitoRitenuta::Rifiutata);
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        EXPECT_EQ(messaggiotest::mostrati()[0].titolo, QString::fromUtf8(c.titolo));
        messaggiotest::pulisci();
        EXPECT_TRUE(registro().empty());
        EXPECT_EQ(mra(), 0);
        nessunblocco();
    }
    // campo tells which field was refused. An empty payment fails several checks and must name the
    // date, the first of them.
    EXPECT_EQ(registraritenuta(DatiRitenuta{}).campo, CampoRitenuta::Data);
    DatiRitenuta senzalordo = pagamento();
    senzalordo.lordo = {};
    EXPECT_EQ(registraritenuta(senzalordo).campo, CampoRitenuta::Lordo);
    DatiRitenuta negativo = pagamento();
    negativo.imponibile = -negativo.lordo;
    EXPECT_EQ(registraritenuta(negativo).campo, CampoRitenuta::Imponibile);
}

// The limits of the same checks from the accepted side. The registrations pile up from case to
// case, so the keys run from 00000001 to 00000004.
TEST_F(Registrazione, WhatTheChecksLetThrough) {
    // No taxable amount needs no withholding; a code without other sums is kept; any date of
    // the working year.
    struct Caso {
        const char* caso;
        std::function<void(DatiRitenuta&)> cambia;
        double imponibile;
        const char* codice;
    };
    const Caso casi[] = {
        {"taxable 0",
         [](DatiRitenuta& d) {
             d.imponibile = {};
             d.ritenuta = {};
         },
         0, "2"},
        {"code alone",
         [](DatiRitenuta& d) {
             // The taxable amount stays 500 although the other sums are gone: it is stored as
             // given and not worked out again from the gross.
             d.altresomme = {};
             d.codicealtre = "3";
         },
         500, "3"},
        {"first day", [](DatiRitenuta& d) { d.data = "01/01/2026"; }, 500, "2"},
        {"last day", [](DatiRitenuta& d) { d.data = "31/12/2026"; }, 500, "2"},
    };
    int numero = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        DatiRitenuta d = pagamento();
        c.cambia(d);
        const RisultatoRitenuta r = registraritenuta(d);
        EXPECT_EQ(r.esito, EsitoRitenuta::Registrata) << messaggi().join("|").toStdString();
        // numero goes up inside this check; the lines after it rely on the new value for the
        // number of rows.
        EXPECT_EQ(r.chiave, chiaveotto(++numero));
        const auto righe = registro();
        ASSERT_EQ(righe.size(), static_cast<size_t>(numero));
        EXPECT_EQ(righe.back().second.imponibile, c.imponibile);
        EXPECT_EQ(righe.back().second.codice_altre_somme, QString::fromLatin1(c.codice));
    }
    EXPECT_EQ(registro().back().second.data, "20261231");
    EXPECT_EQ(mra(), numero);
}

// Leaving Text804 puts 1000 in the taxable box. The 0 typed over it must last through the boxes
// left afterwards and the save, and with nothing taxable a withholding of 0 is accepted.
TEST_F(Registrazione, ATaxableAmountTypedOverTheComputedOneStands) {
    REGRAK f;
    attiva(f);
    f.text50->setFocus();
    Tastiera::casella("text50", bianchi);
    Tastiera::tasto(Qt::Key_Tab);
    Tastiera::casella("Text804", "1000");
    EXPECT_EQ(f.Text808->text(), "1.000,00");
    f.Text808->setFocus();
    Tastiera::casella("Text808", "0");
    Tastiera::casella("Text809", "0");
    const auto righe = registrata(f);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].second.importo_lordo, 1000);
    EXPECT_EQ(righe[0].second.imponibile, 0);
    EXPECT_EQ(righe[0].second.ritenuta, 0);
}

// The amounts show their thousands once left, the computed taxable amount too, and are saved
// as the amounts typed; the computed one, entered, is typed as any.
TEST_F(Registrazione, AmountsShowingTheirThousandsAreSavedAsTyped) {
    REGRAK f;
    attiva(f);
    f.text50->setFocus();
    Tastiera::casella("text50", bianchi);
    // Compares the text the box shows once left, with the thousands point added; the amount stored
    // is checked at the end.
    EXPECT_EQ(Tastiera::importo(f.Text804, "1234,56"), "1.234,56");
    EXPECT_EQ(f.Text808->text(), "1.234,56");
    EXPECT_EQ(Tastiera::importo(f.Text809, "246,91"), "246,91");
    // The focus events are sent straight to the box, so that entering and leaving it are seen
    // apart. An unchanged text must come out as it went in, not be read as a new amount.
    QFocusEvent entrata(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(f.Text808, &entrata);
    EXPECT_EQ(f.Text808->text(), "1.234,56");
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f.Text808, &uscita);
    EXPECT_EQ(f.Text808->text(), "1.234,56");
    const auto righe = registrata(f);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].second.importo_lordo, 1234.56);
    EXPECT_EQ(righe[0].second.imponibile, 1234.56);
    EXPECT_EQ(righe[0].second.ritenuta, 246.91);
}

// The counter is behind the register: it proposes 00000001, which is taken. The save must try the
// next number and leave the counter at 2, or the following payment would meet a taken key again.
TEST_F(Registrazione, ATakenKeyMovesOnToTheNextNumber) {
    scrivi("00000001", registrazione("20260101", codiceverdi, "Z", 1, 1));
    const RisultatoRitenuta r = registraritenuta(pagamento());
    EXPECT_EQ(r.esito, EsitoRitenuta::Registrata);
    EXPECT_EQ(r.chiave, "00000002");
    const auto righe = registro();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[1].first, "00000002");
    EXPECT_EQ(righe[1].second.fornitore, codicebianchi);
    EXPECT_EQ(righe[0].second.causale, "Z"); // the record found there is left alone
    EXPECT_EQ(mra(), 2);
}

TEST_F(Registrazione, AFailedInsertKeepsTheWindowAndTheCounter) {
    // The trigger makes every insert into the register fail while reads still work, so the save
    // gets as far as storing the record before it breaks off.
    sql("CREATE TRIGGER guasto BEFORE INSERT ON kra BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    REGRAK f;
    attiva(f);
    f.text1->setText("15/03/2026");
    f.text50->setFocus();
    Tastiera::casella("text50", bianchi);
    f.Text804->setText("1000");
    f.Text808->setText("1000");
    f.Text809->setText("200");
    f.command1->click();
    const QStringList testi = messaggi();
    // The archive error report, at the insert's position.
    ASSERT_FALSE(testi.isEmpty());
    EXPECT_TRUE(testi.last().contains("8852")) << testi.join("|").toStdString();
    EXPECT_TRUE(registro().empty());
    EXPECT_EQ(mra(), 0);
    nessunblocco();
    // The boxes keep what was typed so the user can try again. "1000" has no thousands point
    // because setText filled the box and it was never left.
    EXPECT_EQ(f.text50->text(), bianchi);
    EXPECT_EQ(f.Text804->text(), "1000");
    EXPECT_EQ(f.Text809->text(), "200");

    // Once the archive takes it again the same entry is saved under the first number.
    sql("DROP TRIGGER guasto");
    // The second attempt gets 00000001: the failed one used up no number.
    f.command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty()) << messaggi().join("|").toStdString();
    ASSERT_EQ(registro().size(), 1u);
    EXPECT_EQ(registro()[0].first, "00000001");
    EXPECT_EQ(f.text50->text(), "");
}

TEST_F(Registrazione, AGivenUpWaitForTheLockWritesNothing) {
    int32_t altro = 0;
    // A second handle on the archive holds the lock on "mra" and plays the other workstation.
    ASSERT_EQ(apriarchivio(nomeannoazienda(QStringLiteral("pr")), altro, passwordarchivio), 0);
    ASSERT_EQ(VmxLock(altro, "mra"), 0);
    // The wait is cut short so the question comes at once, and the answer No is queued beforehand
    // because registraritenuta asks it while it runs.
    impostaattesacontatore(1, 5);
    messaggiotest::accoda(RispostaNo);
    const RisultatoRitenuta r = registraritenuta(pagamento());
    // The usual wait is put back before the checks, so it is restored whatever they find.
    impostaattesacontatore(50, 10000);
    VmxClose(altro);
    EXPECT_EQ(r.esito, EsitoRitenuta::Fallita);
    EXPECT_EQ(messaggi(), QStringList{"Il contatore \"mra\" è in uso su un'altra postazione.\r"
                                      "Continuare ad attendere?"});
    EXPECT_TRUE(registro().empty());
    EXPECT_EQ(mra(), 0);
}

// Two processes save 50 payments each at the same moment. Without a lock around reading and
// raising the counter, two payments could take the same number.
TEST_F(Registrazione, TwoWorkstationsNumberTheirRegistrationsApart) {
    constexpr int ciascuna = 50;
    // A long wait, so that neither process gives up and asks the question while the other holds
    // the counter.
    impostaattesacontatore(1, 60000);
    chiudiaziendacorrente();
    // A forked child must not share an open database with its parent.
    while (apertearchivio("civa") > 0)
        chiudiciva(0);
    // Serves as the starting gate: each process opens its databases, then blocks until it can read
    // a byte.
    int via[2];
    ASSERT_EQ(pipe(via), 0);
    const auto registra = [&] {
        apriciva(0);
        apripr(0);
        apripc(0);
        char segnale;
        // Both start together: the parent writes one byte for each.
        if (read(via[0], &segnale, 1) != 1) return false;
        // In the loop the registration stands to the left of the &&, so all 50 are tried even
        // after one has failed.
        bool tutte = true;
        for (int i = 0; i < ciascuna; ++i)
            tutte = registraritenuta(pagamento()).esito == EsitoRitenuta::Registrata && tutte;
        chiudipc(0);
        chiudipr(0);
        chiudiciva(0);
        return tutte;
    };
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    // _exit ends the child at once, without running the rest of the test or the parent's cleanup a
    // second time. Its exit code is the only result it passes on.
    if (figlio == 0) _exit(registra() ? 0 : 4);
    const char partenza[2] = {1, 1};
    ASSERT_EQ(write(via[1], partenza, 2), 2);
    EXPECT_TRUE(registra());
    int stato = 0;
    waitpid(figlio, &stato, 0);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    close(via[0]);
    close(via[1]);
    impostaattesacontatore(50, 10000);

    // The parent closed its databases in registra(), so they are opened again for the reads below.
    apripr(0);
    apripc(0);
    aprict(0);
    // 100 rows numbered from 1 to 100 show both that no payment was lost and that no number was
    // skipped.
    const auto righe = registro();
    ASSERT_EQ(righe.size(), 2u * ciascuna);
    for (int i = 0; i < 2 * ciascuna; ++i)
        EXPECT_EQ(righe[static_cast<size_t>(i)].first, chiaveotto(i + 1));
    EXPECT_EQ(mra(), 2 * ciascuna);
}

// Two workstations registering at once, on a network share whose locks work and on one whose
// locks are each workstation's own (every lock granted at once, SQLite's and the program's, as on
// NFS "nolock" or SMB "nobrl"): every registration answered done is in the register once, under a
// number answered to nobody else, and every other is refused saying that the share's locks
// are not shared between workstations. With real locks all of them are registered.
TEST_F(Registrazione, TwoWorkstationsLoseNoRegistrationWhereverTheirLocksAre) {
    using sistemafile::Blocchi;
    constexpr int ciascuna = 150;
    const QString noncondivisi = "non sono condivisi tra le postazioni";
    impostaattesacontatore(1, 60000);
    struct Caso {
        const char* nome;
        Blocchi blocchi;
    };
    for (const Caso& c : {Caso{"real locks", Blocchi::Condivisi},
                          Caso{"each workstation's own", Blocchi::Locali}}) {
        SCOPED_TRACE(c.nome);
        chiudiaziendacorrente();
        while (apertearchivio("civa") > 0)
            chiudiciva(0);
        // via is the starting gate; esiti brings the keys answered done from both processes to the
        // parent.
        int via[2], esiti[2];
        ASSERT_EQ(pipe(via), 0);
        ASSERT_EQ(pipe(esiti), 0);
        // The keys answered done go to the pipe; a refusal must say why.
        const auto registra = [&] {
            // The share and its kind of locks are set before any database is opened, and put back
            // only after all are closed, so that no connection sees the rules change.
            sistemafile::suunacondivisione(true);
            sistemafile::blocchi(c.blocchi);
            sistemafile::blocchiprocesso(c.blocchi);
            apriciva(0);
            apripr(0);
            apripc(0);
            char segnale;
            if (read(via[0], &segnale, 1) != 1) return false;
            // Stays true as long as each refusal gives the expected reason; a refusal as such is
            // no failure here.
            bool detti = true;
            for (int i = 0; i < ciascuna; ++i) {
                const RisultatoRitenuta r = registraritenuta(pagamento());
                if (r.esito == EsitoRitenuta::Registrata) {
                    // Each key is exactly 8 bytes. Writes this small to a pipe are not split, so
                    // keys from the two processes cannot mix, and the reader can take them 8 at a
                    // time.
                    const QByteArray chiave = r.chiave.toLatin1();
                    if (chiave.size() != 8 || write(esiti[1], chiave.constData(), 8) != 8)
                        return false;
                } else {
                    detti = messaggi().join('|').contains(noncondivisi) && detti;
                }
                messaggiotest::pulisci();
            }
            chiudipc(0);
            chiudipr(0);
            chiudiciva(0);
            sistemafile::blocchi(Blocchi::Condivisi);
            sistemafile::blocchiprocesso(Blocchi::Condivisi);
            sistemafile::suunacondivisione(false);
            return detti;
        };
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            close(esiti[0]);
            _exit(registra() ? 0 : 4);
        }
        const char partenza[2] = {1, 1};
        ASSERT_EQ(write(via[1], partenza, 2), 2);
        EXPECT_TRUE(registra());
        // The parent's own writing end has to be closed, or the read loop below would never see
        // the end of the pipe and would wait forever.
        close(esiti[1]);
        int stato = 0;
        waitpid(figlio, &stato, 0);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        close(via[0]);
        close(via[1]);
        // A multiset keeps duplicates: a number answered twice must show up as a difference from
        // the register, which a set would hide.
        std::multiset<QString> risposte;
        char chiave[8];
        while (read(esiti[0], chiave, 8) == 8)
            risposte.insert(QString::fromLatin1(chiave, 8));
        close(esiti[0]);

        apripr(0);
        apripc(0);
        aprict(0);
        const auto righe = registro();
        std::multiset<QString> registrate;
        for (const auto& [k, r] : righe)
            registrate.insert(k);
        EXPECT_TRUE(registrate == risposte)
            << righe.size() << " in the register, " << risposte.size() << " answered done";
        // Equal sizes mean that no number was answered twice.
        EXPECT_EQ(std::set<QString>(risposte.begin(), risposte.end()).size(), risposte.size());
        for (size_t i = 0; i < righe.size(); ++i)
            EXPECT_EQ(righe[i].first, chiaveotto(static_cast<int>(i) + 1));
        EXPECT_EQ(mra(), static_cast<int32_t>(righe.size()));
        // With locks of their own, how many payments are refused depends on timing, so the total
        // is fixed only for real locks: 2 x 150 = 300.
        if (c.blocchi == Blocchi::Condivisi) {
            EXPECT_EQ(righe.size(), 2u * ciascuna);
        }
        // Register and counter are emptied together, so the next case starts again from 00000001.
        sql("DELETE FROM kra");
        impostamra(0);
    }
    impostaattesacontatore(50, 10000);
}

} // namespace

namespace {

// A save by its Alt key leaves no box: an amount still holding points that group no thousands
// is said and nothing is stored, rather than read as no amount.
TEST_F(Registrazione, AnAmountWhosePointsGroupNoThousandsIsNotSavedAsZero) {
    REGRAK f;
    attiva(f);
    f.text50->setFocus();
    Tastiera::casella("text50", bianchi);
    f.Text804->setText("1000");
    // Already the right figure for the corrected payment: 1000 - 1,50 = 998,50.
    f.Text808->setText("998,50");
    f.Text809->setText("200");
    // The focus is moved first and the text set afterwards, so the box is never left with "1.5" in
    // it and only the save can notice it.
    f.Text807->setFocus();
    f.Text807->setText("1.5");
    messaggiotest::pulisci();
    f.command1->click(); // as its Alt key presses it: the focus stays in the box
    const QStringList detti = messaggi();
    // Exactly one message: the badly written amount stops the save before any other complaint is
    // made.
    ASSERT_EQ(detti.size(), 1) << detti.join("|").toStdString();
    EXPECT_TRUE(detti[0].contains("il punto separa solo le migliaia")) << detti[0].toStdString();
    EXPECT_TRUE(registro().empty());
    EXPECT_EQ(f.Text807->text(), "1.5");
    EXPECT_EQ(Tastiera::nomefuoco(), "Text807");
    // Corrected, the same payment goes in with the amount as meant.
    f.Text807->setText("1,50");
    // The corrected amount is not zero, so a code for the other sums is now required.
    f.Combo806->setCurrentIndex(f.Combo806->findText("2"));
    const auto righe = registrata(f);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].second.altre_somme_non_soggette, 1.5);
}

} // namespace
