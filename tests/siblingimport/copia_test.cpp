// The sibling copy: a folder made with the engine, copied into "AB" of the program folder.
#include "importarchivi/contatore.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"
#include "importarchivi/scelte.h"
#include "importazione/archivitest.h"
#include "siblingimport/Form1.h"
#include "siblingimport/SCANN2.h"
#include "support/accessibile.h"
#include "support/clic.h"
#include "support/datafolder.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

namespace {

using archivitest::conto;
using archivitest::piano;
using importa::messaggitest::testi;

// The target's year follows the clock because the window preselects the current year when the
// company has it.
const QString anno = QString::number(QDate::currentDate().year());
const QString terminata = QStringLiteral("Importazione terminata");

// Two folders are kept apart: origine holds the source company XY with year 2015, cartella holds
// the target company AB with the current year. The window under test reads from the first and
// writes to the second.
class CopiaSibling : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // This path already ends with a separator, since file names are appended to it directly;
        // origine does not, which is why o adds one.
        cartella = QString::fromStdString(folder());
        origine = cartella + QStringLiteral("semplificata");
        ASSERT_TRUE(QDir().mkpath(origine));
        const QString o = origine + QLatin1Char('/');
        archivitest::aggiungiazienda(o, QStringLiteral("XY"), QStringLiteral("Semplice XY"));
        // The last argument is the account counter the year starts with: 105 in the source, 150 in
        // the target. The tests look at the second to see whether an import has touched it.
        archivitest::aggiungianno(o, QStringLiteral("2015"), QStringLiteral("XY"), 105);
        RecPc cliente = archivitest::connome(QStringLiteral("Cliente uno"), QStringLiteral("c"));
        cliente.citta = QStringLiteral("Forlì");
        // The nonusato fields are filled so that a test can see them emptied by the copy, while
        // city, e-mail, quadro_re and persona_fisica must come through.
        cliente.nonusato20 = 1.5;
        cliente.nonusato25 = 7;
        cliente.quadro_re = QStringLiteral("RE2");
        cliente.nonusato33 = QStringLiteral("x");
        cliente.nonusato41 = QStringLiteral("y");
        cliente.persona_fisica = 1;
        cliente.email = QStringLiteral("uno@esempio.it");
        // One account for each kind that matters. Only "c" and "f" are to be copied: a capital
        // "C", "m" and "ag" must be passed over, so the comparison is exact and respects case.
        const std::pair<const char*, RecPc> voci[] = {
            {"00101", cliente},
            {"00102", archivitest::connome(QStringLiteral("Fornitore due"), QStringLiteral("f"))},
            {"00103", archivitest::connome(QStringLiteral("Maiuscolo"), QStringLiteral("C"))},
            {"00104", archivitest::connome(QStringLiteral("Mastro"), QStringLiteral("m"))},
            {"00105", archivitest::connome(QStringLiteral("Agente"), QStringLiteral("ag"))},
        };
        for (const auto& [chiave, voce] : voci)
            archivitest::aggiungiconto(o, QStringLiteral("2015"), QStringLiteral("XY"),
                                       QString::fromLatin1(chiave), voce);
        // The target already has key 00102 under another name, so the source's supplier of that
        // key collides with it and must not replace it.
        archivitest::aggiungiazienda(cartella, QStringLiteral("AB"), QStringLiteral("Studio AB"));
        archivitest::aggiungianno(cartella, anno, QStringLiteral("AB"), 150);
        archivitest::aggiungiconto(
            cartella, anno, QStringLiteral("AB"), QStringLiteral("00102"),
            archivitest::connome(QStringLiteral("Altro nome"), QStringLiteral("f")));
        // Shortens the wait for a counter held by another handle, so the test that holds it gets
        // its question quickly. TearDown sets the longer values again.
        importa::impostaattesaconto(1, 30);
        // The chosen folder is shared by all windows and outlives them, so a choice made in an
        // earlier test is wiped.
        importa::cartellascelta.clear();
    }
    // The hooks are static and would outlive the test. Some of them capture the test's own
    // variables by reference, so they are removed before another test can open a picker.
    void TearDown() override {
        FormSibling::primadiscegliere = nullptr;
        importa::chiedipassword = nullptr;
        importa::impostaattesaconto(100, 10000);
        DataFolderTest::TearDown();
    }

    // The picker answers "OK" on the folder given, or "&Annulla" for an empty one.
    void scegli(FormSibling& f, const QString& dove) {
        // The hook is called with the picker before it is answered. The click is put off with a
        // zero timer so that it happens once the picker is running its own event loop. The folder
        // is captured by value because the timer fires after the hook has returned.
        FormSibling::primadiscegliere = [dove](SCANN2* p) {
            QTimer::singleShot(0, p, [p, dove] {
                if (dove.isEmpty()) return p->Command2->click();
                EXPECT_TRUE(p->apricartella(dove));
                p->Command1->click();
            });
        };
        // Returns when the picker has been closed, so the callers can check the lists on the next
        // line.
        f.sfoglia();
    }

    // The window shown and active, the source folder typed but for its last letters.
    void mezzacartella(FormSibling& f) {
        // Focus changes are only delivered to an active window, and the tests using this depend on
        // the box losing focus. The assertion returns from this helper alone, so callers wrap it
        // in ASSERT_NO_FATAL_FAILURE.
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.text250->setFocus();
        // Three letters short, "semplificata" becomes "semplific", a folder that does not exist.
        // Reading it by mistake therefore could not fill the lists.
        QTest::keyClicks(f.text250, origine.left(origine.size() - 3));
    }
    // Brings the window to the point where an import can start: source chosen, target company
    // selected, its years listed.
    void prepara(FormSibling& f) {
        scegli(f, origine);
        f.Combo6->setCurrentIndex(f.Combo6->findText(QStringLiteral("Studio AB")));
        // Selecting the company from code does not fill the year list, so it is filled by an
        // explicit call. EmptyListsAreRefusedInOrder leaves this call out and is told that no year
        // is selected.
        f.annidestinazione();
        // The messages are emptied last, so a test sees only those of its own import.
        importa::messaggitest::pulisci();
    }

    QString cartella, origine;
};

