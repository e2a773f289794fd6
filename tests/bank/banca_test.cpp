/*
 * Checks the bank functions below the windows: accounts, movements, transfers, cancellations,
 * lists and print lines. The tests register data, keep the keys they get back, then read the
 * records again and compare them. Keys come from shared counters, so a test reads the counter
 * first and expects values relative to it. One rule runs through the tests: an account's balance
 * equals the debits less the credits of its movements, whatever has been registered, transferred
 * or cancelled.
 */
#include "banca.h"
#include "bank/conti.h"
#include "bank/movimentibanca.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "support/archivio.h"
#include "support/azienda.h"
#include "support/lettureguaste.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>

namespace {

Importo euro(double valore) {
    return Importo::dadouble(valore);
}

class Banca : public BancaTest {
protected:
    // Reads the counter's record by name. The file is not opened here, unlike the accounts file in
    // conto, so it has to be open already.
    static int32_t contatore(const QString& nome) {
        RecPr r;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, nome, r), 0);
        return r.valore;
    }
    static QString deposita(const QString& codice, const char* data, double importo) {
        return registramovimento({codice, data, "Versamento", euro(importo), {}});
    }
    static QString preleva(const QString& codice, const char* data, double importo) {
        return registramovimento({codice, data, "Prelevamento", {}, euro(importo)});
    }
    // Each balance against the sum of its account's movements.
    static void saldiquadrano() {
        // Summed in fixed point, since adding many doubles could drift from the stored balance by
        // a fraction of a cent.
        std::map<QString, Importo> somme;
        for (const auto& [chiave, m] : movimenti())
            somme[m.conto] += Importo::dadouble(m.dare) - Importo::dadouble(m.avere);
        // The list with the cash included drives the comparison. An account with no movements gets
        // a zero from the map, so its balance must be zero as well.
        for (const VoceConto& v : elencoconti(true))
            EXPECT_EQ(Importo::dadouble(saldo(v.codice)), somme[v.codice])
                << v.descrizione.toStdString();
    }
};

TEST_F(Banca, AccountCodeComesFromTheSharedCounterPastTakenCodes) {
    const int32_t prima = contatore("conto");
    apricc();
    RecCc occupato;
    occupato.descrizione = "Occupato";
    // Takes the next code without moving the counter. With the counter at 7, code 8 is now taken,
    // so the new account must get 9 and the counter must end at 9.
    ASSERT_EQ(scrivirecord(hcc, chiavecinque(prima + 1), occupato, vmx::PutInsert), 0);
    chiudicc();

    DatiConto d;
    d.descrizione = "  Banca Uno  ";
    d.abi = "01234";
    d.note = "<p>nota</p>";
    const QString codice = registraconto(d);
    EXPECT_EQ(codice, chiavecinque(prima + 2));
    EXPECT_EQ(contatore("conto"), prima + 2);
    const RecCc r = conto(codice);
    // Blanks at both ends are cut on saving, so the account is later found by the bare name.
    EXPECT_EQ(r.descrizione, "Banca Uno");
    EXPECT_EQ(r.abi, "01234");
    EXPECT_EQ(r.note, "<p>nota</p>");
    EXPECT_EQ(r.saldo, 0.0);
    EXPECT_TRUE(contoregistrato("Banca Uno"));
    EXPECT_FALSE(contoregistrato("Banca Due"));
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Banca, ChangeKeepsTheBalanceAndListsLeaveOutTheCash) {
    const QString codice = nuovoconto("Banca Uno");
    ASSERT_FALSE(deposita(codice, "20260110", 100.0).isEmpty());
    DatiConto d;
    d.descrizione = "Banca Uno Centro";
    d.indirizzo = "Via Verdi 2";
    // The account is found by its old description and takes the new one; the balance, which comes
    // from the movements, has to stay at 100,00.
    EXPECT_EQ(variaconto("Banca Uno", d), EsitoVariazioneConto::Variato);
    const RecCc r = conto(codice);
    EXPECT_EQ(r.descrizione, "Banca Uno Centro");
    EXPECT_EQ(r.indirizzo, "Via Verdi 2");
    EXPECT_EQ(r.saldo, 100.0);
    EXPECT_EQ(variaconto("Banca Sparita", d), EsitoVariazioneConto::NonTrovato);

    const auto senza = elencoconti(false);
    ASSERT_EQ(senza.size(), 1u);
    EXPECT_EQ(senza[0].codice, codice);
    const auto con = elencoconti(true);
    ASSERT_EQ(con.size(), 2u);
    EXPECT_EQ(con[0].descrizione.trimmed(), "Banca Uno Centro"); // description order
    EXPECT_EQ(con[1].codice, codicecassa);
}

