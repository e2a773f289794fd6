/*
 * Checks the listing of clients or suppliers with columns the user ticks, from the text of one
 * line up to the printed page. The first tests call the functions that build lines, headings and
 * frame; the others tick boxes in the window, press OK and read the pages back from the shared
 * preview surface. The printer is replaced by a callback that counts pages and keeps job names, so
 * nothing reaches a real one. Page settings are globals that SetUp fills and TearDown empties, and
 * some tests change them before printing.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "parties/sps.h"
#include "printing/ANTEP.h"
#include "printing/caratteri.h"
#include "printing/superficie.h"
#include "printing/uscita.h"
#include "support/azienda.h"
#include "support/modale.h"
#include "support/record.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// Must stay in the global namespace, where QString lives, for GoogleTest to find it and print
// readable text in failures.
inline void PrintTo(const QString& testo, std::ostream* os) {
    *os << '"' << testo.toStdString() << '"';
}

namespace {

// The character the horizontal rules are drawn with; a rule is this repeated over the width of the
// frame.
const QChar macron(0x00AF);

QString blanchi(int quanti) {
    return QString(quanti, QLatin1Char(' '));
}

ColonneSpuntate tutte() {
    ColonneSpuntate indici;
    for (const ColonnaStampa& c : colonnestampa)
        indici.insert(c.indice);
    return indici;
}

// Gives one string per text run, in page order; pages count from 1. The tests read a run as a
// line, which holds as long as no line is split into several.
QStringList testi(const Superficie& superficie, int pagina) {
    QStringList linee;
    for (const TestoPagina& t : superficie.testipagina(pagina))
        linee.append(t.testo);
    return linee;
}

class StampaParametricaTest : public testsupport::AziendaTest {
protected:
    // The company is opened by the base class first, and TearDown undoes things in the reverse
    // order. The small margins and the 8 point size are the starting point; tests on width set
    // their own.
    void SetUp() override {
        AziendaTest::SetUp();
        marginesinistro = QStringLiteral("10mm");
        marginealto = QStringLiteral("10mm");
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 8;
        righepagina = 65;
        // One made-up printer, so that printing does not depend on those installed on the machine.
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        // This callback holds the fixture's own address, so TearDown has to put the services back
        // before the fixture is destroyed.
        uscita::servizi().invia = [this](QPrinter& stampante, const Documento& d) {
            stampate.push_back(static_cast<int>(d.pagine.size()));
            nomi << stampante.docName();
            return uscita::Invio::Accettato;
        };
    }
    void TearDown() override {
        uscita::ripristina();
        marginesinistro.clear();
        marginealto.clear();
        caratterestampa.clear();
        dimensionecarattere = 0;
        righepagina = 0;
        AziendaTest::TearDown();
    }

    static void conto(const QString& codice, const QString& nome, const QString& tipo,
                      const QString& citta = {}) {
        // Type "f" goes under the suppliers' group 00002, and whatever else is passed goes under
        // 00001, agents included.
        RecPc r = testsupport::vocepiano(codice, nome, tipo,
                                         tipo == QLatin1String("f") ? QStringLiteral("00002")
                                                                    : QStringLiteral("00001"));
        r.citta = citta;
        ASSERT_EQ(scrivirecord(hpc, codice, r, vmx::PutInsert), 0);
    }
    // Codes start at 80001. Listings are ordered by name, and "Cliente 10" would sort before
    // "Cliente 2", so the order by number expected by the tests holds up to nine clients.
    static void clienti(int quanti) {
        for (int i = 1; i <= quanti; ++i)
            conto(QStringLiteral("%1").arg(80000 + i), QStringLiteral("Cliente %1").arg(i), "c",
                  QStringLiteral("Citta %1").arg(i));
    }
    // A click toggles the box, so ticking a column a second time clears it; the window test uses
    // that to untick.
    static void spunta(StampaParametrica& finestra, const ColonneSpuntate& indici) {
        for (int i : indici)
            finestra.Check2[i]->click();
    }
    static QStringList messaggi() { return messaggiotest::prendi(); }
    // A reference to the one surface the program prints through, so it shows the latest listing
    // and changes with the next OK.
    static const Superficie& pagine() { return antep().superficie(); }

    std::vector<int> stampate; // pages of each document sent to the printer
    QStringList nomi;          // their names in the printer's queue
};

TEST_F(StampaParametricaTest, LinesAndHeadingsFollowTheColumnTable) {
    // Sum of the column widths: 31 + 31 + 31 + 6 + 26 + 3 + 12 + 17 + 25 + 25 + 41 + 31 = 279,
    // each with its separating blank. The second name and the province have no heading, just
    // blanks of their width, so that the headings after them stay above their columns.
    EXPECT_EQ(larghezzastampa(tutte()), 279);
    EXPECT_EQ(larghezzastampa({}), 0);
    EXPECT_EQ(lineaintestazioni(tutte()),
              QStringLiteral("Ragione sociale").leftJustified(31) + blanchi(31) +
                  QStringLiteral("Indirizzo").leftJustified(31) + QStringLiteral("CAP   ") +
                  QStringLiteral("Città").leftJustified(26) + blanchi(3) +
                  QStringLiteral("P. iva").leftJustified(12) +
                  QStringLiteral("Codice fiscale").leftJustified(17) +
                  QStringLiteral("Telefono").leftJustified(25) +
                  QStringLiteral("Fax").leftJustified(25) +
                  QStringLiteral("Email").leftJustified(41) +
                  QStringLiteral("Pagamento").leftJustified(31));

    RecPc r;
    r.descrizione = QString(30, QLatin1Char('N')); // the longest name the forms accept
    r.partita_iva = QStringLiteral("01234567890");
    r.email = QStringLiteral("e@x.it");
    r.pagamento = QStringLiteral("Rimessa diretta");
    // Email (13) stands before the payment term (10).
    EXPECT_EQ(lineaconto(r, {10, 13}), QStringLiteral("e@x.it").leftJustified(41) +
                                           QStringLiteral("Rimessa diretta").leftJustified(31));

    // Each case sets a single field through a pointer to member and leaves the rest empty. An
    // empty field still takes its full width: name and CAP give 31 + 6 = 37 characters though the
    // CAP is missing.
    const struct {
        ColonneSpuntate spuntate;
        QString RecPc::*campo;
        QString valore;
        QString attesa;
    } casi[] = {
        {{0, 3}, &RecPc::descrizione, QString(30, 'N'), QString(30, 'N') + " " + blanchi(6)},
        {{6}, &RecPc::partita_iva, "01234567890", "01234567890 "},
        // exactly the column's width: it fills it, the next column follows at once
        {{6, 7}, &RecPc::partita_iva, "IT0123456789", "IT0123456789" + blanchi(17)},
        // longer than its column: cut, so the next column keeps its place
        {{6, 7}, &RecPc::partita_iva, "IT01234567890123", "IT0123456789" + blanchi(17)},
        {{5}, &RecPc::provincia, "MI", "MI "},
        {{}, &RecPc::descrizione, "Rossi", ""},
    };
    for (const auto& caso : casi) {
        RecPc valore;
        valore.*caso.campo = caso.valore;
        EXPECT_EQ(lineaconto(valore, caso.spuntate), caso.attesa) << caso.valore.toStdString();
        // The rule the whole listing rests on: a line is as long as the width computed for its
        // columns, whatever the data. Alignment under the headings and the width shown in the
        // window both depend on it.
        EXPECT_EQ(lineaconto(valore, caso.spuntate).size(), larghezzastampa(caso.spuntate));
    }
}

// The CAP column alone is 6 wide, but the frame does not go below 70. The title line is made of 16
// characters of date, 20 blanks, the title, a gap of the width less 56, and 6 for the page number.
// That adds up to the width exactly for the 14 letters of "STAMPA CLIENTI"; "STAMPA FORNITORI" has
// two more, hence 72 over a rule of 70.
TEST_F(StampaParametricaTest, TheFrameIsAtLeastSeventyWide) {
    const struct {
        Parte parte;
        ColonneSpuntate spuntate;
        int riga;
        int intestazione;
        const char* titolo;
    } casi[] = {
        {Parte::Cliente, {3}, 70, 70, "STAMPA CLIENTI"},
        {Parte::Cliente, tutte(), 279, 279, "STAMPA CLIENTI"},
        {Parte::Fornitore, {3}, 70, 72, "STAMPA FORNITORI"},
    };
    for (const auto& caso : casi) {
        const SchemaRapporto schema = schemastampaparametrica(caso.parte, caso.spuntate);
        const QStringList blocco = intestazionerapporto(schema, 1);
        EXPECT_EQ(blocco[0], QString(caso.riga, macron));
        EXPECT_EQ(blocco[1], QStringLiteral("Data: 16/12/2026") + blanchi(20) +
                                 QString::fromLatin1(caso.titolo) + blanchi(caso.riga - 56) +
                                 QStringLiteral("Pag. 1"));
        EXPECT_EQ(blocco[1].size(), caso.intestazione);
        EXPECT_EQ(blocco[2], ragionesociale);
        EXPECT_EQ(blocco[4], lineaintestazioni(caso.spuntate));
        // The listing closes with a line of blanks as wide as the frame, which the page tests
        // count as a line of its own.
        EXPECT_EQ(schema.rigafinale, blanchi(caso.riga));
    }
}

TEST_F(StampaParametricaTest, AccountsOfTheOtherKindsAreSkipped) {
    conto("80001", "Bianchi", "c");
    conto("80002", "Aldo fornitore", "f");
    // The agent shares group 00001 with the clients, so it can be left out only by looking at its
    // type.
    conto("80003", "Agente", "ag");
    conto("80004", "Adriatica", "c");
    const ContiStampa clienti = contistampaparametrica(Parte::Cliente, {0});
    // Sorted by name, not by code: Adriatica is 80004 and comes before Bianchi, 80001.
    EXPECT_EQ(clienti.righe, QStringList({QStringLiteral("Adriatica").leftJustified(31),
                                          QStringLiteral("Bianchi").leftJustified(31)}));
    EXPECT_TRUE(letturacompleta(clienti.stato));
    EXPECT_EQ(contistampaparametrica(Parte::Fornitore, {0}).righe,
              QStringList({QStringLiteral("Aldo fornitore").leftJustified(31)}));
}

TEST_F(StampaParametricaTest, TheWindowKeepsTheLineWidth) {
    sps finestra;
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Stampa parametrica clienti");
    EXPECT_EQ(finestra.Label13->text(), "");
    // The width figure has its caption, for the eye and for screen readers.
    EXPECT_EQ(finestra.didascalialarghezza->text(), "Larghezza della stampa:");
    EXPECT_EQ(finestra.didascalialarghezza->buddy(), finestra.Label13);
    EXPECT_EQ(finestra.Label13->accessibleName(), "Larghezza della stampa:");
    EXPECT_EQ(finestra.Check1->text(), "Anteprima di stampa");
    EXPECT_EQ(finestra.command1->text(), "OK");
    EXPECT_EQ(finestra.Command2->text(), "&Annulla");
    for (const ColonnaStampa& c : colonnestampa) {
        auto* casella = finestra.findChild<QCheckBox*>(QStringLiteral("Check2(%1)").arg(c.indice));
        ASSERT_TRUE(casella) << c.indice;
        EXPECT_EQ(casella, finestra.Check2[c.indice]);
        EXPECT_EQ(casella->text(), QString::fromUtf8(c.didascalia));
        EXPECT_FALSE(casella->isChecked());
    }
    // The boxes are indexed by column number, and 11 and 12 belong to no column: those two
    // pointers are null, so code that walks Check2 directly has to test them.
    EXPECT_FALSE(finestra.Check2[11] || finestra.Check2[12]);

    // Nothing ticked yet: the message, nothing printed.
    finestra.command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              "Non è stato selezionato nessun dato da stampare");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Tarvo");
    messaggiotest::pulisci();

    spunta(finestra, tutte());
    EXPECT_EQ(finestra.Label13->text(), "279");
    // These clicks untick every column except 3, the CAP, which leaves its width of 6.
    spunta(finestra, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 13});
    EXPECT_EQ(finestra.Label13->text(), "6");
    spunta(finestra, {3});
    EXPECT_EQ(finestra.Label13->text(), "0");
    // Columns ticked and then cleared again must count as none: same message as for a fresh
    // window, and nothing sent to the printer.
    finestra.command1->click();
    EXPECT_EQ(messaggi(), QStringList({"Non è stato selezionato nessun dato da stampare"}));
    EXPECT_TRUE(stampate.empty());

    finestra.Command2->click();
    EXPECT_FALSE(finestra.isVisible());
}

TEST_F(StampaParametricaTest, PagesBreakPastTheLinesPerPage) {
    // Six accounts a page: the sixth passes the last line and keeps the closing rule under it.
    righepagina = 10;
    for (int quanti : {5, 6, 7}) {
        SCOPED_TRACE(quanti);
        clienti(quanti);
        sps finestra;
        finestra.show();
        spunta(finestra, {0, 4});
        finestra.command1->click();
        EXPECT_TRUE(messaggi().isEmpty());
        const int attese = quanti <= 6 ? 1 : 2;
        EXPECT_EQ(stampate, std::vector<int>{attese});
        EXPECT_EQ(nomi, QStringList{"Stampa parametrica clienti"});
        // The fixture gathers print jobs across the whole test, so they are cleared for the next
        // count to start from nothing.
        stampate.clear();
        nomi.clear();
        ASSERT_EQ(pagine().numeropagine(), attese);
        const SchemaRapporto schema = schemastampaparametrica(Parte::Cliente, {0, 4});
        const QString riga(70, macron);
        QStringList corpo;
        for (int p = 1; p <= attese; ++p) {
            const QStringList linee = testi(pagine(), p);
            ASSERT_GE(linee.size(), 6);
            EXPECT_EQ(linee.mid(0, 5),
                      QStringList({riga,
                                   QStringLiteral("Data: 16/12/2026") + blanchi(20) +
                                       QStringLiteral("STAMPA CLIENTI") + blanchi(14) +
                                       QStringLiteral("Pag. %1").arg(p),
                                   ragionesociale, riga, schema.colonne}));
            const bool ultima = p == attese;
            // Index of the closing rule: last on a page that continues, last but one on the final
            // page, where the line of blanks follows. With seven accounts page 1 has 5 + 6 + 1 =
            // 12 lines and its rule at 11; page 2 has 5 + 1 + 2 = 8 and its rule at 6.
            const int fine = linee.size() - (ultima ? 2 : 1);
            EXPECT_EQ(linee[fine], riga);
            if (ultima) {
                EXPECT_EQ(linee.back(), blanchi(70));
            }
            // Gathers the lines between heading and rule over the pages, so that the comparison
            // after the loop finds an account lost or repeated at the page break.
            corpo += linee.mid(5, fine - 5);
        }
        // Five accounts give 12 lines, six give 13, and seven give 12 on the first page, as the
        // line of blanks is then on the second.
        EXPECT_EQ(testi(pagine(), 1).size(), 5 + std::min(quanti, 6) + 1 + (attese == 1 ? 1 : 0));
        QStringList atteso;
        for (int i = 1; i <= quanti; ++i)
            atteso << QStringLiteral("Cliente %1").arg(i).leftJustified(31) +
                          QStringLiteral("Citta %1").arg(i).leftJustified(26);
        EXPECT_EQ(corpo, atteso);
        // The next round inserts the same codes from 80001 up, so they have to be gone by then.
        for (int i = 1; i <= quanti; ++i)
            ASSERT_EQ(cancellarecord(hpc, QStringLiteral("%1").arg(80000 + i)), 0);
    }
}

// With the default print settings no listing line wraps: the widest the user ticks takes a
// smaller size on the whole listing, the widest of all is cut at the margin at six points.
TEST_F(StampaParametricaTest, EveryListingLineStaysOneLineInsideTheMargin) {
    marginesinistro = QStringLiteral("15mm");
    marginealto = QStringLiteral("10mm");
    dimensionecarattere = 10;
    std::vector<RecPc> conti;
    for (int i = 1; i <= 3; ++i) {
        RecPc r;
        // Names made of B, C and D, so the order by name is the order of insertion and the first
        // listed line belongs to conti[0].
        r.descrizione = QString(30, QChar('A' + i));
        r.indirizzo = QStringLiteral("Via Garibaldi %1").arg(i).leftJustified(30, '.');
        r.cap = QStringLiteral("20100");
        r.citta = QString(25, 'C');
        r.provincia = QStringLiteral("MI");
        r.partita_iva = QStringLiteral("01234567890");
        r.codice_fiscale = QStringLiteral("RSSMRA80A01F205X");
        r.email = QString(40, 'e');
        r.tipo = QStringLiteral("c");
        r.mastro = QStringLiteral("00001");
        ASSERT_EQ(scrivirecord(hpc, QStringLiteral("8000%1").arg(i), r, vmx::PutInsert), 0);
        conti.push_back(r);
    }
    const struct {
        ColonneSpuntate colonne;
        // The first choice is 126 characters wide and must come out whole at a reduced size; the
        // second, 279, is cut and gives the width warning.
        bool intere; // every line fits whole at the size taken
    } casi[] = {{{0, 2, 3, 4, 5, 6, 7}, true}, {tutte(), false}};
    for (const auto& caso : casi) {
        const int larghezza = larghezzastampa(caso.colonne);
        SCOPED_TRACE(larghezza);
        sps finestra;
        finestra.show();
        spunta(finestra, caso.colonne);
        finestra.command1->click();
        EXPECT_EQ(messaggi(), caso.intere ? QStringList() : QStringList{avvisolarghezza()});
        ASSERT_EQ(pagine().numeropagine(), 1);
        const Documento& d = pagine().documento();
        const auto runs = pagine().testipagina(1);
        // Five heading lines, three clients, the rule and the closing line: one run each.
        ASSERT_EQ(runs.size(), 10u);
        const double margine = d.larghezzacarta;
        double riga = -1;
        for (size_t i = 0; i < runs.size(); ++i) {
            const MisureCarattere m(d.caratteri.at(runs[i].carattere));
            // The end of a run is its start plus its measured width in its own font, and it may
            // not go past the paper.
            EXPECT_LE(runs[i].x + m.larghezza(runs[i].testo), margine) << i;
            EXPECT_LT(d.caratteri.at(runs[i].carattere).dimensione, 10.0);
            if (i > 0) {
                // Lines follow each other at exactly one line height; a wrapped line would push
                // the next one further down.
                EXPECT_DOUBLE_EQ(runs[i].y - runs[i - 1].y, m.interlinea) << i;
            }
            riga = m.interlinea;
        }
        EXPECT_GT(riga, 0);
        const QString primo = testi(pagine(), 1).at(5);
        const QString intera = lineaconto(conti[0], caso.colonne);
        // When cut, the line loses characters at its right end only: what is printed is a shorter
        // beginning of the full line, and still holds at least the first column, 31 characters.
        if (caso.intere)
            EXPECT_EQ(primo, intera);
        else
            EXPECT_TRUE(intera.startsWith(primo) && primo.size() < intera.size());
        EXPECT_GE(primo.size(), 31);
    }
}

// A listing that cannot fit portrait even at the smallest size prints landscape; one too wide
// for landscape too is told before it prints, and then printed cut at the margin.
TEST_F(StampaParametricaTest, AListingTooWideForPortraitPrintsLandscape) {
    RecPc r = testsupport::vocepiano("80001", QString(30, 'R'), "c", "00001");
    r.descrizione2 = QString(30, 'S');
    r.indirizzo = QString(30, 'I');
    r.cap = "20100";
    r.citta = QString(25, 'C');
    r.provincia = "MI";
    r.partita_iva = "01234567890";
    r.codice_fiscale = "RSSMRA80A01F205X";
    r.telefono = r.fax = QString(24, '0');
    r.email = QString(40, 'e');
    r.pagamento = QString(30, 'P');
    ASSERT_EQ(scrivirecord(hpc, "80001", r, vmx::PutInsert), 0);
    size_t messaggiallastampa = 0;
    // Takes the place of the fixture's callback to note how many messages were already up when the
    // printer got the document; that is how the order, warning first and print second, is proved.
    uscita::servizi().invia = [&](QPrinter&, const Documento& d) {
        messaggiallastampa = messaggiotest::mostrati().size();
        stampate.push_back(static_cast<int>(d.pagine.size()));
        return uscita::Invio::Accettato;
    };
    // 10 mm of margin: 157 characters across portrait at 6 points, 225 landscape.
    const struct {
        ColonneSpuntate colonne;
        int16_t orientamento;
        bool avviso;
    } casi[] = {{{0, 2, 3, 4, 5, 6, 7}, 0, false},
                {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 1, false},
                {tutte(), 1, true}};
    // With the parameter at 0 the width of the listing decides the orientation; at 1 the page is
    // landscape even for a listing that would fit portrait. The warning depends on the columns
    // alone.
    for (int16_t parametri : {0, 1}) {
        letturaparam.pg_orientamento = parametri;
        for (const auto& caso : casi) {
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(larghezzastampa(caso.colonne))
                             .arg(parametri)
                             .toStdString());
            // Messages and jobs of the previous round would spoil the exact counts below.
            messaggiotest::pulisci();
            stampate.clear();
            sps finestra;
            finestra.show();
            spunta(finestra, caso.colonne);
            finestra.command1->click();
            ASSERT_EQ(stampate, std::vector<int>{1});
            const int16_t atteso = parametri == 1 ? 1 : caso.orientamento;
            EXPECT_EQ(pagine().documento().orientamento, atteso);
            if (caso.avviso) {
                ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
                EXPECT_EQ(messaggiotest::mostrati()[0].testo,
                          "La stampa supera la larghezza della pagina: alcune colonne non "
                          "saranno stampate");
                EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
                EXPECT_EQ(messaggiallastampa, 1u); // told before the printer had it
                // Index 5 is the first line after the five of the heading, here the only client;
                // it differs from the full line because it was cut.
                EXPECT_NE(testi(pagine(), 1).at(5), lineaconto(r, caso.colonne));
            } else {
                EXPECT_TRUE(messaggiotest::mostrati().empty());
                EXPECT_EQ(testi(pagine(), 1).at(5), lineaconto(r, caso.colonne));
            }
        }
    }
    // The parameters are global, so the orientation goes back to 0 for the tests that follow.
    letturaparam.pg_orientamento = 0;
}

// The supplier in the chart is no client, so the listing has no body: five heading lines, the rule
// and the blanks make 7. An empty listing is still printed, with no message.
TEST_F(StampaParametricaTest, ACompanyWithoutClientsPrintsItsPageTop) {
    conto("80001", "Fornitore", "f");
    sps finestra;
    finestra.show();
    spunta(finestra, {3});
    finestra.command1->click();
    EXPECT_TRUE(messaggi().isEmpty());
    ASSERT_EQ(pagine().numeropagine(), 1);
    const QStringList linee = testi(pagine(), 1);
    ASSERT_EQ(linee.size(), 7);
    EXPECT_EQ(linee.mid(0, 5),
              intestazionerapporto(schemastampaparametrica(Parte::Cliente, {3}), 1));
    // The headings keep the width of their columns, 6 here, and are not padded to the 70 of the
    // frame.
    EXPECT_EQ(linee[4], "CAP   ");
    EXPECT_EQ(linee[5], QString(70, macron));
    EXPECT_EQ(linee[6], blanchi(70));
}

TEST_F(StampaParametricaTest, SuppliersListOnlySuppliers) {
    conto("80001", "Rossi cliente", "c");
    conto("80002", "Verdi fornitore", "f");
    spsforn finestra;
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Stampa parametrica fornitori");
    spunta(finestra, {0});
    finestra.command1->click();
    const QStringList linee = testi(pagine(), 1);
    // Five heading lines, one supplier, the rule and the blanks; the client is left out.
    ASSERT_EQ(linee.size(), 8);
    EXPECT_TRUE(linee[1].contains("STAMPA FORNITORI"));
    EXPECT_EQ(linee[1].size(), linee[0].size() + 2);
    EXPECT_EQ(linee[5], QStringLiteral("Verdi fornitore").leftJustified(31));
}

TEST_F(StampaParametricaTest, ThePreviewIsShownInsteadOfPrinting) {
    clienti(2);
    sps finestra;
    finestra.show();
    spunta(finestra, {0});
    finestra.Check1->setChecked(true);
    QStringList mostrate;
    // The click on OK does not return while the preview is open, so the second function has to act
    // on it from inside: it copies the lines first and then presses the button that ends the
    // preview.
    testsupport::rispondimodale<ANTEP>([&] { finestra.command1->click(); },
                                       [&](ANTEP* anteprima) {
                                           mostrate = testi(anteprima->superficie(), 1);
                                           anteprima->command3->click();
                                       });
    EXPECT_TRUE(stampate.empty());
    // Five heading lines, two clients, the rule and the blanks; index 6 is the second client.
    ASSERT_EQ(mostrate.size(), 5 + 2 + 2);
    EXPECT_EQ(mostrate[6], QStringLiteral("Cliente 2").leftJustified(31));
    EXPECT_TRUE(finestra.isVisible());
}

TEST_F(StampaParametricaTest, AFailedReadIsToldAfterPrinting) {
    // Not finding a further record is how a read normally ends, so it counts as complete; the
    // other three states mean it stopped early.
    EXPECT_TRUE(letturacompleta(vmx::NotFound));
    for (int16_t stato : {vmx::BadHandle, vmx::IoError, vmx::Busy})
        EXPECT_FALSE(letturacompleta(stato)) << stato;

    // The chart closed under the window: the first read fails.
    clienti(1);
    sps finestra;
    finestra.show();
    spunta(finestra, {0});
    chiudipc(0);
    finestra.command1->click();
    // Opened again before the checks, because the second press of OK and the end of the test need
    // the chart.
    apripc(0);
    // The page goes out even though the read failed; the user learns from the warning that the
    // listing is incomplete.
    EXPECT_EQ(stampate, std::vector<int>{1});
    EXPECT_EQ(testi(pagine(), 1).size(), 7); // page top, closing rule, blanks
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, avvisoletturaincompleta());
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    messaggiotest::pulisci();

    finestra.command1->click(); // the chart open again: complete, no warning
    // One line more than before: the client that could not be read the first time.
    EXPECT_EQ(testi(pagine(), 1).size(), 8);
    EXPECT_TRUE(messaggi().isEmpty());
}

TEST_F(StampaParametricaTest, ThePdfHoldsEveryClientsLine) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    conto("80001", "Rossi & Figli", "c", "Milano");
    conto("80002", "Bianchi Srl", "c", "Torino");
    conto("80003", "Verdi spa", "c", "Napoli");
    sps finestra;
    finestra.show();
    spunta(finestra, {0, 4});
    // OK fills the shared surface, and the PDF below is saved from that.
    finestra.command1->click();
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString file = cartella.filePath(QStringLiteral("clienti.pdf"));
    ASSERT_TRUE(salvapdf(file, pagine()));
    QProcess processo;
    // The layout option keeps the text of one printed line on one line of output, and the dash
    // sends it to standard output, where it is read.
    processo.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(processo.waitForFinished(30000));
    ASSERT_EQ(processo.exitCode(), 0);
    const QString testo = QString::fromUtf8(processo.readAllStandardOutput());
    static const QRegularExpression spazi(QStringLiteral("\\s+"));
    QStringList righe;
    // Column padding comes out as runs of blanks, so they are squeezed to one: a name padded to 31
    // characters and its city become "Bianchi Srl Torino".
    for (QString r : testo.split(QLatin1Char('\n')))
        righe << r.replace(spazi, QStringLiteral(" ")).trimmed();
    for (const char* attesa : {"Bianchi Srl Torino", "Rossi & Figli Milano", "Verdi spa Napoli",
                               "Ragione sociale Città", "Azienda di prova"})
        EXPECT_TRUE(righe.contains(QString::fromUtf8(attesa))) << attesa << "\n"
                                                               << testo.toStdString();
    // Bianchi has the higher code, 80002 against 80001, and must still come first, as the order is
    // by name.
    EXPECT_LT(righe.indexOf("Bianchi Srl Torino"), righe.indexOf("Rossi & Figli Milano"));
}

TEST_F(StampaParametricaTest, F1OpensTheManualAtEachWindowsPage) {
    const QString manuale = cartelladati + "manualeTarvo9professionisti.pdf";
    // An empty file is enough: the manual has to exist, and nothing here reads it.
    QFile file(manuale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Any existing file stands for the reader; its name gives the page option.
    QFile lettore(cartelladati + "AcroRd32.exe");
    ASSERT_TRUE(lettore.open(QIODevice::WriteOnly));
    lettore.close();
    letturaparam.pg_percorso_acrobat = lettore.fileName();
    QStringList aperte;
    // Instead of starting a program, this keeps the third argument, the one with the page. Asking
    // a list for a value past its end gives an empty string, so a shorter argument list fails the
    // comparison instead of crashing.
    impostaavviatoreprogramma([&](const QString&, const QStringList& argomenti) {
        aperte.append(argomenti.value(2));
        return true;
    });
    sps clienti;
    clienti.show();
    // The key goes to a check box here and to a button below: the help must answer wherever the
    // focus is in the window.
    QTest::keyClick(clienti.Check2[0], Qt::Key_F1);
    spsforn fornitori;
    fornitori.show();
    QTest::keyClick(fornitori.command1, Qt::Key_F1);
    impostaavviatoreprogramma({});
    // The reader's path was set in the global parameters, so they are put back to their defaults
    // along with the launcher.
    letturaparam = RecParam{};
    EXPECT_EQ(aperte, QStringList({QStringLiteral("page=%1=openactions").arg(paginaguida("sps")),
                                   "page=39=openactions"}));
}

} // namespace