TEST_F(CopiaSibling, OnlyNewClientsAndSuppliersUnderTheirOwnKeys) {
    const importa::messaggitest::Ambito ambito;
    FormSibling f(cartella);
    prepara(f);
    EXPECT_EQ(f.text250->text(), QDir::cleanPath(origine));
    EXPECT_EQ(f.Combo8->currentText(), QStringLiteral("Semplice XY"));
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("2015"));
    EXPECT_EQ(f.Combo7->currentText(), anno);
    f.importaanagrafiche();
    EXPECT_EQ(testi(), QStringList{terminata});
    const auto conti = piano(cartella, anno, QStringLiteral("AB"));
    // The two are the new client 00101 and the supplier 00102 that was there before; the accounts
    // of kind "C", "m" and "ag" have not come over.
    ASSERT_EQ(conti.size(), 2u);
    const RecPc& uno = conti.at(QStringLiteral("00101"));
    EXPECT_EQ(uno.descrizione, QStringLiteral("Cliente uno"));
    EXPECT_EQ(uno.citta, QStringLiteral("Forlì"));
    EXPECT_EQ(uno.email, QStringLiteral("uno@esempio.it"));
    EXPECT_EQ(uno.persona_fisica, 1);
    EXPECT_EQ(uno.quadro_re, QStringLiteral("RE2"));
    // Fields named nonusato had values in the source and are stored at their defaults, while
    // quadro_re just above is kept.
    EXPECT_EQ(uno.nonusato20, 0.0);
    EXPECT_EQ(uno.nonusato25, 0.0);
    EXPECT_TRUE(uno.nonusato33.isEmpty());
    EXPECT_TRUE(uno.nonusato41.isEmpty());
    // The name already in the target wins over "Fornitore due": an existing key is skipped, not
    // updated.
    EXPECT_EQ(conti.at(QStringLiteral("00102")).descrizione, QStringLiteral("Altro nome"));
    // The counter goes from 150 to 20000, though the keys copied are far lower. It is a minimum: a
    // counter already above it is left alone, as AHigherCounterStays shows.
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 20000);

    // A second import finds both keys present. It ends with the same message and adds nothing, so
    // repeating it does no harm to the target.
    importa::messaggitest::pulisci();
    f.importaanagrafiche();
    EXPECT_EQ(testi(), QStringList{terminata});
    EXPECT_EQ(piano(cartella, anno, QStringLiteral("AB")).size(), 2u);
}

