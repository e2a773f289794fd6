/*
 * Tests the creation of a new company: choosing a slot in the register, creating its archives and
 * filling in their first records. The register holds 380 slots with two flags each, one for having
 * ever been used and one for being occupied now, and the tests set these flags to steer which slot
 * is chosen. The tables of archives and counters are checked on their own first, then through what
 * a creation leaves on disk. Refusals are tested by comparing the whole register before and after.
 * The last test runs with a company already open, whose globals and handles must survive the
 * creation.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/quadrore.h"
#include "common/rec_cassa.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "company/creazionearchivi.h"
#include "company/installazione.h"
#include "company/nuovaazienda.h"
#include "engine/descriptor.h"
#include "support/archivio.h"
#include "support/azienda.h"
#include "support/datafolder.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <map>

namespace {

// A fresh installation with no company chosen, the register open as at start-up.
class NuovaAzienda : public testsupport::DataFolderTest {
protected:
    // The order matters: the base class makes the folder, cartelladati points to it, and only then
    // is the installation prepared and its register opened. The globals are emptied because they
    // outlive a test. Archive names are appended straight to cartelladati, so the folder has to
    // end with a separator.
    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        codiceazienda.clear();
        annolavoro.clear();
        letturadataz = RecDataz{};
        preparainstallazione();
        apridataz(0);
        ASSERT_EQ(statoarchivio, 0);
    }
    void TearDown() override {
        // The register is closed before the base class tears the folder down.
        chiudidataz(0);
        DataFolderTest::TearDown();
    }

    // Reads the whole register into a map by slot code, so that two snapshots can be compared with
    // ==. It rewinds the shared handle and walks on until a read returns non-zero, which means
    // that an error ends the walk just as the end does.
    static std::map<QString, RecDataz> registro() {
        std::map<QString, RecDataz> r;
        RecDataz record;
        QString codice;
        VmxBOF(hdataz, 0);
        while (leggirecord(hdataz, 0, vmx::ModeNext, QString(), record, nullptr, &codice) == 0)
            r[codice] = record;
        return r;
    }

    // Overwrites one slot of the register. An empty name makes a freed slot, used once but no
    // longer occupied; a name makes an occupied one. The ASSERT leaves this helper alone and does
    // not stop the calling test.
    static void occupa(const QString& codice, const QString& nome, int16_t usato) {
        RecDataz r;
        r.ragione_sociale = nome;
        r.usato = usato;
        r.occupato = nome.isEmpty() ? 0 : 1;
        ASSERT_EQ(scrivirecord(hdataz, codice, r, vmx::PutReplace), 0);
    }

    // Valid data for a company; the tests vary the year or the name from here.
    static DatiNuovaAzienda rossi(const QString& anno = QStringLiteral("2026")) {
        return {QStringLiteral("Studio Rossi"), QStringLiteral("Via Verdi 3"),
                QStringLiteral("Torino"), QStringLiteral("12345678901"), anno};
    }

    // Tells whether the archive opens with the program's password, and closes it at once so that
    // no handle stays behind. Every error counts as false, not just a missing archive.
    static bool apre(const QString& nome) {
        int32_t handle = 0;
        if (apriarchivio(nome, handle, passwordarchivio) != 0) return false;
        VmxClose(handle);
        return true;
    }

    template <typename R> static std::vector<std::pair<QString, R>> tutti(const QString& nome) {
        return testsupport::recordinordine<R>(nome);
    }

    messaggiotest::Ambito hook;
};

TEST(ArchiviNuovaAzienda, EveryArchiveIsCreatedAsItsRecordTypeIsLaidOut) {
    struct Atteso {
        const char* codice;
        int campi;
    };
    // Creation order and field counts of a new company's archives.
    const Atteso attesi[] = {{"ct", 6},   {"pc", 41}, {"iv", 29}, {"ia", 24}, {"pp", 27},
                             {"ic", 14},  {"tt", 9},  {"xx", 74}, {"si", 13}, {"sd", 13},
                             {"sf", 10},  {"cc", 17}, {"cx", 11}, {"ba", 33}, {"ra", 17},
                             {"kra", 39}, {"pr", 2}};
    const auto tabella = archivinuovaazienda();
    ASSERT_EQ(tabella.size(), std::size(attesi));
    for (size_t i = 0; i < tabella.size(); ++i) {
        const ArchivioNuovo& a = tabella[i];
        SCOPED_TRACE(a.codice);
        EXPECT_STREQ(a.codice, attesi[i].codice);
        // The creation table repeats what the record type declares, so each entry is compared with
        // it: a change to one without the other would create archives that the program's records
        // do not fit.
        const DescrittoreArchivio* tipo = descrittorearchivio(QString::fromLatin1(a.codice));
        ASSERT_NE(tipo, nullptr);
        EXPECT_STREQ(a.descrittore, tipo->descrittore);
        EXPECT_EQ(a.lunghezzachiave, tipo->lunghezzachiave);
        EXPECT_EQ(a.opzioni, tipo->opzioni);
        // "xx" is the one archive with an option set, and "ba" the one that belongs to the company
        // and not to a year, hence the name ABba without a year further down.
        EXPECT_EQ(a.opzioni, QLatin1String(a.codice) == QLatin1String("xx") ? 32768 : 0);
        EXPECT_EQ(a.ambito, QLatin1String(a.codice) == QLatin1String("ba")
                                ? AmbitoArchivio::Azienda
                                : AmbitoArchivio::AnnoAzienda);
        // Counting the parsed fields guards against a descriptor changed in both places at once.
        const auto campi = vmx::parseDescriptor(a.descrittore);
        ASSERT_TRUE(campi.has_value());
        EXPECT_EQ(static_cast<int>(campi->size()), attesi[i].campi);
    }
}

TEST(ArchiviNuovaAzienda, TheCountersAre66WithTheirStartingValues) {
    const auto contatori = contatoriiniziali();
    ASSERT_EQ(contatori.size(), 66u);
    // The names become the keys of the "pr" records, so they must be distinct: a repeated one
    // would leave the set below 66.
    QSet<QString> nomi;
    for (const auto& c : contatori) {
        nomi.insert(QString::fromLatin1(c.nome));
        EXPECT_LE(qstrlen(c.nome), 10u) << c.nome; // the key length of "pr"
    }
    EXPECT_EQ(nomi.size(), 66);
    EXPECT_STREQ(contatori[0].nome, "rr");
    EXPECT_STREQ(contatori[7].nome, "conto");
    // Numbered counters run in step: from fv1 to fv9 both the index, 14 to 22, and the position,
    // 733 to 741, grow by 8. Checking the ends of a run catches an entry inserted or lost inside
    // it.
    EXPECT_STREQ(contatori[14].nome, "fv1");
    EXPECT_EQ(contatori[14].posizione, 733);
    EXPECT_STREQ(contatori[22].nome, "fv9");
    EXPECT_EQ(contatori[22].posizione, 741);
    EXPECT_STREQ(contatori[23].nome, "fp");
    EXPECT_STREQ(contatori[31].nome, "prot8");
    EXPECT_EQ(contatori[31].posizione, 750);
    EXPECT_STREQ(contatori[44].nome, "regiv3");
    EXPECT_EQ(contatori[44].posizione, 753);
    EXPECT_STREQ(contatori[59].nome, "regia9");
    EXPECT_EQ(contatori[59].posizione, 768);
    EXPECT_STREQ(contatori[65].nome, "versione");
    EXPECT_EQ(contatori[65].posizione, 0);
}

TEST_F(NuovaAzienda, StudioRossiTakesTheFirstSlotWithEveryArchiveOfItsYear) {
    QString codice;
    ASSERT_EQ(creanuovaazienda(rossi(), &codice), EsitoNuovaAzienda::Creata);
    // AB is the first code of a register in which no slot has been used.
    EXPECT_EQ(codice, "AB");
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    RecDataz ab;
    ASSERT_EQ(leggirecord(hdataz, 0, vmx::ModeEqual, QStringLiteral("AB"), ab), 0);
    EXPECT_EQ(ab.ragione_sociale, "Studio Rossi");
    EXPECT_EQ(ab.indirizzo, "Via Verdi 3");
    EXPECT_EQ(ab.citta, "Torino");
    EXPECT_EQ(ab.partita_iva, "12345678901");
    EXPECT_EQ(ab.usato, 1);
    EXPECT_EQ(ab.occupato, 1);
    EXPECT_EQ(ab.password, "");
    // With no company chosen, the register's buffer holds no company.
    EXPECT_EQ(letturadataz, RecDataz{});

    for (const auto& a : archivinuovaazienda())
        EXPECT_TRUE(apre(nomearchivionuovo(a, QStringLiteral("2026"), QStringLiteral("AB"))))
            << a.codice;
    // The names are also spelled out by hand, so that a mistake in nomearchivionuovo cannot hide
    // itself. The last code is written Kra here, with a capital, although the table has "kra".
    EXPECT_TRUE(apre(cartelladati + "ABba"));
    EXPECT_TRUE(apre(cartelladati + "2026ABKra"));

    // "ct" and "si" start with one blank record under the key "1", "cc" with the cash entry under
    // 99999, in which just the description is filled.
    const auto ct = tutti<RecCt>(cartelladati + "2026ABct");
    ASSERT_EQ(ct.size(), 1u);
    EXPECT_EQ(ct[0].first, "1");
    EXPECT_EQ(ct[0].second, RecCt{});
    const auto si = tutti<RecSi>(cartelladati + "2026ABsi");
    ASSERT_EQ(si.size(), 1u);
    EXPECT_EQ(si[0].first, "1");
    EXPECT_EQ(si[0].second, RecSi{});
    const auto cc = tutti<RecCc>(cartelladati + "2026ABcc");
    ASSERT_EQ(cc.size(), 1u);
    EXPECT_EQ(cc[0].first, "99999");
    RecCc cassa;
    cassa.descrizione = QStringLiteral("Cassa contante");
    EXPECT_EQ(cc[0].second, cassa);

    const auto pr = tutti<RecPr>(cartelladati + "2026ABpr");
    ASSERT_EQ(pr.size(), 66u);
    for (const auto& [nome, contatore] : pr) {
        SCOPED_TRACE(nome.toStdString());
        // Two counters differ from the blank record: "conto" starts at 50, above the codes of the
        // predefined mastri, and "versione" keeps its value as text.
        if (nome == "conto") {
            EXPECT_EQ(contatore.valore, 50);
            EXPECT_EQ(contatore.testo, "");
        } else if (nome == "versione") {
            EXPECT_EQ(contatore.valore, 0);
            EXPECT_EQ(contatore.testo, "9.0.0");
        } else {
            EXPECT_EQ(contatore, RecPr{});
        }
    }
    // The remaining archives start empty. RecPr is just a type to read with, since no record is
    // expected.
    for (const auto& a : {"iv", "ia", "pp", "ic", "tt", "xx", "sd", "sf", "cx", "ra", "kra"})
        EXPECT_TRUE(tutti<RecPr>(cartelladati + "2026AB" + a).empty()) << a;
}

// The chart starts with the predefined mastri under the reserved codes: clients, suppliers,
// and one per line of section RE, revenues then costs, each tied to its line.
TEST_F(NuovaAzienda, TheChartStartsWithThePredefinedMastri) {
    ASSERT_EQ(creanuovaazienda(rossi()), EsitoNuovaAzienda::Creata);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    const auto pc = tutti<RecPc>(cartelladati + "2026ABpc");
    ASSERT_EQ(pc.size(), 19u);
    // A sample of the 19. Codes 1 and 2 go to clients and suppliers, so the revenues shown sit one
    // above their line, 00003 for RE2, while the costs shown have the number of their line, 00017
    // for RE17.
    const struct {
        const char* codice;
        const char* descrizione;
        const char* costiricavi;
        const char* quadro;
    } casi[] = {
        {"00001", "Clienti", "", ""},
        {"00002", "Fornitori", "", ""},
        {"00003", "Compensi professionali", "r", "RE2"},
        {"00004", "Altri proventi lordi", "r", "RE3"},
        {"00006", "Compensi non annotati", "r", "RE5"},
        {"00007", "Ammortamento beni <= 516,46", "c", "RE7"},
        {"00009", "Canoni di locazione e noleggio", "c", "RE9"},
        {"00017", "Spese per convegni e congressi", "c", "RE17"},
        {"00010", "Spese relative agli immobili", "c", "RE10"},
        {"00019", "Altre spese documentate", "c", "RE19"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        const auto trovata =
            std::find_if(pc.begin(), pc.end(), [&](const auto& v) { return v.first == c.codice; });
        ASSERT_NE(trovata, pc.end());
        EXPECT_EQ(trovata->second.descrizione, QString::fromUtf8(c.descrizione));
        EXPECT_EQ(trovata->second.costi_ricavi, c.costiricavi);
        EXPECT_EQ(trovata->second.quadro_re, c.quadro);
    }
    QSet<QString> descrizioni, quadri;
    int ricavi = 0, costi = 0;
    // Fixes the meaning of the index: codiciquadrore and descrizioniquadrore are read side by side
    // below, the position found in one being used in the other.
    ASSERT_EQ(codiciquadrore[2], "RE2");
    for (const auto& [codice, voce] : pc) {
        SCOPED_TRACE(codice.toStdString());
        EXPECT_LT(codice.toInt(), 50); // below the counter's start, never given by a window
        EXPECT_EQ(voce.tipo, "m");
        // A mastro is its own parent, and its full code ends in five zeros: 00003 becomes
        // 0000300000.
        EXPECT_EQ(voce.mastro, codice);
        EXPECT_EQ(voce.codice_completo, codice + "00000");
        EXPECT_LE(voce.descrizione.size(), 30);
        // A name reads whole: its line's full text, or words of it, never a word cut.
        const auto riga = std::find(codiciquadrore.begin(), codiciquadrore.end(), voce.quadro_re);
        if (!voce.quadro_re.isEmpty() && riga != codiciquadrore.end()) {
            const QString testo = descrizioniquadrore[riga - codiciquadrore.begin()];
            // True when the name is the beginning of a longer text and the next character is not a
            // blank. "Spese per conv" from "Spese per convegni" would be caught, "Spese per" would
            // pass. The size is compared before at() is called, which must not read past the end.
            const bool tagliata = testo.startsWith(voce.descrizione) &&
                                  testo.size() > voce.descrizione.size() &&
                                  testo.at(voce.descrizione.size()) != u' ';
            EXPECT_FALSE(tagliata) << voce.descrizione.toStdString();
        }
        // Lower case makes two names that differ just in their capitals count as one.
        descrizioni.insert(voce.descrizione.toLower());
        if (!voce.quadro_re.isEmpty()) quadri.insert(voce.quadro_re);
        ricavi += voce.costi_ricavi == "r";
        costi += voce.costi_ricavi == "c";
    }
    EXPECT_EQ(descrizioni.size(), 19);
    // 4 revenues and 13 costs make 17 lines, each used once; with clients and suppliers that gives
    // the 19 mastri.
    EXPECT_EQ(quadri.size(), 17);
    EXPECT_EQ(ricavi, 4);
    EXPECT_EQ(costi, 13);
}

TEST_F(NuovaAzienda, RefusalsWriteNothing) {
    // One registered company is needed for the duplicate case; it takes AB, so AC is the slot a
    // wrongly accepted request would get.
    ASSERT_EQ(creanuovaazienda(rossi()), EsitoNuovaAzienda::Creata);
    messaggiotest::pulisci();
    struct Caso {
        const char* nome;
        const char* anno;
        EsitoNuovaAzienda esito;
        const char* messaggio; // "" for none
    };
    // A registered name is refused even for another year, 2027. An empty year and "0" count as
    // missing, while 1989, 2051 and the non-numeric "20a6" are invalid. The year cases return a
    // result without showing a message, so telling the user is up to the caller.
    const Caso casi[] = {
        {"", "2026", EsitoNuovaAzienda::RagioneSocialeMancante,
         "La ragione sociale non è stata inserita"},
        {"Studio Rossi", "2027", EsitoNuovaAzienda::GiaRegistrata, "Archivi già creati"},
        {"Studio Bianchi", "1989", EsitoNuovaAzienda::AnnoNonValido, ""},
        {"Studio Bianchi", "2051", EsitoNuovaAzienda::AnnoNonValido, ""},
        {"Studio Bianchi", "", EsitoNuovaAzienda::AnnoMancante, ""},
        {"Studio Bianchi", "0", EsitoNuovaAzienda::AnnoMancante, ""},
        {"Studio Bianchi", "20a6", EsitoNuovaAzienda::AnnoNonValido, ""},
    };
    // Taken after the first creation and compared after each refusal, so a slot marked too early
    // would show up.
    const auto prima = registro();
    ASSERT_EQ(prima.size(), 380u);
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.nome) + " " + c.anno);
        messaggiotest::pulisci();
        DatiNuovaAzienda dati = rossi(QString::fromLatin1(c.anno));
        dati.ragionesociale = QString::fromUtf8(c.nome);
        EXPECT_EQ(creanuovaazienda(dati), c.esito);
        const auto& mostrati = messaggiotest::mostrati();
        if (*c.messaggio) {
            ASSERT_EQ(mostrati.size(), 1u);
            EXPECT_EQ(mostrati[0].testo, QString::fromUtf8(c.messaggio));
            EXPECT_EQ(mostrati[0].stile, 48);
        } else {
            EXPECT_TRUE(mostrati.empty());
        }
        EXPECT_EQ(registro(), prima);
        // No archive may be left behind, neither under the existing company's code nor under the
        // next slot's.
        EXPECT_FALSE(apre(cartelladati + "2027ABct"));
        EXPECT_FALSE(apre(cartelladati + QString::fromLatin1(c.anno) + "ACct"));
    }
}

TEST_F(NuovaAzienda, ANeverUsedSlotComesBeforeAFreedOne) {
    // AC is free again and comes earlier in the order, but AE has not been used before and wins.
    occupa(QStringLiteral("AB"), QStringLiteral("Prima"), 1);
    occupa(QStringLiteral("AC"), QString(), 1); // freed by a deletion
    occupa(QStringLiteral("AD"), QStringLiteral("Terza"), 1);
    QString codice;
    ASSERT_EQ(creanuovaazienda(rossi(), &codice), EsitoNuovaAzienda::Creata);
    EXPECT_EQ(codice, "AE");
}

TEST_F(NuovaAzienda, OnlyTheFirst99SlotsAreGivenByTheFirstPass) {
    const QStringList codici = codiciaziende();
    // The first 99 ever used, all of them freed but one: the 100th is never used.
    for (int i = 0; i < 99; ++i)
        occupa(codici[i], i == 0 ? QStringLiteral("Unica") : QString(), 1);
    const auto prima = registro();
    EXPECT_EQ(creanuovaazienda(rossi()), EsitoNuovaAzienda::AziendeEsaurite);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Non si possono aprire più aziende");
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Tarvo");
    EXPECT_EQ(registro(), prima);
}

TEST_F(NuovaAzienda, WhenEverySlotHasBeenUsedAFreedOneIsTaken) {
    int n = 0;
    // All slots are marked as used and BB alone is free. The running number gives the others
    // distinct names, none of them equal to the one being registered.
    for (const QString& c : codiciaziende())
        occupa(c, c == "BB" ? QString() : QStringLiteral("Azienda %1").arg(++n), 1);
    QString codice;
    ASSERT_EQ(creanuovaazienda(rossi(), &codice), EsitoNuovaAzienda::Creata);
    EXPECT_EQ(codice, "BB");
}

TEST_F(NuovaAzienda, AFullRegisterIsRefused) {
    int n = 0;
    // As above but without a freed slot, so neither a new nor a used one is left to give.
    for (const QString& c : codiciaziende())
        occupa(c, QStringLiteral("Azienda %1").arg(++n), 1);
    EXPECT_EQ(creanuovaazienda(rossi()), EsitoNuovaAzienda::AziendeEsaurite);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Non si possono aprire più aziende");
}

// With a company chosen, its archives are open again after the creation and the register's
// buffer holds it.
class NuovaAziendaConCorrente : public testsupport::AziendaTest {};

// Creating AC for 2025 must not move the program away from AB and 2026. The creation works on the
// same register and buffer as the current company, so both have to be put back before it returns.
TEST_F(NuovaAziendaConCorrente, TheCurrentCompanyStaysChosenAndOpen) {
    QString codice;
    // Address, town and tax number stay empty: the name and the year are enough.
    DatiNuovaAzienda dati{QStringLiteral("Studio Rossi"), {}, {}, {}, QStringLiteral("2025")};
    ASSERT_EQ(creanuovaazienda(dati, &codice), EsitoNuovaAzienda::Creata);
    EXPECT_EQ(codice, "AC");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(codiceazienda, "AB");
    EXPECT_EQ(annolavoro, "2026");
    EXPECT_EQ(letturadataz.ragione_sociale, ragionesociale);
    // A count of exactly 1 means that the archive was neither left closed nor opened a second
    // time.
    EXPECT_EQ(apertearchivio("pr"), 1);
    EXPECT_EQ(apertearchivio("pc"), 1);
    EXPECT_EQ(apertearchivio("ct"), 1);
    // Reading through the global handle shows that it is valid, not merely counted as open.
    EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("conto"), letturapr), 0);

    // A name already registered also leaves the current company in the buffer.
    dati.ragionesociale = ragionesociale;
    EXPECT_EQ(creanuovaazienda(dati), EsitoNuovaAzienda::GiaRegistrata);
    EXPECT_EQ(letturadataz.ragione_sociale, ragionesociale);
    // Studio Rossi is now in the register as AC, a company other than the current one; finding it
    // must not leave its record in the buffer.
    dati.ragionesociale = QStringLiteral("Studio Rossi");
    EXPECT_EQ(creanuovaazienda(dati), EsitoNuovaAzienda::GiaRegistrata);
    EXPECT_EQ(letturadataz.ragione_sociale, ragionesociale);
}

} // namespace
