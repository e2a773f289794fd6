#include "cartellascadenze.h"
#include "common/parametristampa.h"
#include "common/rec_param.h"
#include "company/installazione.h"
#include "duedates/SOLL.h"
#include "duedates/sollecito.h"
#include "printing/ANTEP.h"
#include "printing/rapporto.h"
#include "printing/uscita.h"
#include "support/fogli.h"
#include "support/modale.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace {

using testsupport::scadenzacliente;

QString b(int n) {
    return QString(n, ' ');
}

class Sollecito : public CartellaScadenze {
protected:
    void SetUp() override {
        CartellaScadenze::SetUp();
        impostastampa();
        RecPc rossi;
        ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, QStringLiteral("00101"), rossi), 0);
        rossi.descrizione2 = "di Mario Rossi";
        rossi.indirizzo = "Via Po 3";
        rossi.cap = "20100";
        rossi.citta = "Milano";
        rossi.provincia = "MI";
        ASSERT_EQ(scrivirecord(hpc, QStringLiteral("00101"), rossi, vmx::PutReplace), 0);
        conto("00103", "Azzurri snc", "c"); // no due dates
        sd("00000001", scadenzacliente("00012", "20260110", "00101", 1234.5, "20260315", "", "rd"));
        sd("00000002", scadenzacliente("7", "20260111", "00102", 100, "20260314", "", "rb"));
        sd("00000003", scadenzacliente("8", "20260112", "00101", 50, "20260310", "20260320", "rb"));
        sd("00000004", scadenzacliente("123456", "20260113", "00101", 200, "20260401", "", "rb"));
        sd("00000005", scadenzacliente("10", "20260114", "00101", 10, "20260402", "", "rd"));
    }
    void TearDown() override {
        uscita::ripristina();
        CartellaScadenze::TearDown();
    }
    static TestoSollecito testo() {
        TestoSollecito t;
        t.righe[0] = "Gentile cliente,";
        t.righe[1] = "risultano non pagate:";
        t.salto = 2;
        t.datalettera = "16/12/2026";
        return t;
    }
    static QStringList tabella(const QStringList& righe) {
        QStringList t{b(10) + b(3) + rigarapporto(50),
                      b(10) + "     N.Fatt.  Data            Importo   Scadenza"};
        for (const QString& r : righe)
            t.append(b(10) + r);
        t.append(b(10) + b(3) + rigarapporto(50));
        return t;
    }
};

TEST_F(Sollecito, TableLinesUpToTheLimit) {
    aprisd();
    const ScadenzeSollecito s = raccoglisollecito("00101", "20260401");
    chiudisd();
    EXPECT_EQ(s.conteggio, 2); // the paid one and the one after the limit are left out
    EXPECT_EQ(s.totale, Importo::dacentesimi(143450));
    const QString prima = rigasollecito("00012", "20260110", 1234.5, "20260315");
    EXPECT_EQ(prima, b(5) + "   12" + b(3) + "10/01/2026" +
                         QString(" 1.234,50").rightJustified(14) + b(3) + "15/03/2026");
    EXPECT_EQ(prima.size(), 50);
    EXPECT_EQ(s.righe, (QStringList{prima, rigasollecito("123456", "20260113", 200, "20260401")}));
    EXPECT_EQ(s.righe[1].mid(5, 5), "23456"); // the last five characters
    EXPECT_EQ(rigasollecito("0", "20260101", 100000000, "20260101").mid(23, 14), " 100.000.000,0");
}

TEST_F(Sollecito, LetterLayout) {
    RecPc rossi;
    ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, QStringLiteral("00101"), rossi), 0);
    ScadenzeSollecito s;
    s.righe = {"uno", "due"};
    s.conteggio = 2;
    s.totale = Importo::dacentesimi(123456);
    QStringList attese{"",
                       "",
                       b(10) + "16/12/2026",
                       b(50) + "Spett.",
                       b(50) + "Rossi & Figli",
                       b(50) + "di Mario Rossi",
                       b(50) + "Via Po 3",
                       b(50) + "20100 Milano  MI",
                       "",
                       "",
                       "",
                       ""};
    attese.append(b(10) + "Gentile cliente,");
    attese.append(b(10) + "risultano non pagate:");
    for (int i = 2; i < 12; ++i)
        attese.append(b(10));
    attese += QStringList{"", "", ""};
    attese += tabella({"uno", "due"});
    attese.append(b(10) + "   Totale: 1.234,56");
    EXPECT_EQ(letterasollecito(rossi, s, testo()), attese);

    // One due date: no total; no letter date, no second name line, no skipped lines.
    TestoSollecito t = testo();
    t.datalettera = "__/__/____";
    t.salto = 0;
    rossi.descrizione2.clear();
    s.righe = {"uno"};
    const QStringList una = letterasollecito(rossi, s, t);
    EXPECT_EQ(una.mid(0, 5), (QStringList{b(50) + "Spett.", b(50) + "Rossi & Figli",
                                          b(50) + "Via Po 3", b(50) + "20100 Milano  MI", ""}));
    EXPECT_EQ(una.last(), b(10) + b(3) + rigarapporto(50));
}