// The copy stores what the record type makes of a source record: a text that starts with a
// byte-order mark loses it, key and kind included, and a chart of a shorter layout gets the
// fields it lacks empty.
TEST_F(CopiaSibling, WhatTheRecordTypeMakesOfTheSourceIsStored) {
    const importa::messaggitest::Ambito ambito;
    const QString o = origine + QLatin1Char('/');
    // The three bytes of the UTF-8 byte-order mark. They are put before the key, the name and the
    // kind: if they were not removed, the kind would not equal "c" and the account would be passed
    // over.
    const std::string marca = "\xEF\xBB\xBF";
    {
        // Written through the raw record interface, because the record type would not let the mark
        // through. The handle is closed at the end of the block, before the window opens the same
        // archive.
        const int32_t h = archivitest::apri(o + QStringLiteral("2015XYpc"));
        vmx::Record marcato = RecPc{}.toRecord();
        marcato[0] = marca + "Marcato";
        marcato[10] = marca + "c";
        // A number in a field that the copy does not carry over; the whole-record comparison at
        // the end would show it.
        marcato[19] = 2.5;
        EXPECT_EQ(VmxPut(h, marca + "0106", marcato, vmx::PutInsert), 0);
        VmxClose(h);
    }
    // The "ct" archive is what makes 2017 appear in the source's year list.
    archivitest::crea<RecCt>(o + QStringLiteral("2017XYct"));
    archivitest::crea<RecPr>(o + QStringLiteral("2017XYpr"));
    // A layout of eleven fields, in which the kind, at index 10, is the last. The later fields of
    // the account record do not exist in this archive.
    ASSERT_EQ(VmxCreate((o + QStringLiteral("2017XYpc")).toStdString(), 5, 0, 0, 0,
                        "x30$,$,$,$,$,$,x16$,$,$,$,x2$"),
              0);
    {
        const int32_t h = archivitest::apri(o + QStringLiteral("2017XYpc"));
        // Sized to the short layout. Only name, city and kind are filled, at the same positions as
        // in the full record.
        vmx::Record corto(11, std::string());
        corto[0] = std::string("Breve");
        corto[3] = std::string("Forlì");
        corto[10] = std::string("f");
        EXPECT_EQ(VmxPut(h, "00201", corto, vmx::PutInsert), 0);
        VmxClose(h);
    }
    FormSibling f(cartella);
    prepara(f);
    // Both years go into the same target one after the other, so each must give its own closing
    // message.
    for (const char* annoorigine : {"2015", "2017"}) {
        f.Combo2->setCurrentIndex(f.Combo2->findText(QString::fromLatin1(annoorigine)));
        f.importaanagrafiche();
    }
    EXPECT_EQ(testi(), (QStringList{terminata, terminata}));
    const auto conti = piano(cartella, anno, QStringLiteral("AB"));
    ASSERT_TRUE(conti.contains(QStringLiteral("0106")));
    // Compared as a whole record, so the mark must be gone from name and kind, and the 2.5 of
    // field 19 must not have been stored.
    RecPc marcato = archivitest::connome(QStringLiteral("Marcato"));
    EXPECT_EQ(conti.at(QStringLiteral("0106")), marcato);
    ASSERT_TRUE(conti.contains(QStringLiteral("00201")));
    // The expected record has just the three fields that were written, which leaves those absent
    // from the short layout at their defaults.
    RecPc breve = archivitest::connome(QStringLiteral("Breve"), QStringLiteral("f"));
    breve.citta = QStringLiteral("Forlì");
    EXPECT_EQ(conti.at(QStringLiteral("00201")), breve);
}

TEST_F(CopiaSibling, AHigherCounterStays) {
    const importa::messaggitest::Ambito ambito;
    // 25000 is above the 20000 an import raises the counter to, so it must still be there
    // afterwards.
    archivitest::aggiungianno(cartella, anno, QStringLiteral("AB"), 25000);
    FormSibling f(cartella);
    prepara(f);
    f.importaanagrafiche();
    EXPECT_EQ(testi(), QStringList{terminata});
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 25000);
}

