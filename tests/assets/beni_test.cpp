/*
 * Checks the operations on depreciable assets directly on the archive, without windows:
 * registration, change, dismissal, posting of a year, deletion and the manual plan. The tests
 * store records with CartellaBeni's helpers, call one operation, then read the record back and
 * compare both what should have changed and what should not. Refusals are checked by their result
 * code together with the untouched record or counter. messaggi() takes the recorded messages away,
 * so a test that expects silence relies on nothing having been left from before.
 */
#include "assets/beni.h"
#include "cartellabeni.h"
#include "common/contatori.h"

#include <QFile>

namespace {

using Beni = CartellaBeni;

// The counter stands at 7, so the first key is 8 padded to five digits. The next number, 9, is
// taken, so 200 is added: the key becomes 00209 and the counter follows to 209, from which the
// numbering goes on.
TEST_F(Beni, RegistrationTakesTheNextNumberOr200OnWhenTaken) {
    contatore(7);
    QString chiave;
    EXPECT_EQ(registrabene(bene("Computer"), &chiave), EsitoBene::Fatto);
    EXPECT_EQ(chiave, "00008");
    EXPECT_EQ(contatore(), 8);
    ASSERT_TRUE(leggi("00008"));
    EXPECT_EQ(leggi("00008")->descrizione, "Computer");

    // Key 00009 already used (by another workstation's counter of another year).
    inserisci("00009", bene("Altro"));
    EXPECT_EQ(registrabene(bene("Stampante"), &chiave), EsitoBene::Fatto);
    EXPECT_EQ(chiave, "00209");
    EXPECT_EQ(contatore(), 209);
    EXPECT_EQ(leggi("00209")->descrizione, "Stampante");
    EXPECT_TRUE(messaggi().isEmpty());
}

// The description alone makes the duplicate, whatever the key. From counter 3 the new record would
// have been 00004, so that is the key that must stay absent.
TEST_F(Beni, RegistrationOfATakenDescriptionWritesNothing) {
    contatore(3);
    inserisci("00001", bene("Computer"));
    EXPECT_EQ(registrabene(bene("Computer")), EsitoBene::Presente);
    EXPECT_EQ(contatore(), 3); // the number was given back with the rollback
    EXPECT_FALSE(leggi("00004"));
}

// From counter 0 both candidates are occupied, 1 and 1 + 200 = 201. No third number is tried, and
// the counter must be back at 0.
TEST_F(Beni, RegistrationWithBothKeysTakenRollsBack) {
    contatore(0);
    inserisci("00001", bene("A"));
    inserisci("00201", bene("B"));
    EXPECT_EQ(registrabene(bene("C")), EsitoBene::NonFatto);
    EXPECT_EQ(contatore(), 0);
    EXPECT_FALSE(messaggi().isEmpty()); // the failed insert was reported
}

// A lone surrogate would be stored as "?": refused naming the field, by the registration and
// the change alike, nothing written.
TEST_F(Beni, TextsThatCannotBeKeptAreRefusedNamingTheField) {
    contatore(0);
    inserisci("00001", bene("Computer"));
    const QString surrogato = QString(QChar(0xD800));
    const struct {
        const char* campo;
        RecBa bene;
    } casi[] = {
        {"Descrizione", bene("Stampante" + surrogato)},
        {"Categoria", bene("Stampante", "Ufficio" + surrogato)},
        {"Classe", bene("Stampante", "Ufficio", surrogato)},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.campo);
        const QStringList atteso{QStringLiteral("Il campo \"") + caso.campo +
                                 "\" contiene un carattere non valido"};
        // The messages are cleared before each of the two calls, so comparing the whole list with
        // atteso shows that each call speaks exactly once.
        messaggiotest::pulisci();
        EXPECT_EQ(registrabene(caso.bene), EsitoBene::NonFatto);
        EXPECT_EQ(messaggi(), atteso);
        messaggiotest::pulisci();
        EXPECT_EQ(variabene("00001", caso.bene), EsitoBene::NonFatto);
        EXPECT_EQ(messaggi(), atteso);
        EXPECT_EQ(contatore(), 0);
        EXPECT_EQ(leggi("00001")->descrizione, "Computer");
        EXPECT_FALSE(leggi("00002"));
    }
}

