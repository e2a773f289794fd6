/*
 * Tests for the notes archive and the rules around it: page and card keys, which keys the two
 * panes show and store, caption colours, the merging of parameters, and reading and writing
 * through handles. The first tests call functions that need no archive. Those on NoteArchivio open
 * handles with aprinote(), pass them to registranota() and caricanota() and end with chiudinote().
 * Some also make the disk fail or delete the archive, then compare the returned status, the
 * messages shown and what the page still holds.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"
#include "engine/faultvfs.h"
#include "office/note.h"
#include "support/azienda.h"
#include "support/sistemafile.h"

#include <cerrno>
#include <sqlite3.h>

namespace {

using testsupport::AziendaTest;

// A book key is 1000 plus 100 for each section plus the page, so section 4, page 10 is 1410. A
// card key is 2000 plus 100 for each card, so card 7 is 2700.
TEST(Note, KeysOfPagesAndCards) {
    EXPECT_EQ(chiavelibro(0, 1), "1001");
    EXPECT_EQ(chiavelibro(4, 10), "1410");
    EXPECT_EQ(chiavelibro(3, 7), "1307");
    EXPECT_EQ(chiavescheda(0), "2000");
    EXPECT_EQ(chiavescheda(7), "2700");
}

// The page map as one table: what each pane shows and where its changes go ("" none).
TEST(Note, ThePageMapOfTheOpenBook) {
    // Even pages lie on the left and odd ones on the right: positions 2 and 3 of a section both
    // open pages 2 and 3. Page 1 has nothing on its left and page 10 nothing on its right.
    // Position 0 shows page 10 of the section before, as 1110 for section 2, with no key to store
    // under; section 0 has no section before it.
    const struct {
        int sezione, posizione;
        const char *mostrasx, *registrasx, *mostradx, *registradx;
    } casi[] = {
        {0, 0, "", "", "", ""},
        {2, 0, "1110", "", "", ""},
        {1, 0, "1010", "", "", ""},
        {4, 1, "", "", "1401", "1401"},
        {0, 2, "1002", "1002", "1003", "1003"},
        {3, 3, "1302", "1302", "1303", "1303"},
        {3, 8, "1308", "1308", "1309", "1309"},
        {3, 9, "1308", "1308", "1309", "1309"},
        {2, 10, "1210", "1210", "", ""},
    };
    // A missing key becomes an empty string, so one comparison covers both a key and its absence.
    const auto testo = [](const std::optional<QString>& c) { return c.value_or(QString()); };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.sezione) + "/" + std::to_string(c.posizione));
        const PosizioneLibro p = mappalibro(c.sezione, c.posizione);
        EXPECT_EQ(testo(p.sinistro.mostra), c.mostrasx);
        EXPECT_EQ(testo(p.sinistro.registra), c.registrasx);
        EXPECT_EQ(testo(p.destro.mostra), c.mostradx);
        EXPECT_EQ(testo(p.destro.registra), c.registradx);
    }
}

// The values 0 and 3 stand for no choice, which leaves the caption as designed.
TEST(Note, CaptionColoursWhiteBlackOrAsDesigned) {
    EXPECT_EQ(coloreetichetta(1), 0xFFFFFFu);
    EXPECT_EQ(coloreetichetta(2), 0u);
    EXPECT_FALSE(coloreetichetta(0));
    EXPECT_FALSE(coloreetichetta(3));
}

// Fills a record so that a value tells where it came from: with base 1000 and index 3 the notebook
// has colour 1003 and label L1003, the cards 1103 and S1003. Slots outside the used range and the
// unused fields are filled too, so that their clearing can be seen.
RecParnot diversi(int base) {
    RecParnot r;
    for (int i = 0; i <= 10; ++i) {
        r.pn_colore_notebook[i] = base + i;
        r.pn_etichetta_notebook[i] = QStringLiteral("L%1").arg(base + i);
        r.pn_coloreetichetta_notebook[i] = static_cast<int16_t>(1 + i % 2);
        r.pn_colore_notecards[i] = base + 100 + i;
        r.pn_etichetta_notecards[i] = QStringLiteral("S%1").arg(base + i);
        r.pn_coloreetichetta_notecards[i] = static_cast<int16_t>(2 - i % 2);
    }
    r.pn_colore_copertina = base + 50;
    r.pn_nonusato8 = {1, 2, 3};
    r.pn_nonusato9 = QStringLiteral("x");
    return r;
}

// The part named comes from the dialog and the other from the archive; the cover colour goes with
// the notebook.
TEST(Note, EachDialogWritesItsOwnFieldsAndKeepsTheOthers) {
    const RecParnot dialogo = diversi(1000), archivio = diversi(2000);
    for (PartiNote parte : {PartiNote::Notebook, PartiNote::Notecards}) {
        const bool libro = parte == PartiNote::Notebook;
        const RecParnot r = unisciparametrinote(parte, dialogo, archivio);
        const RecParnot& a = libro ? dialogo : archivio; // the notebook's source
        const RecParnot& b = libro ? archivio : dialogo; // the cards' source
        for (int i = 0; i <= 10; ++i) {
            SCOPED_TRACE(i);
            // Only slots 1 to 5 of the notebook and 1 to 8 of the cards survive the merge. For the
            // Notebook dialog, index 6 gives notebook colour 0 but card colour 2106, taken from
            // the archive.
            const bool tab = i >= 1 && i <= 5, carta = i >= 1 && i <= 8;
            EXPECT_EQ(r.pn_colore_notebook[i], tab ? a.pn_colore_notebook[i] : 0);
            EXPECT_EQ(r.pn_etichetta_notebook[i], tab ? a.pn_etichetta_notebook[i] : QString());
            EXPECT_EQ(r.pn_coloreetichetta_notebook[i], tab ? a.pn_coloreetichetta_notebook[i] : 0);
            EXPECT_EQ(r.pn_colore_notecards[i], carta ? b.pn_colore_notecards[i] : 0);
            EXPECT_EQ(r.pn_etichetta_notecards[i], carta ? b.pn_etichetta_notecards[i] : QString());
            EXPECT_EQ(r.pn_coloreetichetta_notecards[i],
                      carta ? b.pn_coloreetichetta_notecards[i] : 0);
        }
        EXPECT_EQ(r.pn_colore_copertina, a.pn_colore_copertina);
        EXPECT_EQ(r.pn_nonusato8, (std::array<int32_t, 3>{}));
        EXPECT_TRUE(r.pn_nonusato9.isEmpty());
    }
}

class NoteArchivio : public AziendaTest {};

TEST_F(NoteArchivio, PagesThroughTwoHandlesAndTheParametersSaved) {
    int32_t uno = aprinote(), due = aprinote();
    ASSERT_NE(uno, 0);
    ASSERT_NE(due, 0);
    EXPECT_EQ(registranota(uno, chiavelibro(1, 2), QStringLiteral("<p>pagina</p>")), 0);
    EXPECT_EQ(registranota(due, chiavescheda(5), QStringLiteral("<p>scheda</p>")), 0);
    // chiudinote() also sets the caller's variable to 0, so a closed handle cannot be used again
    // by mistake.
    chiudinote(due);
    EXPECT_EQ(due, 0);
    // The other window's handle still works after this one's close.
    EXPECT_EQ(caricanota(uno, chiavescheda(5)), "<p>scheda</p>");
    EXPECT_EQ(caricanota(uno, chiavelibro(1, 2)), "<p>pagina</p>");
    EXPECT_EQ(caricanota(uno, chiavelibro(1, 3)), "");
    // A page never stored reads as empty and leaves status 1, with no message. The status is
    // shared, so it is checked before another archive call can change it.
    EXPECT_EQ(statoarchivio, 1);
    chiudinote(uno);

    leggiparametrinote();
    // A copy taken before the save, since letturaparnot is overwritten by it; the expected merge
    // is computed from this copy.
    const RecParnot installato = letturaparnot;
    EXPECT_EQ(installato.pn_etichetta_notebook[1], "Appunti");
    registraparametrinote(PartiNote::Notecards, diversi(3000));
    EXPECT_EQ(letturaparnot, unisciparametrinote(PartiNote::Notecards, diversi(3000), installato));
    // Emptied so that the values checked next can only have come from the archive.
    letturaparnot = RecParnot{};
    leggiparametrinote();
    EXPECT_EQ(letturaparnot.pn_etichetta_notecards[8], "S3008");
    EXPECT_EQ(letturaparnot.pn_etichetta_notebook[1], "Appunti");
    EXPECT_EQ(apertearchivio("parnot"), 0);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// A page the disk would not take is told as the archive's error, and the page keeps what it
// had; one stored while the disk reported an error after is stored, with the disk's warning.
TEST_F(NoteArchivio, AFailedWriteIsReportedAndAWarningStoredIsStored) {
    int32_t h = aprinote();
    ASSERT_NE(h, 0);
    const QString pagina = chiavelibro(0, 1);
    ASSERT_EQ(registranota(h, pagina, QStringLiteral("<p>prima</p>")), 0);
    for (const int codice : faultvfs::failures(faultvfs::Call::Write)) {
        SCOPED_TRACE(codice);
        // prendi() hands over the messages and empties the list, so what is read after the write
        // belongs to this failure alone.
        messaggiotest::prendi();
        faultvfs::arm(faultvfs::Call::Write, 1, codice);
        const int16_t stato = registranota(h, pagina, QStringLiteral("<p>persa</p>"));
        // Disarmed before anything is checked, so that the reading below works on a sound disk;
        // fired() then proves that the fault was really met.
        faultvfs::disarm();
        ASSERT_TRUE(faultvfs::fired());
        const QStringList mostrati = messaggiotest::prendi();
        EXPECT_NE(stato, 0);
        EXPECT_TRUE(mostrati.join(u'|').contains(QStringLiteral("Errore: ")))
            << mostrati.join(u'|').toStdString();
        EXPECT_TRUE(mostrati.join(u'|').contains(QStringLiteral("Posizione:  1292")))
            << mostrati.join(u'|').toStdString();
        EXPECT_EQ(caricanota(h, pagina), "<p>prima</p>");
    }
    bool colpito = false;
    // Deleting the rollback journal is what commits a transaction in SQLite, so a sync error
    // coming after that finds the page already stored: status 0 and a warning.
    sistemafile::guastosincronizza(sistemafile::dopolarimozione(
        cartelladati.toStdString(), "installazione.db-journal", EIO, &colpito));
    const int16_t stato = registranota(h, pagina, QStringLiteral("<p>dopo</p>"));
    // Removed before the ASSERT lines, which can leave the test early while the hook still points
    // to the local colpito.
    sistemafile::guastosincronizza(nullptr);
    ASSERT_TRUE(colpito);
    EXPECT_EQ(stato, 0);
    const QStringList mostrati = messaggiotest::prendi();
    ASSERT_EQ(mostrati.size(), 1);
    EXPECT_TRUE(mostrati[0].startsWith(avvisoerroredisco())) << mostrati[0].toStdString();
    EXPECT_EQ(caricanota(h, pagina), "<p>dopo</p>");
    chiudinote(h);
}

TEST_F(NoteArchivio, AMissingArchiveIsReportedOnceAndLeavesNoHandle) {
    // A first opening shows that the archive is there, so the failure below is due to its
    // deletion.
    int32_t h = aprinote();
    ASSERT_NE(h, 0);
    chiudinote(h);
    ASSERT_EQ(VmxKill(nomeinstallazione(QStringLiteral("nn")).toStdString()), 0);
    EXPECT_EQ(aprinote(), 0);
    EXPECT_TRUE(messaggiotest::prendi().join(u'\n').contains(u"1291"));
    // With handle 0 reading gives an empty text and writing a status other than 0, both silently,
    // because the failed opening has already been reported.
    EXPECT_EQ(caricanota(0, chiavelibro(0, 1)), "");
    EXPECT_NE(registranota(0, chiavelibro(0, 1), QStringLiteral("x")), 0);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

} // namespace