TEST_F(CopiaSibling, ASourceYearWithoutChartStopsAndChangesNothing) {
    const importa::messaggitest::Ambito ambito;
    // Only the "ct" archive is made: that is enough for 2016 to be offered in the list, while the
    // chart of accounts the import needs is absent.
    archivitest::crea<RecCt>(origine + QStringLiteral("/2016XYct"));
    FormSibling f(cartella);
    prepara(f);
    f.Combo2->setCurrentIndex(f.Combo2->findText(QStringLiteral("2016")));
    f.importaanagrafiche();
    // The failed opening of the source chart gives two messages and no closing one, so the import
    // has stopped there.
    EXPECT_EQ(testi(), (QStringList{QStringLiteral("ERRORE DOS"),
                                    QStringLiteral("Errore:  13\nOperazione: apertura file\n"
                                                   "Archivio: piano conti\nPosizione:  23")}));
    // Still the one account and the counter at 150: the source is opened before the counter is
    // raised or an account is written.
    EXPECT_EQ(piano(cartella, anno, QStringLiteral("AB")).size(), 1u);
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 150);
}

TEST_F(CopiaSibling, TheCounterHeldElsewhereAndAWrongPasswordWriteNothing) {
    const importa::messaggitest::Ambito ambito;
    {
        const int32_t altro = archivitest::apri(cartella + anno + QStringLiteral("ABpr"));
        // The second handle plays the other workstation. It keeps the counter locked for the whole
        // import, so the wait runs out and the question comes up.
        ASSERT_EQ(VmxLock(altro, "conto"), 0);
        FormSibling f(cartella);
        prepara(f);
        // The answer is queued beforehand because the question is asked, and must be answered,
        // inside the import call.
        importa::messaggitest::accoda(importa::RispostaNo);
        f.importaanagrafiche();
        EXPECT_EQ(testi(), QStringList{QStringLiteral("Il contatore dei conti è in uso da "
                                                      "un'altra postazione. Attendere ancora?")});
        // Closing the handle frees the counter. Otherwise the second half could stop at the held
        // counter instead of at the password.
        VmxClose(altro);
    }
    // The company is registered again, now with a password, and a new window is opened after it to
    // read the changed register.
    archivitest::aggiungiazienda(cartella, QStringLiteral("AB"), QStringLiteral("Studio AB"),
                                 formapassword(QStringLiteral("segreta"), 1));
    FormSibling f(cartella);
    prepara(f);
    importa::chiedipassword = [] { return std::optional<QString>(QStringLiteral("errata")); };
    f.importaanagrafiche();
    EXPECT_EQ(testi(), QStringList{QStringLiteral("Password errata")});
    // Checked once for both halves: neither giving up the wait nor the wrong password has added an
    // account or moved the counter.
    EXPECT_EQ(piano(cartella, anno, QStringLiteral("AB")).size(), 1u);
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 150);
}

// The checks follow the order in which the boxes are filled: with the source chosen, first the
// target company is asked for, then its year.
TEST_F(CopiaSibling, EmptyListsAreRefusedInOrder) {
    const importa::messaggitest::Ambito ambito;
    FormSibling f(cartella);
    f.importaanagrafiche();
    scegli(f, origine);
    // Drops what the call on the empty window showed, so the texts compared below belong to the
    // two later calls, one refusal each.
    importa::messaggitest::pulisci();
    f.importaanagrafiche();
    f.Combo6->setCurrentIndex(f.Combo6->findText(QStringLiteral("Studio AB")));
    f.importaanagrafiche();
    EXPECT_EQ(testi(), (QStringList{QStringLiteral("Non è stata selezionata l'azienda"),
                                    QStringLiteral("Non è stato selezionato l'anno")}));
    EXPECT_EQ(importa::messaggitest::beep(), 2);
}