TEST_F(Beni, ChangeKeepsPostedFlagsAndManualPlanAndRefusesADismissedAsset) {
    RecBa stored = bene("Computer");
    stored.piano_manuale = 1;
    stored.piano_contabilizzato[0] = 1;
    stored.nonusato28 = "tenuto";
    inserisci("00001", stored);

    // nuovo disagrees with the stored record on the posted flag, the manual flag and nonusato28,
    // so the checks below tell which side each value was taken from: these three from the archive,
    // the texts from nuovo.
    RecBa nuovo = bene("Computer portatile", "Ufficio");
    nuovo.piano_contabilizzato.fill(0);
    nuovo.piano_manuale = 0;
    EXPECT_EQ(variabene("00001", nuovo), EsitoBene::Fatto);
    const RecBa dopo = *leggi("00001");
    EXPECT_EQ(dopo.descrizione, "Computer portatile");
    EXPECT_EQ(dopo.categoria, "Ufficio");
    EXPECT_EQ(dopo.piano_manuale, 1);
    EXPECT_EQ(dopo.piano_contabilizzato[0], 1);
    EXPECT_EQ(dopo.nonusato28, "tenuto");

    // Dismissed at another workstation after the load: the change is refused.
    ASSERT_EQ(dismettibene("Computer portatile", "01/06/2026", "venduto"), EsitoBene::Fatto);
    // nuovo was built before the dismissal, so writing it would bring the asset back into use. The
    // category still being Ufficio shows that no part of it was written.
    nuovo.categoria = "Altro";
    EXPECT_EQ(variabene("00001", nuovo), EsitoBene::Dismesso);
    EXPECT_EQ(leggi("00001")->dismesso, 1);
    EXPECT_EQ(leggi("00001")->categoria, "Ufficio");
    // An unknown key is reported and does not create a record.
    EXPECT_EQ(variabene("00077", nuovo), EsitoBene::Mancante);
    EXPECT_FALSE(leggi("00077"));
}

// The asset was bought on 10/03/2025: the day before is refused, while the purchase day itself is
// the first one allowed. A second dismissal is refused and leaves the first date in place.
TEST_F(Beni, DismissalChecks) {
    inserisci("00001", bene("Computer"));
    EXPECT_EQ(controlladismissione("Nessuno", "01/01/2026"), ControlloDismissione::Mancante);
    EXPECT_EQ(controlladismissione("Computer", "09/03/2025"), ControlloDismissione::DataPrecedente);
    EXPECT_EQ(controlladismissione("Computer", "10/03/2025"), ControlloDismissione::Possibile);
    EXPECT_EQ(dismettibene("Computer", "10/03/2025", "rottamato"), EsitoBene::Fatto);
    const RecBa b = *leggi("00001");
    EXPECT_EQ(b.dismesso, 1);
    EXPECT_EQ(b.data_dismissione, "10/03/2025");
    EXPECT_EQ(b.note_dismissione, "rottamato");
    EXPECT_EQ(b.piano_totale, bene("Computer").piano_totale); // the plan untouched
    EXPECT_EQ(controlladismissione("Computer", "01/01/2026"), ControlloDismissione::GiaDismesso);
    EXPECT_EQ(dismettibene("Computer", "01/01/2026", ""), EsitoBene::Dismesso);
    EXPECT_EQ(leggi("00001")->data_dismissione, "10/03/2025");
}

// Row 1 of the first asset is moved from 2026 to 2025, so one asset has two rows in the same year;
// posting and cancelling must treat both.
TEST_F(Beni, PostingAndItsCancellation) {
    RecBa doppio = bene("Arredi", "MOBILI", "A");
    doppio.piano_anno[1] = 2025; // two rows of 2025
    inserisci("00001", doppio);
    inserisci("00002", bene("Computer", "Ufficio", "B"));
    RecBa dismesso = bene("Auto", "Mobili");
    dismesso.dismesso = 1;
    inserisci("00003", dismesso);

    // The filter takes the category in any case, not with a blank added.
    EXPECT_TRUE(righeanno(2025, "mobili ", "", 0).empty());
    const auto righe = righeanno(2025, "mobili", "", 0);
    // Both rows belong to Arredi. Auto has the same category but is dismissed, so it adds none.
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].descrizione, "Arredi");
    // The description is filled to 31 characters (6 + 25 blanks) and the amount is right aligned
    // in 14, which makes a line of 45.
    EXPECT_EQ(rigalistaammortamento(righe[0]), "Arredi" + QString(25, ' ') + "        200,00");

    // Empty filters take every category and class; the last argument is the flag to write, 1 to
    // post and 0 to cancel.
    ASSERT_TRUE(contabilizzaanno(2025, "", "", 1));
    const RecBa arredi = *leggi("00001");
    EXPECT_EQ(arredi.piano_contabilizzato[0], 1);
    EXPECT_EQ(arredi.piano_contabilizzato[1], 1);
    EXPECT_EQ(arredi.piano_contabilizzato[2], 0);
    EXPECT_EQ(leggi("00002")->piano_contabilizzato[0], 1);
    EXPECT_EQ(leggi("00003")->piano_contabilizzato[0], 0); // dismissed: skipped
    EXPECT_TRUE(righeanno(2025, "", "", 0).empty());
    // Three posted rows: two of Arredi and one of Computer.
    EXPECT_EQ(righeanno(2025, "", "", 1).size(), 3u);

    // Cancelling for one class clears that class only, both rows of the asset included.
    ASSERT_TRUE(contabilizzaanno(2025, "", "a", 0));
    EXPECT_EQ(leggi("00001")->piano_contabilizzato[0], 0);
    EXPECT_EQ(leggi("00001")->piano_contabilizzato[1], 0);
    EXPECT_EQ(leggi("00002")->piano_contabilizzato[0], 1);
    ASSERT_TRUE(contabilizzaanno(2025, "", "", 0));
    EXPECT_EQ(leggi("00002")->piano_contabilizzato[0], 0);
    EXPECT_TRUE(righeanno(2025, "", "", 1).empty());
    // Nothing else of the records changed.
    RecBa atteso = doppio;
    EXPECT_EQ(*leggi("00001"), atteso);
}