TEST_F(Banca, AccountWithMovementsIsNotDeleted) {
    const QString codice = nuovoconto("Banca Uno");
    const QString movimento = deposita(codice, "20260301", 10.0);
    EXPECT_EQ(cancellaconto("Banca Uno"), EsitoCancellazioneConto::Movimentato);
    EXPECT_EQ(conto(codice).descrizione, "Banca Uno");
    ASSERT_TRUE(annullamovimento(movimento));
    EXPECT_EQ(cancellaconto("Banca Uno"), EsitoCancellazioneConto::Cancellato);
    EXPECT_TRUE(elencoconti(false).empty());
    EXPECT_EQ(cancellaconto("Banca Uno"), EsitoCancellazioneConto::NonTrovato);
}

// A deposit, a withdrawal and a transfer with the cash: movements, balances and the
// situation of the worked example.
TEST_F(Banca, DepositWithdrawalTransferAndSituation) {
    const QString uno = nuovoconto("Banca Uno");
    const QString due = nuovoconto("Banca Due");
    // Read just before the first movement, so the keys of the deposit, the withdrawal and the two
    // halves of the transfer are n + 1 to n + 4.
    const int32_t n = contatore("mcc");
    EXPECT_EQ(deposita(uno, "20260105", 1600.0), chiaveotto(n + 1));
    EXPECT_EQ(preleva(due, "20260106", 200.0), chiaveotto(n + 2));
    EXPECT_EQ(saldo(uno), 1600.0);
    EXPECT_EQ(saldo(due), -200.0);

    // The first account is debited and the second credited, in that order of keys. Here 100,00
    // goes from the bank to the cash, and 1.600,00 becomes 1.500,00.
    const ChiaviGiroconto g =
        registragiroconto({codicecassa, uno, "20260107", "Giroconto", euro(100.0)});
    EXPECT_EQ(g.dare, chiaveotto(n + 3));
    EXPECT_EQ(g.avere, chiaveotto(n + 4));
    const auto m = movimenti();
    EXPECT_EQ(m.at(g.dare).conto, codicecassa);
    EXPECT_EQ(m.at(g.dare).dare, 100.0);
    EXPECT_EQ(m.at(g.dare).avere, 0.0);
    EXPECT_EQ(m.at(g.avere).conto, uno);
    EXPECT_EQ(m.at(g.avere).avere, 100.0);
    EXPECT_EQ(saldo(uno), 1500.0);
    ASSERT_FALSE(preleva(codicecassa, "20260108", 50.0).isEmpty());
    EXPECT_EQ(saldo(codicecassa), 50.0);

    const QString vuota = QString(31, ' ');
    // The bank accounts come first with their subtotal, -200,00 + 1.500,00 = 1.300,00; the cash of
    // 50,00 is added after it for 1.350,00. Names fill 31 characters and amounts 12.
    const QStringList attese{
        "Banca Due" + QString(22, ' ') + "     -200,00",
        "Banca Uno" + QString(22, ' ') + "    1.500,00",
        vuota + "------------",
        vuota + "    1.300,00",
        "",
        "Cassa contante" + QString(17, ' ') + "       50,00",
        vuota + "------------",
        vuota + "    1.350,00",
        "",
    };
    EXPECT_EQ(righesituazione(), attese);
    saldiquadrano();
}

TEST_F(Banca, SituationWithOnlyTheCash) {
    const QString vuota = QString(31, ' ');
    // With no bank account the first block shrinks to its dashes and a zero subtotal, seven lines
    // in place of nine.
    EXPECT_EQ(righesituazione(), (QStringList{vuota + "------------", vuota + "        0,00", "",
                                              "Cassa contante" + QString(17, ' ') + "        0,00",
                                              vuota + "------------", vuota + "        0,00", ""}));
}