TEST_F(CopiaSibling, YearListsPreferTheCurrentYearElseTheLatest) {
    const importa::messaggitest::Ambito ambito;
    // A year is listed for its "ct" archive alone. With the current year made in SetUp, company AB
    // now has three.
    archivitest::crea<RecCt>(cartella + QStringLiteral("2014ABct"));
    archivitest::crea<RecCt>(cartella + QStringLiteral("2015ABct"));
    {
        FormSibling f(cartella);
        f.Combo6->setCurrentIndex(0);
        f.annidestinazione();
        EXPECT_EQ(f.Combo7->count(), 3);
        EXPECT_EQ(f.Combo7->currentText(), anno);
    }
    archivitest::crea<RecCt>(cartella + QStringLiteral("2014CDct"));
    archivitest::crea<RecCt>(cartella + QStringLiteral("2015CDct"));
    // Registered after the first window is gone; the second window is built later and so finds the
    // new company in its list.
    archivitest::aggiungiazienda(cartella, QStringLiteral("CD"), QStringLiteral("Altra CD"));
    FormSibling f(cartella);
    f.Combo6->setCurrentIndex(f.Combo6->findText(QStringLiteral("Altra CD")));
    f.annidestinazione();
    EXPECT_EQ(f.Combo7->count(), 2);
    // CD has only 2014 and 2015, so with no current year to prefer the latest is selected.
    EXPECT_EQ(f.Combo7->currentText(), QStringLiteral("2015"));
}

TEST_F(CopiaSibling, TheFolderPicker) {
    const importa::messaggitest::Ambito ambito;
    {
        SCANN2 p;
        EXPECT_EQ(p.cartellacorrente(), QDir::cleanPath(QDir::homePath()));
        EXPECT_TRUE(p.apricartella(cartella));
        // A folder that does not exist is refused and the picker stays where it was, as the next
        // check shows.
        EXPECT_FALSE(p.apricartella(cartella + QStringLiteral("manca")));
        EXPECT_EQ(p.cartellacorrente(), QDir::cleanPath(cartella));
        // The folder it hands over is shown, and chosen, under the folders above it.
        const QListWidgetItem* attuale = p.Dir1->currentItem();
        ASSERT_NE(attuale, nullptr);
        EXPECT_EQ(attuale->text(), QFileInfo(QDir::cleanPath(cartella)).fileName());
        const int riga = p.Dir1->row(attuale);
        // Must be above 0, because the row before it is read next as the parent folder.
        ASSERT_GT(riga, 0);
        // The list starts with the root and goes down through the parent folders to the current
        // one; the subfolders are found in the same list.
        EXPECT_EQ(p.Dir1->item(0)->text(), QDir::rootPath());
        EXPECT_EQ(p.Dir1->item(riga - 1)->text(),
                  QFileInfo(QFileInfo(QDir::cleanPath(cartella)).absolutePath()).fileName());
        // Activating a parent's row goes up to it, so the folder has to be opened again before its
        // subfolder is looked for.
        p.Dir1->itemActivated(p.Dir1->item(riga - 1));
        EXPECT_EQ(p.cartellacorrente(), QFileInfo(QDir::cleanPath(cartella)).absolutePath());
        EXPECT_TRUE(p.apricartella(cartella));
        // Each drive once, and only folders.
        QStringList unita;
        for (int i = 0; i < p.Drive1->count(); ++i) {
            unita << p.Drive1->itemText(i);
            EXPECT_TRUE(QFileInfo(unita.last()).isDir()) << unita.last().toStdString();
        }
        // removeDuplicates returns how many entries it took out, so 0 means that no drive was
        // listed twice.
        EXPECT_EQ(unita.removeDuplicates(), 0) << unita.join(u' ').toStdString();
        EXPECT_GE(p.Drive1->currentIndex(), 0);
        // The list of matches must not be empty before first() is called on it.
        ASSERT_FALSE(p.Dir1->findItems(QStringLiteral("semplificata"), Qt::MatchExactly).isEmpty());
        p.Dir1->itemActivated(
            p.Dir1->findItems(QStringLiteral("semplificata"), Qt::MatchExactly).first());
        EXPECT_EQ(p.cartellacorrente(), QDir::cleanPath(origine));
        p.Command1->click();
        // "OK" passes the folder on through this shared variable, which is how the window that
        // opened the picker can read it.
        EXPECT_EQ(importa::cartellascelta, QDir::cleanPath(origine));
    }
    {
        SCANN2 p;
        p.Command2->click();
        // The variable still held the folder of the block above, so finding it empty shows that
        // cancelling clears it.
        EXPECT_TRUE(importa::cartellascelta.isEmpty());
    }
    // A cancelled picker leaves the folder and both lists as they were.
    FormSibling f(cartella);
    // First a real choice, then a cancelled one: the lists have to be full for the cancellation to
    // prove that it leaves them alone.
    scegli(f, origine);
    scegli(f, QString());
    EXPECT_EQ(f.text250->text(), QDir::cleanPath(origine));
    EXPECT_EQ(f.Combo8->count(), 1);
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("2015"));
    EXPECT_TRUE(testi().isEmpty());
}

