/*
 * Checks archives, counters and counter locks against real files in the fixture's data folder. The
 * openers and insert routines under test report through shared globals: a status in statoarchivio,
 * a handle per archive, and read and write buffers such as letturapr and scritturapr. So a test
 * calls a routine and then looks at those globals, at the record stored, and at the messages the
 * test support has collected. Counters live in the "pr" archive, which the fixture keeps open; a
 * test that closes it must open it again before it ends. The lock tests switch the simulated file
 * system's modes and must put them back.
 */
#include "cartella.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/copiarecord.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "support/sistemafile.h"

#include <QDir>
#include <QFile>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A data folder with the company AB, year 2015, and its counters archive open.
class Archivi : public CartellaAnno {
protected:
    // The base class goes first, since the archive's name is built from the folder, year and
    // company in force. hpr is then open for the two helpers below.
    void SetUp() override {
        CartellaAnno::SetUp();
        ASSERT_EQ(creaarchivio<RecPr>(nomeannoazienda("pr")), 0);
        apripr(0);
        ASSERT_EQ(statoarchivio, 0);
    }
    // The counters are closed before the base class takes its turn with the folder.
    void TearDown() override {
        chiudipr(0);
        CartellaAnno::TearDown();
    }
    // Insert-or-replace lets a test seed a counter or reset one already there. A failed ASSERT
    // here leaves only this helper; the test itself goes on.
    void contatore(const QString& nome, int32_t valore, const QString& testo = QString()) {
        RecPr r;
        r.valore = valore;
        r.testo = testo;
        ASSERT_EQ(scrivirecord(hpr, nome, r, vmx::PutInsertOrReplace), 0);
    }
    // Reads into a local record, so letturapr keeps what the routine under test left there. EXPECT
    // is used because ASSERT cannot stand in a function that returns a value.
    RecPr leggicontatore(const QString& nome) {
        RecPr r;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, nome, r), 0) << nome.toStdString();
        return r;
    }
};

// The prefix grows with the scope: none for the installation, the company code for a company, the
// year and then the company for a year's archive, as in 2015ABpp.
TEST_F(Archivi, NamesFollowTheScope) {
    EXPECT_EQ(nomeinstallazione("dataz"), cartelladati + "dataz");
    EXPECT_EQ(nomeazienda("ba"), cartelladati + "ABba");
    EXPECT_EQ(nomeannoazienda("pp"), cartelladati + "2015ABpp");
}

TEST_F(Archivi, MissingInstallationArchiveIsReported) {
    apriparam();
    EXPECT_EQ(statoarchivio, 13);
    const auto& shown = messaggiotest::mostrati();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].testo, "ERRORE DOS");
    EXPECT_EQ(shown[1].testo,
              "Errore:  13\rOperazione: apertura file\rArchivio: parametri\rPosizione:  1310");
    // The log holds the same fields as the message box, with the carriage returns turned into
    // spaces so that an entry stays on one line above its rule of dashes.
    EXPECT_TRUE(log().contains("Errore:  13 Operazione: apertura file Archivio: parametri "
                               "Posizione:  1310\r\n---------------\r\n"));

    // Closing what never opened reports the close without the four-line message.
    messaggiotest::pulisci();
    chiudiparam();
    EXPECT_NE(statoarchivio, 0);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(log().count("Operazione: chiusura file Archivio: parametri Posizione:  1313"), 1);
}