TEST_F(Sollecito, EveryClientWithOpenDueDatesGetsALetterInNameOrder) {
    const Solleciti s = componisolleciti(true, QString(), "20261231", testo());
    ASSERT_EQ(s.lettere.size(), 2u); // "Azzurri snc" has none
    EXPECT_EQ(s.lettere[0][4], b(50) + "Bianchi srl");
    EXPECT_EQ(s.lettere[1][4], b(50) + "Rossi & Figli");
    EXPECT_EQ(s.lettere[1].last(), b(10) + "   Totale: 1.444,50");
    EXPECT_EQ(s.lettere[0].last(), b(10) + b(3) + rigarapporto(50)); // one due date, no total
    // A single client gets a letter even with nothing due.
    const Solleciti uno = componisolleciti(false, "Azzurri snc", "20261231", testo());
    ASSERT_EQ(uno.lettere.size(), 1u);
    EXPECT_EQ(uno.lettere[0].mid(uno.lettere[0].size() - 3), tabella({}));
}

// Straight to a printer that does not take the first letter: told once, the others not sent.
TEST_F(Sollecito, LettersStopAtTheFirstThatWentNowhere) {
    for (const uscita::Invio invio : {uscita::Invio::Accettato, uscita::Invio::Rifiutato}) {
        SCOPED_TRACE(static_cast<int>(invio));
        int inviate = 0;
        uscita::servizi().stampanti = [] { return QStringList{"Ufficio"}; };
        uscita::servizi().invia = [&](QPrinter&, const Documento&) {
            ++inviate;
            return invio;
        };
        stampasolleciti(QStringLiteral("Sollecito"), true, QString(), "20261231", testo(), false);
        const bool presa = invio == uscita::Invio::Accettato;
        EXPECT_EQ(inviate, presa ? 2 : 1);
        EXPECT_EQ(messaggiotest::prendi().size(), presa ? 0 : 1);
    }
}

TEST_F(Sollecito, EveryOpenDueDateIsListedUnderTheTotal) {
    // Amounts of their own, so that a row left out or counted twice changes the sum.
    moltesd(335, [](int i) {
        return scadenzacliente(std::to_string(i + 1).c_str(), "20260101", "00103", 1 + i * 0.37,
                               "20260601", "", i % 2 ? "rd" : "rb");
    });
    const Solleciti s = componisolleciti(false, "Azzurri snc", "20261231", testo());
    ASSERT_EQ(s.lettere.size(), 1u);
    const QStringList& lettera = s.lettere[0];
    Importo elencato;
    int righe = 0;
    for (int i = 0; i < 335; ++i) {
        const double importo = Importo::dadouble(1 + i * 0.37).adouble();
        if (lettera.contains(
                b(10) + rigasollecito(QString::number(i + 1), "20260101", importo, "20260601"))) {
            elencato += Importo::dadouble(importo);
            ++righe;
        }
    }
    EXPECT_EQ(righe, 335);
    EXPECT_EQ(lettera.last(), b(10) + "   Totale: " + formattaimporto(elencato));
    EXPECT_EQ(elencato, Importo::dacentesimi(33500 + 37 * 334 * 335 / 2));
}