// Opened on a folder where the accounting program has made no company yet, the copy says so
// and what to do first, and leaves nothing to fill in but its way out.
TEST_F(CopiaSibling, WithNoCompanyToImportIntoItSaysSoAndOffersOnlyTheWayOut) {
    // Ends with a slash like the program folder the window normally receives, and the message
    // shows it in that form.
    const QString vuota = cartella + QStringLiteral("vuota/");
    ASSERT_TRUE(QDir().mkpath(vuota));
    const QString detto = QStringLiteral("Nella cartella ") + QDir::toNativeSeparators(vuota) +
                          QStringLiteral(" non c'è ancora nessuna azienda: crearla prima con "
                                         "Tarvo 9 Contabilità Professionisti, poi importare i dati "
                                         "in essa.");
    // The pass without a register must come first, since the register made in the second stays in
    // the folder.
    for (const bool registro : {false, true}) {
        SCOPED_TRACE(registro ? "empty register" : "no register");
        if (registro) archivitest::crea<RecDataz>(vuota + QStringLiteral("dataz"));
        // Opened before the window, because the message is shown while the window is being built.
        const importa::messaggitest::Ambito ambito;
        FormSibling f(vuota);
        ASSERT_EQ(importa::messaggitest::mostrati().size(), 1u) << testi().join(u'|').toStdString();
        EXPECT_EQ(importa::messaggitest::mostrati()[0].testo, detto);
        EXPECT_EQ(importa::messaggitest::mostrati()[0].stile, 48);
        for (QWidget* w : std::initializer_list<QWidget*>{f.text250, f.Command10, f.Combo8,
                                                          f.Combo2, f.Combo6, f.Combo7, f.Command1})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(f.Command2->isEnabled());
    }
    // With a company, everything is there to fill in.
    const importa::messaggitest::Ambito ambito;
    FormSibling f(cartella);
    EXPECT_TRUE(testi().isEmpty()) << testi().join(u'|').toStdString();
    EXPECT_EQ(f.Combo6->count(), 1);
    for (QWidget* w : std::initializer_list<QWidget*>{f.text250, f.Command10, f.Combo8, f.Combo2,
                                                      f.Combo6, f.Combo7, f.Command1, f.Command2})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// A source folder of no company, without a company register or with an empty one, says so in
// the words of the target's, lists nothing, and leaves the picker to choose another.
TEST_F(CopiaSibling, ASourceFolderOfNoCompanySaysSoAndAnotherCanBeChosen) {
    // No slash at the end here: the message expected below has one, so it is added whichever way
    // the folder was given.
    const QString vuota = cartella + QStringLiteral("vuota");
    ASSERT_TRUE(QDir().mkpath(vuota));
    const QString detto = QStringLiteral("Nella cartella ") +
                          QDir::toNativeSeparators(vuota + QLatin1Char('/')) +
                          QStringLiteral(" non c'è nessuna azienda di Tarvo Contabilità "
                                         "Semplificata da importare: scegliere la cartella "
                                         "d'installazione del programma.");
    const importa::messaggitest::Ambito ambito;
    // The same window serves both passes and the final choice, to show that a refused folder does
    // not prevent another from being read.
    FormSibling f(cartella);
    for (const bool registro : {false, true}) {
        SCOPED_TRACE(registro ? "empty register" : "no register");
        if (registro) archivitest::crea<RecDataz>(vuota + QStringLiteral("/dataz"));
        // A good folder is chosen first so that the lists are full; that they are empty after the
        // refusal then means something.
        scegli(f, origine);
        ASSERT_EQ(f.Combo8->count(), 1);
        importa::messaggitest::pulisci();
        scegli(f, vuota);
        ASSERT_EQ(importa::messaggitest::mostrati().size(), 1u) << testi().join(u'|').toStdString();
        EXPECT_EQ(importa::messaggitest::mostrati()[0].testo, detto);
        EXPECT_EQ(importa::messaggitest::mostrati()[0].stile, 48);
        EXPECT_EQ(f.Combo8->count(), 0);
        EXPECT_EQ(f.Combo2->count(), 0);
        EXPECT_TRUE(f.Command10->isEnabled());
    }
    // Back to the good folder: the message is not repeated and both lists are filled again.
    importa::messaggitest::pulisci();
    scegli(f, origine);
    EXPECT_TRUE(testi().isEmpty()) << testi().join(u'|').toStdString();
    EXPECT_EQ(f.Combo8->currentText(), QStringLiteral("Semplice XY"));
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("2015"));
}