// The second key of a transfer already taken: the counter jumps by 1000; all in one
// transaction, so a failing second half leaves nothing of the first.
TEST_F(Banca, TransferKeysAndAllOrNothing) {
    const QString uno = nuovoconto("Banca Uno");
    const int32_t n = contatore("mcc");
    apricx();
    RecCx altro;
    altro.conto = uno;
    // Put in straight at n + 2 without moving the counter, so the transfer finds its first key
    // free and its second taken.
    ASSERT_EQ(scrivirecord(hcx, chiaveotto(n + 2), altro, vmx::PutInsert), 0);
    chiudicx();
    const ChiaviGiroconto g = registragiroconto({codicecassa, uno, "20260107", "G", euro(200.0)});
    EXPECT_EQ(g.dare, chiaveotto(n + 1));
    // The jump is counted from the taken key: n + 2 + 1000. The counter follows it.
    EXPECT_EQ(g.avere, chiaveotto(n + 1002));
    EXPECT_EQ(contatore("mcc"), n + 1002);

    // An account gone meanwhile: neither movement nor balance is written.
    const auto prima = movimenti();
    // The valid account is the first half and the unknown one the second. Balances, movements and
    // the counter must all be as before, so no keys are used up either.
    const ChiaviGiroconto fallito =
        registragiroconto({codicecassa, "00999", "20260108", "G", euro(5.0)});
    EXPECT_TRUE(fallito.dare.isEmpty());
    EXPECT_TRUE(fallito.avere.isEmpty());
    EXPECT_EQ(movimenti().size(), prima.size());
    EXPECT_EQ(saldo(codicecassa), 200.0);
    EXPECT_EQ(contatore("mcc"), n + 1002);
    EXPECT_FALSE(messaggiotest::prendi().isEmpty());
}

// The view of one account from its first movement; the print of a range carries the
// balance of the movements before it.
TEST_F(Banca, RunningBalanceOfOneAccount) {
    const QString uno = nuovoconto("Banca Uno");
    deposita(uno, "20260110", 100.0);
    // A movement of another account inside the period; if it were counted, the later balances
    // would be 7,00 too high.
    deposita(codicecassa, "20260111", 7.0);
    preleva(uno, "20260115", 30.0);
    deposita(uno, "20260201", 5.5);
    preleva(uno, "20260301", 75.5);

    const auto tutte = movimenticonto(uno, QString(), QString());
    ASSERT_EQ(tutte.size(), 4u);
    EXPECT_EQ(tutte[0].saldo, euro(100.0));
    EXPECT_EQ(tutte[3].saldo, euro(0.0));

    // Both end dates belong to the range. The rows start from the 100,00 before it, so the first
    // shows 70,00 and not -30,00.
    const auto gamma = movimenticonto(uno, "20260115", "20260201");
    ASSERT_EQ(gamma.size(), 2u);
    EXPECT_EQ(gamma[0].saldo, euro(70.0));
    EXPECT_EQ(gamma[1].saldo, euro(75.5));
    EXPECT_TRUE(movimenticonto(uno, "20260301", "20260201").empty());

    // The columns are 11 for the date, 41 for the description and 14 each for debit, credit and
    // balance, 94 in all.
    const QString riga = rigastampaconto(gamma[1]);
    EXPECT_EQ(riga.size(), 94);
    EXPECT_EQ(riga.left(11), "01/02/2026 ");
    EXPECT_EQ(riga.mid(11, 41), QString("Versamento").leftJustified(41));
    EXPECT_EQ(riga.mid(52, 14), QString("5,50").rightJustified(14));
    EXPECT_EQ(riga.mid(66, 14), QString(14, ' '));
    EXPECT_EQ(riga.mid(80), QString("75,50").rightJustified(14));
    // A zero balance leaves the column out altogether.
    EXPECT_EQ(rigastampaconto(tutte[3]).size(), 80);
    EXPECT_EQ(colonnestampaconto.size(), 94);
}

