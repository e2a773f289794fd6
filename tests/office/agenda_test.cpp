/*
 * Checks the agenda's storage, search and printing without its window. Pages live in the "gg"
 * archive under a key made of the day's serial number and the user name, and are written, read and
 * searched through the shared handle hgg. The fixture therefore sets the user and opens the
 * archive before a test runs. Two derived fixtures add a small set of pages to search, and a print
 * service that collects the documents in place of a printer.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"
#include "office/agenda.h"
#include "printing/ANTEP.h"
#include "printing/uscita.h"
#include "support/azienda.h"
#include "support/stampa.h"

#include <QPrinter>

namespace {

class Agenda : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        // Day keys end with this name, so it must be set before a page is written or read.
        nomeutente = QStringLiteral("amministratore");
        ASSERT_EQ(apriarchivio(nomeinstallazione(QStringLiteral("gg")), hgg, passwordarchivio), 0);
    }
    void TearDown() override {
        // Some tests have already closed the handle to provoke an error; the result of this second
        // close is not looked at.
        VmxClose(hgg);
        AziendaTest::TearDown();
    }
    // Takes day, month, year, the reverse of QDate's order.
    static int32_t giorno(int g, int m, int a) { return serialegiorno(QDate(a, m, g)); }
    // Writes straight to the archive under whatever key it is given, which lets a test store pages
    // of another user or of no valid day.
    static void pagina(const QString& chiave, const QString& testo) {
        RecGg r;
        r.gg_testo = testo;
        r.gg_rtf = QStringLiteral("<p>") + testo + QStringLiteral("</p>");
        ASSERT_EQ(scrivirecord(hgg, chiave, r, vmx::PutInsertOrReplace), 0);
    }
    // Not a pure query: caricagiorno fills letturagg, so a call can replace the record a test was
    // about to check.
    static bool memorizzato(int32_t g) { return caricagiorno(g) == 0; }
};

TEST_F(Agenda, DayKeysAreTheEightDigitSerialAndTheUser) {
    // The serial is padded to eight digits so that keys sort by day: 5 March 2026 is 46086, stored
    // as "00046086" followed by the user.
    const struct {
        QDate data;
        const char* chiave;
    } casi[] = {
        {QDate(1995, 1, 1), "00034700amministratore"},
        {QDate(2050, 12, 31), "00055153amministratore"},
        {QDate(2026, 3, 5), "00046086amministratore"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(chiavegiorno(serialegiorno(c.data)), c.chiave);
        EXPECT_EQ(datagiorno(serialegiorno(c.data)), c.data);
    }
    EXPECT_EQ(serialegiorno(QDate(1995, 1, 1)), primogiornoagenda);
    EXPECT_EQ(serialegiorno(QDate(2050, 12, 31)), ultimogiornoagenda);
}

TEST_F(Agenda, APageIsStoredWithBothFieldsAndAnEmptiedPageIsRemoved) {
    const int32_t g = giorno(5, 3, 2026);
    registragg(g, QStringLiteral("Riunione"), QStringLiteral("<p>Riunione</p>"));
    ASSERT_EQ(caricagiorno(g), 0);
    EXPECT_EQ(letturagg.gg_testo, "Riunione");
    EXPECT_EQ(letturagg.gg_rtf, "<p>Riunione</p>");
    // The plain text decides. Markup left around no text does not keep the page alive.
    registragg(g, QString(), QStringLiteral("<p><b></b></p>"));
    EXPECT_FALSE(memorizzato(g));
    registragg(g, QString(), QStringLiteral("<p></p>")); // nothing to remove: no error
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_FALSE(memorizzato(g + 1));
}

TEST_F(Agenda, AFailedWriteIsReportedAsTheAgenda) {
    // Closing the handle first makes the write fail.
    VmxClose(hgg);
    registragg(giorno(5, 3, 2026), QStringLiteral("Riunione"), QStringLiteral("x"));
    ASSERT_FALSE(messaggiotest::mostrati().empty());
    EXPECT_TRUE(messaggiotest::mostrati().back().testo.contains(u"agenda"))
        << messaggiotest::mostrati().back().testo.toStdString();
}

class RicercaAgenda : public Agenda {
protected:
    void SetUp() override {
        Agenda::SetUp();
        pagina(chiavegiorno(giorno(2, 3, 2026)), QStringLiteral("Cena con Rossi"));
        pagina(chiavegiorno(giorno(4, 3, 2026)), QStringLiteral("rossi pagato"));
        pagina(chiavegiorno(giorno(10, 3, 2026)), QStringLiteral("Bianchi"));
        // The key is built by hand because chiavegiorno would add the current user. This page lies
        // on 3 March, between two matches, and must be skipped.
        pagina(QStringLiteral("%1").arg(giorno(3, 3, 2026), 8, 10, QLatin1Char('0')) +
                   QStringLiteral("altroutente"),
               QStringLiteral("Rossi"));
    }
};

TEST_F(RicercaAgenda, WalksDayByDayForThisUserIgnoringCase) {
    const struct {
        QDate da;
        const char* testo;
        bool avanti;
        QDate trovato; // invalid: nothing found
        int inizio;
    } casi[] = {
        {QDate(2026, 3, 1), "ROSSI", true, QDate(2026, 3, 2), 9},
        {QDate(2026, 3, 2), "ROSSI", true, QDate(2026, 3, 4), 0},
        {QDate(2026, 3, 4), "ROSSI", true, {}, 0},
        {QDate(2026, 3, 10), "rossi", false, QDate(2026, 3, 4), 0},
        {QDate(2026, 3, 4), "rossi", false, QDate(2026, 3, 2), 9},
        {QDate(2026, 3, 2), "rossi", false, {}, 0},
        // Found only on the day shown: neither way finds it.
        {QDate(2026, 3, 10), "bianchi", true, {}, 0},
        {QDate(2026, 3, 10), "bianchi", false, {}, 0},
        {QDate(2026, 3, 1), "", true, {}, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.da.toString().toStdString() + " " + c.testo);
        // The starting day itself is left out: from 2 March forwards the result is 4 March. inizio
        // is the offset of the match in the plain text, 9 for "Cena con Rossi".
        const auto t = cercapagina(serialegiorno(c.da), QString::fromUtf8(c.testo), c.avanti);
        ASSERT_EQ(t.has_value(), c.trovato.isValid());
        if (!t) continue;
        EXPECT_EQ(datagiorno(t->giorno), c.trovato);
        EXPECT_EQ(t->inizio, c.inizio);
        EXPECT_TRUE(t->html.contains(u"ossi"));
    }
}

TEST_F(RicercaAgenda, EndsOnAFailingArchiveAndPassesOverKeysWithoutADay) {
    // The text matches and the user is right, but serial 0 is outside the agenda's days, so the
    // backward search must end with nothing.
    pagina(QStringLiteral("00000000amministratore"), QStringLiteral("Rossi"));
    EXPECT_FALSE(cercapagina(giorno(2, 3, 2026), QStringLiteral("rossi"), false));
    VmxClose(hgg);
    // With the archive open this search would stop at 2 March. The caller tells a failure from a
    // plain "not found" by statoarchivio.
    EXPECT_FALSE(cercapagina(giorno(1, 3, 2026), QStringLiteral("rossi"), true));
    EXPECT_NE(statoarchivio, 0);
}

class StampaAgenda : public Agenda {
protected:
    void SetUp() override {
        Agenda::SetUp();
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Prova")}; };
        // Keeps a copy of each document and reports it as accepted, so nothing reaches a printer.
        uscita::servizi().invia = [this](QPrinter&, const Documento& d) {
            inviati.push_back(d);
            return uscita::Invio::Accettato;
        };
    }
    void TearDown() override {
        // The service holds a function that captures this fixture, so it is put back before the
        // fixture goes.
        uscita::ripristina();
        if (antepcaricato()) antep().scarica();
        Agenda::TearDown();
    }
    std::vector<Documento> inviati;
};

TEST_F(StampaAgenda, TheHeadingInBoldBetweenEmptyLinesThenThePage) {
    stampagiorno(QDate(2026, 3, 5), QStringLiteral("<p>Riunione con <i>Rossi</i></p>"));
    ASSERT_EQ(inviati.size(), 1u);
    const Documento& d = inviati[0];
    const QStringList righe = testsupport::testidocumento(d);
    ASSERT_GE(righe.size(), 2);
    EXPECT_EQ(righe[0], "Data: 05/03/2026");
    // The rest is joined before the search, so it does not matter into how many pieces the italic
    // word splits the page.
    EXPECT_TRUE(righe.mid(1).join(QString()).contains(u"Riunione con"));
    const auto& intestazione = std::get<TestoPagina>(d.pagine[0].elementi[0]);
    EXPECT_TRUE(d.caratteri[intestazione.carattere].grassetto);
    // The empty line above it.
    EXPECT_GT(intestazione.y, antep().superficie().margine(Margine::Alto) + 1.0);
    bool corpo = false;
    for (const ElementoPagina& e : d.pagine[0].elementi)
        if (const auto* t = std::get_if<TestoPagina>(&e); t && t->testo.contains(u"Riunione")) {
            EXPECT_FALSE(d.caratteri[t->carattere].grassetto);
            EXPECT_GT(t->y, intestazione.y);
            corpo = true;
        }
    // Without this flag the loop would also pass if it met no page text at all.
    EXPECT_TRUE(corpo);
    EXPECT_FALSE(antep().isVisible());
}

TEST_F(StampaAgenda, ADayWithoutAPagePrintsTheHeadingAlone) {
    stampagiorno(QDate(2026, 3, 6), QString());
    ASSERT_EQ(inviati.size(), 1u);
    EXPECT_EQ(testsupport::testidocumento(inviati[0]), QStringList{"Data: 06/03/2026"});
}

} // namespace