// A folder typed or pasted into the box and confirmed is read as one the picker chose: its
// companies listed, and the import made from it; another confirmed after it takes its place.
TEST_F(CopiaSibling, AFolderTypedAndConfirmedIsReadAsOneChosen) {
    const importa::messaggitest::Ambito ambito;
    FormSibling f(cartella);
    QTest::keyClicks(f.text250, origine);
    // Return confirms the text. The companies and years must be listed by this alone, without the
    // picker.
    QTest::keyClick(f.text250, Qt::Key_Return);
    EXPECT_TRUE(testi().isEmpty()) << testi().join(u'|').toStdString();
    EXPECT_EQ(f.Combo8->currentText(), QStringLiteral("Semplice XY"));
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("2015"));
    f.Combo6->setCurrentIndex(f.Combo6->findText(QStringLiteral("Studio AB")));
    f.annidestinazione();
    f.importaanagrafiche();
    EXPECT_EQ(testi(), QStringList{terminata});
    // The new client has been added to the existing supplier, so the import really read the typed
    // folder.
    EXPECT_EQ(piano(cartella, anno, QStringLiteral("AB")).size(), 2u);

    const QString vuota = cartella + QStringLiteral("vuota");
    ASSERT_TRUE(QDir().mkpath(vuota));
    importa::messaggitest::pulisci();
    // insert replaces the selected text in one step, as a paste would, instead of key by key.
    f.text250->selectAll();
    f.text250->insert(vuota);
    QTest::keyClick(f.text250, Qt::Key_Return);
    ASSERT_EQ(testi().size(), 1) << testi().join(u'|').toStdString();
    EXPECT_TRUE(testi()[0].startsWith(QStringLiteral("Nella cartella ") +
                                      QDir::toNativeSeparators(vuota + QLatin1Char('/'))));
    // The companies of the folder confirmed before must go, or an import could still be started
    // from it.
    EXPECT_EQ(f.Combo8->count(), 0);
    EXPECT_EQ(f.Combo2->count(), 0);
}

// A folder half typed and left for "Sfoglia", by a click or by its key (the focus then goes to
// the picker), is not read: the picker opens with no message, and the folder it chooses is the
// one read.
TEST_F(CopiaSibling, AFolderHalfTypedAndLeftForSfogliaIsNotRead) {
    // A click and a shortcut key take the focus away in different ways, so both are tried, each on
    // a new window.
    for (const bool tasto : {false, true}) {
        SCOPED_TRACE(tasto ? "Alt+S" : "click");
        const importa::messaggitest::Ambito ambito;
        FormSibling f(cartella);
        ASSERT_NO_FATAL_FAILURE(mezzacartella(f));
        QString mostrato;
        // The messages are noted twice, when the picker is opened and again once its event loop
        // runs, so one that arrives late is caught too.
        FormSibling::primadiscegliere = [&](SCANN2* p) {
            mostrato = testi().join(u'|');
            QTimer::singleShot(0, p, [p, this, &mostrato] {
                mostrato += testi().join(u'|');
                EXPECT_TRUE(p->apricartella(origine));
                p->Command1->click();
            });
        };
        // The last argument chooses the click when true and the key with Alt when false.
        testsupport::premi(f.Command10, Qt::Key_S, !tasto);
        EXPECT_TRUE(mostrato.isEmpty()) << mostrato.toStdString();
        EXPECT_TRUE(testi().isEmpty()) << testi().join(u'|').toStdString();
        // The list comes from the complete folder picked in the hook, not from the shortened text
        // left in the box.
        EXPECT_EQ(f.Combo8->currentText(), QStringLiteral("Semplice XY"));
    }
}