// Opens are counted by archive name. Two opens share one handle; the first close takes the count
// from 2 to 1 and the handle still writes, the second takes it to 0 and the handle stops working.
TEST_F(Archivi, SharedOpensCloseOnTheLast) {
    ASSERT_EQ(creaarchivio<RecPp>(nomeannoazienda("pp")), 0);
    apripp();
    const int32_t handle = hpp;
    apripp(); // a second window
    EXPECT_EQ(apertearchivio("pp"), 2);
    EXPECT_EQ(hpp, handle);
    chiudipp();
    RecPp r;
    r.data_registrazione = "20150201";
    EXPECT_EQ(scrivirecord(hpp, "00000001", r, vmx::PutInsert), 0); // still usable
    chiudipp();
    EXPECT_EQ(apertearchivio("pp"), 0);
    // A new key, because "00000001" is already stored and would be refused as a duplicate even by
    // an open archive.
    EXPECT_NE(scrivirecord(hpp, "00000002", r, vmx::PutInsert), 0);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// Opening "cc" for the first time sets the movement counter back from 17 to 0 and leaves one row,
// the cash account 99999. Recreating only a lost "cx" must touch neither the counter nor the
// accounts.
TEST_F(Archivi, BankPairCreatedWhenMissing) {
    contatore("mcc", 17);
    apricc();
    EXPECT_EQ(statoarchivio, 0);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(leggicontatore("mcc").valore, 0);
    RecCc cassa;
    QString chiave;
    ASSERT_EQ(leggirecord(hcc, 0, vmx::ModeEqual, "99999", cassa), 0);
    EXPECT_EQ(cassa.descrizione, "Cassa contante");
    EXPECT_EQ(cassa.saldo, 0.0);
    // Goes back to the start of the index, then steps until the first status other than 0, to show
    // that the cash account is the only row.
    VmxBOF(hcc, 0);
    int righe = 0;
    while (leggirecord(hcc, 0, vmx::ModeNext, "", cassa) == 0)
        ++righe;
    EXPECT_EQ(righe, 1);

    // A bank account and a movement number in use; then "cx" alone goes missing.
    RecCc banca;
    banca.descrizione = "Banca";
    banca.saldo = 120.5;
    ASSERT_EQ(scrivirecord(hcc, "00051", banca, vmx::PutInsert), 0);
    chiudicc();
    contatore("mcc", 9);
    // Only "cx" is removed. The counter at 9 and the bank's balance of 120.5 are the marks that
    // would be lost if opening "cx" started the whole pair afresh.
    ASSERT_EQ(VmxKill(nomeannoazienda("cx").toStdString()), 0);
    apricx();
    EXPECT_EQ(statoarchivio, 0);
    chiudicx();
    EXPECT_EQ(leggicontatore("mcc").valore, 9);
    apricc();
    ASSERT_EQ(leggirecord(hcc, 0, vmx::ModeEqual, "00051", banca), 0);
    EXPECT_EQ(banca.saldo, 120.5);
    chiudicc();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// The first open of "ba" resets two counters, its own from 5 and "mra" from 3. Company archives go
// in AB.db, without the year that a year's file such as 2015AB.db carries.
TEST_F(Archivi, AssetPairAndCreatedOnOpen) {
    contatore("ba", 5);
    contatore("mra", 3);
    apriba();
    EXPECT_EQ(statoarchivio, 0);
    chiudiba();
    EXPECT_EQ(leggicontatore("ba").valore, 0);
    EXPECT_EQ(leggicontatore("mra").valore, 0);
    EXPECT_TRUE(QFile::exists(cartelladati + "AB.db"));

    aprinx();
    EXPECT_EQ(statoarchivio, 0);
    chiudinx();
    aprikra();
    EXPECT_EQ(statoarchivio, 0);
    chiudikra();
    apribp();
    EXPECT_EQ(statoarchivio, 0);
    chiudibp();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// The least widths are 8 and 5 filled with zeros, and 2 filled with a blank. A minus sign counts
// towards the width: -42 gives eight characters, with the zeros after the sign.
TEST_F(Archivi, CountersGiveTheirKeyForms) {
    EXPECT_EQ(chiaveotto(1), "00000001");
    EXPECT_EQ(chiavecinque(1), "00001");
    EXPECT_EQ(chiavebianco(1), " 1");
    EXPECT_EQ(chiaveotto(12345678), "12345678");
    EXPECT_EQ(chiaveotto(123456789), "123456789"); // a width is the least, not a cut
    EXPECT_EQ(chiaveotto(-42), "-0000042");
    EXPECT_EQ(chiavecinque(0), "00000");

    contatore("pp", 0, "testo");
    scritturapr.testo = "altro";
    // The take raises the stored value from 0 to 1 and leaves the new number in letturapr. The
    // record is rewritten from scritturapr, so a caller has to set the text there beforehand.
    ASSERT_TRUE(prendicontatore("pp", 267));
    EXPECT_EQ(letturapr.valore, 1);
    EXPECT_EQ(leggicontatore("pp").valore, 1);
    EXPECT_EQ(leggicontatore("pp").testo, "altro"); // the write buffer's text goes with it
}

TEST_F(Archivi, MissingCounterGivesNoNumber) {
    letturapr.valore = 41; // left by an earlier read
    // The returned false is what tells a caller that no number was given; letturapr.valore may
    // still hold an old one, here 41.
    EXPECT_FALSE(prendicontatore("fv9", 733));
    EXPECT_EQ(statoarchivio, 1);
    EXPECT_EQ(messaggiotest::mostrati().size(), 1u); // the read error, nothing written
    RecPr r;
    EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, "fv9", r), 1);
}

// The counter goes from 4 to 5, but " 5" is taken, so the caller's insert ends in Duplicate.
// aggiungitt then takes further numbers, passes over " 6", and stores the record in scritturatt
// under " 7".
TEST_F(Archivi, KeyedInsertSkipsTakenKeys) {
    ASSERT_EQ(creaarchivio<RecTt>(nomeannoazienda("tt")), 0);
    apritt();
    RecTt occupata;
    occupata.conto = "taken";
    ASSERT_EQ(scrivirecord(htt, " 5", occupata, vmx::PutInsert), 0);
    ASSERT_EQ(scrivirecord(htt, " 6", occupata, vmx::PutInsert), 0);
    contatore("dati", 4);

    ASSERT_TRUE(prendicontatore("dati", 228, false));
    scritturatt.conto = "nuova";
    statoarchivio = scrivirecord(htt, chiavebianco(letturapr.valore), scritturatt, vmx::PutInsert);
    ASSERT_EQ(statoarchivio, vmx::Duplicate);
    aggiungitt();
    EXPECT_EQ(statoarchivio, 0);
    EXPECT_EQ(letturapr.valore, 7);
    // The stored counter has moved along with the key, so the next take starts after 7 and doesn't
    // meet the same taken keys again.
    EXPECT_EQ(leggicontatore("dati").valore, 7);
    RecTt r;
    ASSERT_EQ(leggirecord(htt, 0, vmx::ModeEqual, " 7", r), 0);
    EXPECT_EQ(r.conto, "nuova");
    ASSERT_EQ(leggirecord(htt, 0, vmx::ModeEqual, " 6", r), 0);
    EXPECT_EQ(r.conto, "taken");
    chiuditt();
}

// Here the caller makes no first attempt: aggiungipp takes the number itself, finds "00000001"
// occupied, goes on to 2 and leaves the eight-digit key in valorepassato.
TEST_F(Archivi, PaymentInsertHandsBackItsKey) {
    ASSERT_EQ(creaarchivio<RecPp>(nomeannoazienda("pp")), 0);
    apripp();
    RecPp r;
    ASSERT_EQ(scrivirecord(hpp, "00000001", r, vmx::PutInsert), 0);
    contatore("pp", 0);
    aggiungipp();
    EXPECT_EQ(statoarchivio, 0);
    EXPECT_EQ(valorepassato, "00000002");
    chiudipp();
}

// Two workstations taking the same counter under its lock never give one number twice: taking
// it at once, and taking turns, each take a save's in a transaction (where the engine answers
// again what it read and wrote last while no other workstation has written since), on a
// network share. On a share whose locks are each workstation's own (every lock granted at once), a
// take that meets the other's is refused as such and gives no number; the numbers given are still
// given once.
TEST_F(Archivi, LockedTakesFromTwoProcessesAreDistinct) {
    using sistemafile::Blocchi;
    for (const Blocchi blocchi : {Blocchi::Condivisi, Blocchi::Locali})
        for (const bool aturno : {false, true}) {
            SCOPED_TRACE(std::string(blocchi == Blocchi::Condivisi ? "locks that work, "
                                                                   : "each one's own locks, ") +
                         (aturno ? "taking turns, in transactions" : "at once"));
            contatore("iv", 0);
            // Closed before the fork, so that parent and child each open the counters for
            // themselves inside prendi.
            chiudipr(0);
            constexpr int kTakes = 200;
            // One pipe brings the numbers of both processes to the parent, the other two pass the
            // turn. The parent reads the numbers only at the end: at most 400 of 4 bytes, 1600 in
            // all, which fits in a pipe's usual buffer, so no writer stalls. Writes this small are
            // atomic and never mix.
            int numeri_[2], alfiglio[2], alpadre[2];
            ASSERT_EQ(pipe(numeri_), 0);
            ASSERT_EQ(pipe(alfiglio), 0);
            ASSERT_EQ(pipe(alpadre), 0);
            // The turn passes with a byte: the parent takes first.
            const auto attendi = [](int fd) {
                char c;
                return read(fd, &c, 1) == 1;
            };
            const auto passa = [](int fd) { return write(fd, "t", 1) == 1; };

            // Run by both processes. The share and lock modes are set before the open, so that
            // they hold for it too, and put back after the close. Each kind of failure has its own
            // exit code, which the parent prints for the child.
            auto prendi = [&](bool figlio) {
                sistemafile::suunacondivisione(true);
                sistemafile::blocchi(blocchi);
                sistemafile::blocchiprocesso(blocchi);
                apripr(0);
                for (int i = 0; i < kTakes; ++i) {
                    // With turns, the child waits before its take and the parent after its own:
                    // parent takes, passes, child takes, passes back. The parent's last wait ends
                    // only after the child's 200th take.
                    if (aturno && figlio && !attendi(alfiglio[0])) _exit(7);
                    if (bloccacontatore("iv")) {
                        // The transaction starts after the counter's lock is held and is committed
                        // before the lock is released, so the next process to get the lock finds
                        // the new value already stored.
                        std::optional<vmx::Transaction> turno;
                        if (aturno && turno.emplace(hpr).status() != vmx::Ok) _exit(5);
                        if (!prendicontatore("iv", 244)) _exit(3);
                        if (turno && turno->commit() != vmx::Ok) _exit(6);
                        turno.reset();
                        const int32_t numero = letturapr.valore;
                        sbloccacontatore("iv");
                        if (write(numeri_[1], &numero, sizeof numero) != sizeof numero) _exit(4);
                    } else if (statoarchivio != vmx::LocksNotShared || aturno) {
                        _exit(2);
                    }
                    if (aturno && !passa(figlio ? alpadre[1] : alfiglio[1])) _exit(7);
                    if (aturno && !figlio && !attendi(alpadre[0])) _exit(7);
                }
                chiudipr(0);
                sistemafile::blocchi(Blocchi::Condivisi);
                sistemafile::blocchiprocesso(Blocchi::Condivisi);
                sistemafile::suunacondivisione(false);
            };
            // Set before the fork so that the child inherits the same waiting values.
            impostaattesacontatore(1, 60000);
            const pid_t figlio = fork();
            ASSERT_GE(figlio, 0);
            if (figlio == 0) {
                close(numeri_[0]);
                prendi(true);
                // _exit leaves at once, without running the test framework's remaining steps or
                // flushing output buffers copied from the parent.
                _exit(0);
            }
            prendi(false);
            // The read loop below ends only when no write end is left open: the parent's goes
            // here, the child's when it exits.
            close(numeri_[1]);
            int stato = 0;
            waitpid(figlio, &stato, 0);
            EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
            for (int fd : {alfiglio[0], alfiglio[1], alpadre[0], alpadre[1]})
                close(fd);

            std::set<int32_t> numeri;
            int32_t numero;
            int letti = 0;
            while (read(numeri_[0], &numero, sizeof numero) == sizeof numero) {
                numeri.insert(numero);
                ++letti;
            }
            close(numeri_[0]);
            // With each process on its own locks and both taking at once, some takes may be
            // refused, so the total is not fixed; in the other three rounds it must be 400.
            if (blocchi == Blocchi::Condivisi || aturno) {
                EXPECT_EQ(letti, 2 * kTakes);
            }
            // A number given twice would make the set smaller than the count of numbers read. The
            // counter started from 0, so ending at that same count also shows that refused takes
            // did not raise it.
            EXPECT_EQ(numeri.size(), size_t(letti));
            apripr(0);
            EXPECT_EQ(leggicontatore("iv").valore, letti);
            impostaattesacontatore(50, 10000);
        }
}

// On a share that keeps no file locks (every lock refused with ENOLCK) no archive is opened:
// refused at once, the message saying why; nor is a counter's lock taken.
TEST_F(Archivi, AShareWithoutLocksOpensNoArchiveAndSaysSo) {
    using sistemafile::Blocchi;
    contatore("iv", 0);
    chiudipr(0);
    const auto blocchi = [](Blocchi modo) {
        sistemafile::blocchi(modo);
        sistemafile::blocchiprocesso(modo);
    };
    // A year no connection of this process has open yet: a copy of this one.
    ASSERT_TRUE(QFile::copy(cartelladati + "2015AB.db", cartelladati + "2031AB.db"));
    const QString anno = annolavoro;
    // The opener builds its file name from annolavoro, so changing the year points it at the copy.
    annolavoro = QStringLiteral("2031");
    blocchi(Blocchi::Assenti);
    apripr(0);
    // Kept in a local because later archive calls overwrite statoarchivio. The lock mode and the
    // year are put back before any assertion can end the test early.
    const int16_t apertura = statoarchivio;
    blocchi(Blocchi::Condivisi);
    annolavoro = anno;
    EXPECT_EQ(apertura, vmx::NoLocks);
    const auto& shown = messaggiotest::mostrati();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].testo, "ERRORE DISCO\rLa condivisione della cartella dei dati non tiene i "
                              "blocchi dei file: gli archivi non vi possono essere aperti.");
    EXPECT_TRUE(shown[1].testo.startsWith("Errore:  22\rOperazione: apertura file"))
        << shown[1].testo.toStdString();
    // This time the archive opens while locks work, so that the refusal below comes from taking
    // the counter's lock and not from the open.
    apripr(0);
    ASSERT_EQ(statoarchivio, 0);
    blocchi(Blocchi::Assenti);
    const bool preso = bloccacontatore("iv");
    const int16_t blocco = statoarchivio;
    blocchi(Blocchi::Condivisi);
    EXPECT_FALSE(preso);
    EXPECT_EQ(blocco, vmx::NoLocks);
}