// Each read of the movement lists and prints failing in turn (the movements, the accounts'
// names): the rows of the sound run, or the disk's error told once and no row, no page.
TEST_F(Banca, MovementListsFromAReadThatFailedAreToldAndEmpty) {
    const QString uno = nuovoconto("Banca Uno");
    deposita(uno, "20260110", 100.0);
    registragiroconto({codicecassa, uno, "20260120", "Giroconto", euro(100.0)});
    preleva(codicecassa, "20260125", 40.0);
    // Turns a list into a value that two runs can be compared by: nothing for a failed read, or
    // else the printed rows with their keys. statoarchivio is looked at first, while it still
    // holds the outcome of the read that produced the argument.
    const auto righe =
        [](const std::vector<RigaMovimento>& movimenti) -> std::optional<QStringList> {
        if (statoarchivio != 0) {
            EXPECT_TRUE(movimenti.empty());
            return std::nullopt;
        }
        QStringList r;
        for (const RigaMovimento& m : movimenti)
            r << rigastampacassa(m, true) + " " + m.chiave;
        return r;
    };
    // For the prints, an empty set of pages stands for the failed read.
    const auto pagine = [](std::vector<QStringList> p) -> std::optional<std::vector<QStringList>> {
        if (p.empty()) return std::nullopt;
        return p;
    };
    const struct {
        const char* nome;
        std::function<std::optional<QStringList>()> leggi;
    } liste[] = {
        {"conto", [&] { return righe(movimenticonto(uno, QString(), QString())); }},
        {"per data", [&] { return righe(movimentiperdata("20260101", "20260131")); }},
        {"dalla", [&] { return righe(movimentidalla("20260101")); }},
    };
    for (const auto& l : liste) {
        SCOPED_TRACE(l.nome);
        // Guards the check itself: with no rows in the sound run, a failed read and a good one
        // would look alike.
        ASSERT_GT(l.leggi().value_or(QStringList{}).size(), 1);
        testsupport::rapportoconletture(folder(), l.leggi);
    }
    testsupport::rapportoconletture(folder(), [&] {
        return pagine(paginestampaconto("Banca Uno", uno, "20260101", "20260131", 65));
    });
    testsupport::rapportoconletture(
        folder(), [&] { return pagine(paginestampacassa("20260101", "20260131", true, 65)); });
}

TEST_F(Banca, CashMovementsByDateAndTheirPrint) {
    const QString uno = nuovoconto("Banca Uno");
    deposita(uno, "20260110", 100.0);
    registragiroconto({codicecassa, uno, "20260120", "Giroconto", euro(100.0)});
    preleva(codicecassa, "20260125", 40.0);

    // The balance runs over the accounts together: 100,00 carried in, +100,00 on the cash, -100,00
    // on the bank, then -40,00, which gives 200,00, 100,00 and 60,00.
    const auto righe = movimentiperdata("20260120", "20260131");
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].riferimento, "Cassa contante");
    EXPECT_EQ(righe[0].saldo, euro(200.0)); // the deposit before the range counts
    EXPECT_EQ(righe[1].riferimento, "Banca Uno");
    EXPECT_EQ(righe[1].saldo, euro(100.0));
    EXPECT_EQ(righe[2].saldo, euro(60.0));

    // A stored row with its balance set to zero, to see the blanks that keep the width at 52 + 14
    // + 12 + 12 = 90. The account's print drops the column instead.
    RigaMovimento zero = righe[2];
    zero.saldo = Importo();
    const QString senza = rigastampacassa(zero, false);
    EXPECT_EQ(senza.size(), 90);
    EXPECT_EQ(senza.mid(52, 14), QString(14, ' ')); // no debit: 14 blanks
    EXPECT_EQ(senza.mid(66, 12), QString("40,00").rightJustified(12));
    EXPECT_EQ(senza.mid(78), QString(12, ' ')); // zero balance: blanks
    const QString con = rigastampacassa(zero, true);
    EXPECT_EQ(con.mid(90), "  Cassa contante");
    EXPECT_EQ(colonnestampacassa(false).size(), 90);
    EXPECT_EQ(colonnestampacassa(true).size(), 103);
    EXPECT_EQ(colonnestampacassa(true).mid(92), "Riferimento");

    letturadataz.ragione_sociale = "Azienda di prova";
    // Seven lines a page are few enough to split four movements: 5 + 3 lines pass 7, the rule
    // makes 9, and the fourth movement goes to a second page.
    const auto pagine = paginestampacassa("20260101", "20261231", true, 7);
    // Five heading lines, then a break once the counter passes 7: three lines and the rule.
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].size(), 9);
    EXPECT_EQ(pagine[0][0], QString(122, QChar(0x00AF)));
    EXPECT_EQ(pagine[0][1], QString(46, ' ') + "MOVIMENTI CASSA");
    EXPECT_EQ(pagine[0][2], "Azienda di prova");
    EXPECT_EQ(pagine[0][8], QString(122, QChar(0x00AF)));
    // The document ends on its last movement line: no closing rule.
    ASSERT_EQ(pagine[1].size(), 6);
    EXPECT_TRUE(pagine[1][5].startsWith("25/01/2026 Prelevamento"));

    const auto conto = paginestampaconto("Banca Uno", uno, "20260101", "20261231", 65);
    ASSERT_EQ(conto.size(), 1u);
    EXPECT_EQ(conto[0][1], "Data: " + QDate::currentDate().toString("dd/MM/yyyy") +
                               QString(20, ' ') + "Banca Uno");
    EXPECT_EQ(conto[0].size(), 7);
}