// A folder half typed and left for "Termina", by a click or by its key, is not read: only the
// question is asked, and "No" leaves the lists empty.
TEST_F(CopiaSibling, AFolderHalfTypedAndLeftForTerminaIsNotRead) {
    for (const bool tasto : {false, true}) {
        SCOPED_TRACE(tasto ? "Alt+T" : "click");
        const importa::messaggitest::Ambito ambito;
        FormSibling f(cartella);
        ASSERT_NO_FATAL_FAILURE(mezzacartella(f));
        testsupport::premi(f.Command2, Qt::Key_T, !tasto);
        // The whole list is compared, so a message about the unfinished folder, before or after
        // the question, would fail the test.
        EXPECT_EQ(testi(), QStringList{QStringLiteral("Uscire dal programma?")});
        EXPECT_EQ(f.Combo8->count(), 0);
    }
}

// A folder typed and left by Tab is confirmed whatever comes next: on to "Sfoglia", on to the
// company list, or back to "Termina". One of no company is refused there with its message.
TEST_F(CopiaSibling, AFolderTypedAndLeftByTabIsRead) {
    const QString vuota = cartella + QStringLiteral("vuota");
    ASSERT_TRUE(QDir().mkpath(vuota));
    // Keys pressed one after another, and the name of the widget that must have the focus at the
    // end.
    const struct {
        const char* come;
        std::vector<Qt::Key> tasti;
        const char* verso;
    } casi[] = {{"Tab", {Qt::Key_Tab}, "Command10"},
                {"Tab Tab", {Qt::Key_Tab, Qt::Key_Tab}, "Combo8"},
                {"Shift+Tab", {Qt::Key_Backtab}, "Command2"}};
    for (const auto& caso : casi) {
        // Each path is walked with a good folder and with an empty one. The focus must arrive at
        // the same place in both, so a refusal does not hold it back in the box.
        for (const bool aziende : {true, false}) {
            SCOPED_TRACE(std::string(caso.come) + (aziende ? ", companies" : ", no company"));
            const importa::messaggitest::Ambito ambito;
            FormSibling f(cartella);
            f.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.text250->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(f.text250, aziende ? origine : vuota);
            // Each key goes to the widget that has the focus at that moment: after the first Tab
            // this is no longer the folder box.
            for (const Qt::Key tasto : caso.tasti)
                QTest::keyClick(QApplication::focusWidget(), tasto);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), caso.verso);
            if (aziende) {
                EXPECT_TRUE(testi().isEmpty()) << testi().join(u'|').toStdString();
                EXPECT_EQ(f.Combo8->currentText(), QStringLiteral("Semplice XY"));
                EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("2015"));
            } else {
                // One message even after two Tabs: leaving the next widget does not read the
                // refused folder a second time.
                ASSERT_EQ(testi().size(), 1) << testi().join(u'|').toStdString();
                EXPECT_TRUE(
                    testi()[0].startsWith(QStringLiteral("Nella cartella ") +
                                          QDir::toNativeSeparators(vuota + QLatin1Char('/'))));
                EXPECT_EQ(f.Combo8->count(), 0);
            }
        }
    }
}

// The bus reads the folder box and each of the four lists by its own caption (the two years
// alike), whatever the lists hold.
TEST_F(CopiaSibling, EveryBoxIsReadByItsOwnCaption) {
    // Built on the fixture's folder, with no source chosen, so the captions are read while the
    // source lists are still empty.
    FormSibling f(cartella);
    f.show();
    const std::pair<QWidget*, const char*> caselle[] = {
        {f.text250, "Cartella d'installazione di Tarvo Contabilità Semplificata"},
        {f.Combo8, "Azienda di Tarvo Contabilità Semplificata"},
        {f.Combo2, "Anno lavoro"},
        {f.Combo6, "Azienda di Tarvo 9 Cont. Professionisti"},
        {f.Combo7, "Anno lavoro"}};
    for (const auto& [casella, didascalia] : caselle) {
        SCOPED_TRACE(casella->objectName().toStdString());
        // The whole list of captions is compared, so a box tied to a second label as well as its
        // own would fail.
        EXPECT_EQ(testsupport::didascalieaccessibili(casella),
                  QStringList{QString::fromUtf8(didascalia)});
    }
    // For the folder box the accessible name itself must also be the caption, not the text typed
    // in it.
    EXPECT_EQ(testsupport::nomeaccessibile(f.text250), QString::fromUtf8(caselle[0].second));
}

} // namespace