// An opener opens the archive of the company and year of now, however they came to change:
// given another text, changed in place, or given back the one of before.
TEST_F(Archivi, OpenersFollowTheCompanyAndYearOfNow) {
    const QString anno = annolavoro, azienda = codiceazienda;
    const auto pp = [](const QString& annoazienda) { return cartelladati + annoazienda + "pp"; };
    for (const char* annoazienda : {"2015AB", "2016AB", "2016CB"})
        ASSERT_EQ(creaarchivio<RecPp>(pp(annoazienda)), 0);
    // cosa serves twice, as the trace label and as the text written in the record. The changes are
    // plain function pointers: the lambdas capture nothing and work on the globals.
    struct Caso {
        const char* cosa;
        void (*cambia)();
        const char* dove;
    };
    // The order matters, since each change starts from what the one before left: setting the last
    // digit to 6 turns 2015 into 2016, and setting the first letter to C then turns AB into CB.
    const Caso casi[] = {
        {"the year of now", [] {}, "2015AB"},
        {"another year", [] { annolavoro = QStringLiteral("2016"); }, "2016AB"},
        {"the year before again", [] { annolavoro = QStringLiteral("2015"); }, "2015AB"},
        {"the year changed in place", [] { annolavoro[3] = QLatin1Char('6'); }, "2016AB"},
        {"the company changed in place", [] { codiceazienda[0] = QLatin1Char('C'); }, "2016CB"},
        {"both given back",
         [] {
             codiceazienda = QStringLiteral("AB");
             annolavoro = QStringLiteral("2015");
         },
         "2015AB"},
    };
    int numero = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        c.cambia();
        // A fresh key for each case, because archives come up more than once: 2015AB receives keys
        // 1, 3 and 6, and an insert refuses a key already there.
        const QString chiave = QStringLiteral("%1").arg(++numero, 8, 10, QLatin1Char('0'));
        apripp();
        ASSERT_EQ(statoarchivio, 0);
        RecPp r;
        r.data_registrazione = c.cosa;
        EXPECT_EQ(scrivirecord(hpp, chiave, r, vmx::PutInsert), 0);
        chiudipp();
        int32_t h = 0;
        // Read back through a separate handle opened by explicit name, so the opener under test is
        // not checked against itself.
        ASSERT_EQ(apriarchivio(pp(c.dove), h, passwordarchivio), 0);
        RecPp letto;
        EXPECT_EQ(leggirecord(h, 0, vmx::ModeEqual, chiave, letto), 0);
        EXPECT_EQ(letto.data_registrazione, c.cosa);
        EXPECT_EQ(VmxClose(h), 0);
    }
    annolavoro = anno;
    codiceazienda = azienda;
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// The lookup takes its index and number from globals and opens and closes "xx" by itself: the
// archive is closed before the calls, and its open count is 0 afterwards.
TEST_F(Archivi, DocumentByNumber) {
    ASSERT_EQ(VmxCreate(nomeannoazienda("xx").toStdString(), RecXx::lunghezzachiave, 32768, 0, 0,
                        RecXx::descrittore),
              0);
    aprixx();
    RecXx documento;
    documento.numero_fattura = "000012";
    ASSERT_EQ(scrivirecord(hxx, "00000001", documento, vmx::PutInsert), 0);
    chiudixx();

    indicedocumento = 1;
    valorepassato = "000012";
    leggidocumentoxx();
    EXPECT_EQ(esitodocumento, 0);
    EXPECT_EQ(letturaxx.numero_fattura, "000012");
    statoarchivio = 0;
    // A miss sets esitodocumento to 1 and leaves the earlier document in letturaxx, so callers
    // must look at the outcome before using the buffer.
    valorepassato = "000013";
    leggidocumentoxx();
    EXPECT_EQ(esitodocumento, 1);
    EXPECT_EQ(letturaxx.numero_fattura, "000012"); // kept
    EXPECT_EQ(apertearchivio("xx"), 0);
}

} // namespace