// A cancellation restores the balance and reopens the due date the movement paid.
TEST_F(Banca, CancellationRestoresBalanceAndReopensTheDueDate) {
    const QString uno = nuovoconto("Banca Uno");
    ASSERT_FALSE(deposita(uno, "20260101", 500.0).isEmpty());
    const QString chiave = deposita(uno, "20260102", 100.0);
    aprisd();
    // Written straight to the file as a due date already paid. The movement's key in scd_movimento
    // ties the two together, and the cancellation must empty it along with the payment date.
    RecSd scadenza;
    scadenza.scd_num_fatt = "1";
    scadenza.scd_scadenza = "20260102";
    scadenza.scd_data_pag = "20260102";
    scadenza.scd_movimento = chiave;
    ASSERT_EQ(scrivirecord(hsd, "00000001", scadenza, vmx::PutInsert), 0);
    chiudisd();
    EXPECT_EQ(leggiannullamento(chiave).scadenze, 1);
    EXPECT_EQ(saldo(uno), 600.0);

    ASSERT_TRUE(annullamovimento(chiave));
    EXPECT_EQ(saldo(uno), 500.0);
    EXPECT_EQ(movimenti().count(chiave), 0u);
    const auto sd = testsupport::recordperchiave<RecSd>(nomeannoazienda("sd"));
    EXPECT_TRUE(sd.at("00000001").scd_data_pag.isEmpty());
    EXPECT_TRUE(sd.at("00000001").scd_movimento.isEmpty());

    const QString prelievo = preleva(uno, "20260103", 100.0);
    ASSERT_TRUE(annullamovimento(prelievo));
    EXPECT_EQ(saldo(uno), 500.0);
    EXPECT_FALSE(annullamovimento(prelievo)); // gone: reported, nothing moves
    EXPECT_EQ(saldo(uno), 500.0);
    EXPECT_EQ(messaggiotest::prendi().size(), 1);
}

TEST_F(Banca, RandomSeriesKeepsBalancesEqualToTheMovements) {
    const QString uno = nuovoconto("Banca Uno");
    const QString due = nuovoconto("Banca Due");
    const QString conti[] = {uno, due, codicecassa};
    // The seed is fixed, so a failing series can be run again.
    std::mt19937 caso(28);
    std::uniform_int_distribution<int> cent(1, 99999), scelta(0, 5);
    std::vector<QString> chiavi;
    for (int i = 0; i < 60; ++i) {
        const int s = scelta(caso);
        // A reference into the array and not a copy: the transfer below works out the index of a
        // from its address.
        const QString& a = conti[static_cast<size_t>(scelta(caso) % 3)];
        const Importo importo = Importo::dacentesimi(cent(caso));
        if (s == 0 && !chiavi.empty()) {
            // The halves of a transfer are in the list as separate keys, so one may be cancelled
            // without the other; the balances must match the movements even then.
            const size_t k = static_cast<size_t>(caso()) % chiavi.size();
            ASSERT_TRUE(annullamovimento(chiavi[k]));
            chiavi.erase(chiavi.begin() + static_cast<std::ptrdiff_t>(k));
        } else if (s == 1) {
            // Goes 1 or 2 places on from a, modulo 3, so the two accounts are never the same. With
            // a at index 2 and a draw of 4: 4 % 2 + 1 = 1, then (1 + 2) % 3 = 0.
            const QString& b = conti[(static_cast<size_t>(scelta(caso)) % 2 + 1 +
                                      static_cast<size_t>(&a - conti)) %
                                     3];
            const ChiaviGiroconto g = registragiroconto({a, b, "20260401", "G", importo});
            ASSERT_FALSE(g.avere.isEmpty());
            chiavi.push_back(g.dare);
            chiavi.push_back(g.avere);
        } else {
            // Draws 2 and 4 are deposits, 3 and 5 withdrawals; a 0 with nothing yet to cancel also
            // ends here, as a deposit.
            const bool entrata = s % 2 == 0;
            const QString k = registramovimento(
                {a, "20260401", "M", entrata ? importo : Importo(), entrata ? Importo() : importo});
            ASSERT_FALSE(k.isEmpty());
            chiavi.push_back(k);
        }
    }
    EXPECT_EQ(movimenti().size(), chiavi.size());
    saldiquadrano();
}

} // namespace