// A letter longer than a sheet runs on over the sheets, every row in its order, at the
// installation's settings none nearer than 5 mm to an edge; every sheet has its number at the
// same place at its foot, every one after the first names the addressee and repeats the column
// heading over the rows it goes on with.
TEST_F(Sollecito, ALongLetterRunsOnClearOfTheEdges) {
    impostaparametristampa(parametriinstallazione());
    moltesd(335, [](int i) {
        return scadenzacliente(std::to_string(i + 1).c_str(), "20260101", "00103", 1 + i,
                               "20260601", "", "rd");
    });
    const Solleciti s = componisolleciti(false, "Azzurri snc", "20261231", testo());
    ASSERT_EQ(s.lettere.size(), 1u);
    const Documento d = testsupport::documentoinanteprima(
        [&] { stampasolleciti(QString(), false, "Azzurri snc", "20261231", testo(), true); });
    const size_t fogli = d.pagine.size();
    ASSERT_GT(fogli, 4u);
    const std::vector<std::string> stampati = testsupport::testifogli(d);
    const QStringList colonne = tabella({}).mid(0, 2);
    const auto ultimo = [&](size_t f) {
        const TestoPagina* t = nullptr;
        for (const ElementoPagina& e : d.pagine[f].elementi)
            if (const auto* testo = std::get_if<TestoPagina>(&e)) t = testo;
        return t;
    };
    QStringList righe;
    for (size_t f = 0; f < fogli; ++f) {
        SCOPED_TRACE(f + 1);
        QStringList foglio = QString::fromStdString(stampati[f]).split(u'\n');
        const QString numero = QStringLiteral("pagina %1 di %2").arg(f + 1).arg(fogli);
        EXPECT_EQ(foglio.takeLast(), b(64) + numero.rightJustified(16));
        ASSERT_NE(ultimo(f), nullptr);
        EXPECT_EQ(ultimo(f)->y, ultimo(0)->y);
        if (f > 0) {
            EXPECT_EQ(foglio.takeFirst(), QStringLiteral("          Spett. Azzurri snc"));
            EXPECT_EQ(foglio.mid(0, 2), colonne);
            foglio = foglio.mid(2);
        }
        righe += foglio;
    }
    EXPECT_EQ(righe.join(u'\n').toStdString(), testsupport::righepiene({s.lettere[0]}).at(0));
    EXPECT_EQ(testsupport::testifuoribordo(d, bordofoglio), std::vector<std::string>());
    // A letter that fits its sheet is as it was, unnumbered.
    const Solleciti corto = componisolleciti(false, "Rossi & Figli", "20261231", testo());
    ASSERT_EQ(corto.lettere.size(), 1u);
    EXPECT_EQ(foglisollecito("Rossi & Figli", corto.lettere[0], 60),
              std::vector<QStringList>{corto.lettere[0]});
}

// Where a sheet would end on the table's heading, or the next begin with its closing rule or
// total, the break moves up: the heading goes over with the rule before it, the last row with
// the rule and the total. Every sheet has as many lines, its number last; every line of the
// letter stands once, in its order.
TEST_F(Sollecito, TheTableHeadingAndTotalNeverStandAloneOnASheet) {
    const QStringList tavola = tabella({}); // rule, heading, rule
    const auto senzavuote = [](QStringList linee) {
        linee.removeAll(QString());
        return linee;
    };
    // One more row moves the closing rule and the total by one line: sheet 2 would end just
    // before the rule with one count, before the total with the other.
    for (const int scadenze : {40, 41}) {
        RecPc cliente;
        cliente.descrizione = "Azzurri snc";
        ScadenzeSollecito s;
        for (int i = 1; i <= scadenze; ++i)
            s.righe << rigasollecito(QString::number(i), "20260101", i, "20260601");
        const QStringList lettera = letterasollecito(cliente, s, testo());
        const int testa = static_cast<int>(lettera.indexOf(tavola[1]));
        const int chiusura = static_cast<int>(lettera.lastIndexOf(tavola[0]));
        ASSERT_GT(testa, 0);
        ASSERT_EQ(chiusura, lettera.size() - 2); // the total after it
        // Sheet 1 holds righe - 2 lines of the letter, sheet 2 righe - 6 of its rows.
        const struct {
            const char* caso;
            int righe;
        } casi[] = {
            {"sheet 1 ending on the rule before the heading", testa + 2},
            {"sheet 1 ending on the heading", testa + 3},
            {"sheet 3 beginning with the closing rule or the total", (chiusura + 9) / 2},
        };
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(c.caso) + ", " + std::to_string(scadenze));
            const std::vector<QStringList> fogli = foglisollecito("Azzurri snc", lettera, c.righe);
            ASSERT_GT(fogli.size(), 1u);
            QStringList righe;
            for (size_t f = 0; f < fogli.size(); ++f) {
                QStringList foglio = fogli[f];
                ASSERT_EQ(foglio.size(), c.righe) << f;
                EXPECT_EQ(foglio.takeLast(), b(64) + QStringLiteral("pagina %1 di %2")
                                                         .arg(f + 1)
                                                         .arg(fogli.size())
                                                         .rightJustified(16))
                    << f;
                if (f > 0) {
                    EXPECT_EQ(foglio.mid(0, 2), (QStringList{b(10) + "Spett. Azzurri snc", ""}));
                    foglio = foglio.mid(2);
                }
                foglio = senzavuote(foglio);
                EXPECT_FALSE(foglio.isEmpty()) << f;
                if (foglio.isEmpty()) continue;
                // Inside the table: the heading again, then a row.
                if (righe.contains(tavola[1]) && righe.count(tavola[0]) == 1) {
                    EXPECT_EQ(foglio.mid(0, 2), tavola.mid(0, 2)) << f;
                    foglio = foglio.mid(2);
                    EXPECT_FALSE(foglio.isEmpty()) << f;
                    if (foglio.isEmpty()) continue;
                    EXPECT_NE(foglio[0], tavola[0]) << f;
                }
                EXPECT_NE(foglio.last(), tavola[1]) << f;
                if (f > 0) {
                    EXPECT_FALSE(foglio[0].contains("Totale:")) << f;
                }
                // Nor does a sheet end on the rule that opens the table.
                EXPECT_FALSE(foglio.last() == tavola[0] && !foglio.contains(tavola[1]) &&
                             !righe.contains(tavola[1]))
                    << f;
                righe += foglio;
            }
            EXPECT_EQ(righe, senzavuote(lettera));
        }
    }
}