// Where the data folder is a share's, what is not a file at the name of an archive lock's
// announcement (here a link to nothing, left by another user) refuses the save at once with a
// message naming it.
TEST_F(Archivi, WhatIsNotAFileAtALocksAnnouncementIsNamed) {
    const QString annuncio = cartelladati + "2015AB.db.writer";
    // The link's target does not exist, so the name is occupied although there is no file behind
    // it.
    ASSERT_TRUE(QFile::link(cartelladati + "manca", annuncio));
    sistemafile::suunacondivisione(true);
    RecPr r;
    r.valore = 1;
    // The status goes into statoarchivio because erroriarchivio takes no status argument and
    // reports the one left there.
    statoarchivio = scrivirecord(hpr, QStringLiteral("iv"), r, vmx::PutInsert);
    erroriarchivio(OpRegistrazione, 4, 1);
    // The share mode and the link are cleared before the assertions, so a failed one cannot leave
    // them to the teardown or to later tests.
    sistemafile::suunacondivisione(false);
    QFile::remove(annuncio);
    const auto& shown = messaggiotest::mostrati();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].testo, "ERRORE DISCO\rNella cartella dei dati, al posto dell'annuncio di un "
                              "blocco degli archivi, c'è qualcosa che non è un file: " +
                                  QDir::toNativeSeparators(annuncio) +
                                  "\rL'operazione non è stata effettuata. Rimuoverlo e ripetere "
                                  "l'operazione.");
    EXPECT_TRUE(shown[1].testo.startsWith("Errore:  26\rOperazione: registrazione dati"))
        << shown[1].testo.toStdString();
    RecPr letto;
    // The refused save must have left no record behind.
    EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("iv"), letto), vmx::NotFound);
}