TEST_F(Beni, ListLineDoublesAmpersandsAndCutsTheAmount) {
    // The padding counts the description before its ampersand is doubled: R&D is 3 characters plus
    // 28 blanks, 31 in all, and the doubling then makes this line one character longer than the
    // others.
    EXPECT_EQ(rigalistaammortamento({"R&D", 1234567.5}),
              "R&&D" + QString(28, ' ') + "  1.234.567,50");
    const QString lunga = rigalistaammortamento({"X", 123456789012.0});
    EXPECT_EQ(lunga.size(), 45);
    EXPECT_EQ(lunga.mid(31), QString("123.456.789.01"));
}

TEST_F(Beni, DeletionLogsTheDescription) {
    inserisci("00001", bene("Computer"));
    EXPECT_EQ(eliminabene("Nessuno"), EsitoBene::Mancante);
    EXPECT_EQ(eliminabene("Computer"), EsitoBene::Fatto);
    EXPECT_FALSE(leggi("00001"));
    // The log is named after the data folder, the working year and the company, all taken from the
    // globals that the fixture has set.
    QFile log(cartelladati + annolavoro + codiceazienda + "--.isx");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // An entry ends with a line of 15 dashes, so the text of the latest one is the last line but
    // one.
    const QStringList righe = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(righe.size(), 4);
    EXPECT_EQ(righe[righe.size() - 2].trimmed(), "Cancellato dai beni ammortizzabili Computer");
    EXPECT_EQ(righe.last().trimmed(), QString(15, '-'));
}

TEST_F(Beni, ManualPlanKeepsEverythingElse) {
    RecBa stored = bene("Computer");
    stored.piano_contabilizzato[0] = 1;
    // Rows past ultima_riga are not part of the plan. The marks left in them show whether saving
    // touches anything beyond the rows it was given.
    stored.piano_totale[10] = 99; // outside the plan
    inserisci("00001", stored);
    TabellaPiano piano = pianodabene(stored);
    // Four rows remain, so ultima_riga, which counts from zero, becomes 3, while row 4 keeps its
    // stored 200.
    piano.pop_back();
    piano[3].costo = 500;
    // Assigning costo leaves the computed figures of the row as they were, so the row is worked
    // out again: 20 % of 500 is 100.
    ricalcolariga(piano[3]);
    EXPECT_EQ(registrapianomanuale("Computer", piano), EsitoBene::Fatto);
    const RecBa dopo = *leggi("00001");
    EXPECT_EQ(dopo.piano_manuale, 1);
    EXPECT_EQ(dopo.ultima_riga, 3);
    EXPECT_EQ(dopo.piano_totale[3], 100);
    EXPECT_EQ(dopo.piano_totale[4], 200); // outside the plan, as stored
    EXPECT_EQ(dopo.piano_totale[10], 99);
    EXPECT_EQ(dopo.piano_contabilizzato[0], 1);
    // The amount to depreciate stays 1000 although the manual rows now add up to 700: a manual
    // plan is not held to that sum.
    EXPECT_EQ(dopo.importo_da_ammortizzare, 1000);
    EXPECT_EQ(registrapianomanuale("Nessuno", piano), EsitoBene::Mancante);
}

} // namespace