TEST_F(Sollecito, WindowPrintsEachLetterAndKeepsTheText) {
    letturaparam.pg_testo_soll[1] = "Vecchio testo";
    letturaparam.pg_salto_righe_soll = 4;
    SOLL f;
    EXPECT_EQ(f.Testo[1]->text(), "Vecchio testo");
    EXPECT_EQ(f.text4->text(), "4");
    EXPECT_EQ(f.text2->text(), "16/12/2026");
    EXPECT_EQ(f.text3->text(), "16/12/2026");

    // Single client mode with an empty box: a beep, nothing saved.
    f.Testo[1]->setText("Nuovo testo");
    f.command1->click();
    apriparam();
    RecParam p;
    ASSERT_EQ(leggirecord(hparam, 0, vmx::ModeEqual, QStringLiteral("1"), p), 0);
    chiudiparam();
    EXPECT_NE(p.pg_testo_soll[1], "Nuovo testo");

    // Every client, previewed: one document each.
    f.Option2->click();
    EXPECT_FALSE(f.text1->isEnabled());
    f.Check1->setChecked(true);
    f.text4->setText("0");
    f.Testo[2]->setText("Seconda riga");
    const QString prima = p.pg_carattere_stampa;
    std::vector<QString> destinatari;
    std::unique_ptr<testsupport::AttesaModale> seconda;
    {
        auto prima = testsupport::quandomodale<ANTEP>([&](ANTEP* a) {
            destinatari.push_back(a->superficie().testipagina(1).at(2).testo.trimmed());
            seconda = testsupport::quandomodale<ANTEP>([&](ANTEP* s) {
                destinatari.push_back(s->superficie().testipagina(1).at(2).testo.trimmed());
                s->command3->click();
            });
            a->command3->click();
        });
        f.command1->click();
    }
    seconda.reset();
    EXPECT_EQ(destinatari, (std::vector<QString>{"Bianchi srl", "Rossi & Figli"}));
    EXPECT_EQ(letturaparam.pg_testo_soll[1], "Nuovo testo");
    EXPECT_EQ(letturaparam.pg_testo_soll[2], "Seconda riga");
    EXPECT_EQ(letturaparam.pg_salto_righe_soll, 0);
    EXPECT_EQ(letturaparam.pg_carattere_stampa, prima); // the rest as stored

    // Reopened, the window shows them.
    SOLL dopo;
    EXPECT_EQ(dopo.Testo[1]->text(), "Nuovo testo");
    EXPECT_EQ(dopo.Testo[2]->text(), "Seconda riga");

    // Nothing due up to the limit: the message, and the text still saved.
    dopo.Option2->click();
    dopo.text2->setText("01/01/2026");
    dopo.Testo[3]->setText("Terza");
    dopo.command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non ci sono scadenze."});
    EXPECT_EQ(letturaparam.pg_testo_soll[3], "Terza");
}

} // namespace
