/*
 * Registers and cancels account movements on real archives in a year's folder, then reads the
 * files back to check what stayed. A registration touches three archives: the movement goes into
 * cx, the account's balance changes in cc, and the "mcc" counter in pr gives the key. The fixture
 * opens them through shared handles and plays the calling window, which owns the lock and the
 * transaction around scrivimovimento and cancellamovimento. Failures are seen through
 * statoarchivio and the messages collected.
 */
#include "cartella.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/movimenti.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "support/archivio.h"

#include <map>
#include <random>

namespace {

Importo euro(int64_t centesimi) {
    return Importo::dacentesimi(centesimi);
}

class Movimenti : public CartellaAnno {
protected:
    void SetUp() override {
        CartellaAnno::SetUp();
        // pr has to exist before apripr opens it.
        ASSERT_EQ(creaarchivio<RecPr>(nomeannoazienda("pr")), 0);
        apripr(0);
        apricc();
        apricx();
        ASSERT_EQ(statoarchivio, 0);
        // The balance is left unset and the tests count from zero: 100,00 in and 30,00 out must
        // read 70,00.
        RecCc banca;
        banca.descrizione = "Banca Uno";
        ASSERT_EQ(scrivirecord(hcc, "00007", banca, vmx::PutInsert), 0);
    }
    void TearDown() override {
        // The archives are closed before the base class takes down the folder they were opened in.
        chiudicx();
        chiudicc();
        chiudipr(0);
        CartellaAnno::TearDown();
    }

    // One registration as a window makes it: lock, transaction, write, commit or roll back.
    QString registra(const Movimento& m) {
        EXPECT_TRUE(bloccacontatore("mcc"));
        QString chiave;
        {
            // Opened on hcx, the transaction also covers the balance and the counter. Left
            // uncommitted, it rolls back when the inner block ends, which is before the lock is
            // released: nobody else can take a number that may still be undone.
            vmx::Transaction transazione(hcx);
            EXPECT_EQ(transazione.status(), 0);
            chiave = scrivimovimento(m);
            // An empty key is how scrivimovimento reports failure; skipping the commit is what
            // undoes its partial writes.
            if (!chiave.isEmpty()) {
                EXPECT_EQ(transazione.commit(), 0);
            }
        }
        sbloccacontatore("mcc");
        return chiave;
    }
    // Hands out no number, so it takes no counter lock. When the cancellation fails, the
    // transaction is dropped uncommitted.
    bool annulla(const QString& chiave) {
        vmx::Transaction transazione(hcx);
        const bool riuscito = cancellamovimento(chiave);
        if (riuscito) {
            EXPECT_EQ(transazione.commit(), 0);
        }
        return riuscito;
    }

    double saldo(const QString& conto) {
        RecCc r;
        EXPECT_EQ(leggirecord(hcc, 0, vmx::ModeEqual, conto, r), 0);
        return r.saldo;
    }
    int32_t contatoremcc() {
        RecPr r;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, "mcc", r), 0);
        return r.valore;
    }
    // Keyed and sorted by movement key; a snapshot, so it is read again after each change.
    std::map<QString, RecCx> movimenti() {
        return testsupport::recordperchiave<RecCx>(nomeannoazienda("cx"));
    }
};

// The amounts as passed in, then what the record must hold on each side and the balance that
// follows, dare less avere.
struct CasoImporti {
    const char* caso;
    Importo dare, avere;
    double daresalvato, averesalvato, saldo;
};

TEST_F(Movimenti, AmountsAreStoredAsCentsAndNeverNegative) {
    // A negative amount changes side: -25,50 of dare is stored as 25,50 of avere. 26750
    // ten-thousandths are 2,675, which rounds to 2,68, and the balance moves by the rounded
    // amount.
    const CasoImporti casi[] = {
        {"deposit", euro(10000), euro(0), 100.0, 0.0, 100.0},
        {"withdrawal", euro(0), euro(3000), 0.0, 30.0, -30.0},
        {"negative collection is money out", euro(-2550), euro(0), 0.0, 25.5, -25.5},
        {"negative payment is money in", euro(0), euro(-1), 0.01, 0.0, 0.01},
        {"fractions of a cent are rounded", Importo::dadiecimillesimi(26750), euro(0), 2.68, 0.0,
         2.68},
    };
    int32_t atteso = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Replacing the account puts its balance back to zero for each case; movements and counter
        // carry on, so the expected key keeps growing.
        RecCc azzerato;
        azzerato.descrizione = "Banca Uno";
        ASSERT_EQ(scrivirecord(hcc, "00007", azzerato, vmx::PutReplace), 0);
        const QString chiave = registra({"00007", "20260105", "Causale", c.dare, c.avere});
        ASSERT_EQ(chiave, chiaveotto(++atteso));
        const RecCx m = movimenti().at(chiave);
        EXPECT_EQ(m.conto, "00007");
        EXPECT_EQ(m.data, "20260105");
        EXPECT_EQ(m.conto_data, "0000720260105");
        EXPECT_EQ(m.descrizione, "Causale");
        EXPECT_EQ(m.dare, c.daresalvato);
        EXPECT_EQ(m.avere, c.averesalvato);
        EXPECT_EQ(m.scadenza_pagata, 0.0);
        EXPECT_EQ(saldo("00007"), c.saldo);
    }
    EXPECT_EQ(contatoremcc(), atteso);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Movimenti, TakenKeysAreSkippedUnderTheLock) {
    RecPr r;
    // The counter holds the last number used: after 41 comes 42, but 42 and 43 are taken, so the
    // key is 44 and the counter must end there too.
    r.valore = 41;
    ASSERT_EQ(scrivirecord(hpr, "mcc", r, vmx::PutReplace), 0);
    RecCx altro;
    altro.conto = "99999";
    ASSERT_EQ(scrivirecord(hcx, "00000042", altro, vmx::PutInsert), 0);
    ASSERT_EQ(scrivirecord(hcx, "00000043", altro, vmx::PutInsert), 0);
    EXPECT_EQ(registra({"99999", "20260105", "Versamento", euro(5000), {}}), "00000044");
    EXPECT_EQ(contatoremcc(), 44);
    EXPECT_EQ(saldo("99999"), 50.0);
}

// The account is unknown, or the counter cannot give a key: after the caller's rollback
// neither a movement, nor a balance, nor a used number stays behind.
TEST_F(Movimenti, AFailureLeavesNothingAfterTheRollback) {
    // The state both failures must leave untouched: one movement and a balance of 100,00.
    ASSERT_EQ(registra({"00007", "20260105", "Versamento", euro(10000), {}}), "00000001");

    EXPECT_EQ(registra({"00008", "20260105", "Versamento", euro(100), {}}), "");
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.endsWith("Posizione:  1147"));

    // The next number no longer fits eight digits: the counter was written, the insert fails.
    RecPr r;
    r.valore = 99999999;
    ASSERT_EQ(scrivirecord(hpr, "mcc", r, vmx::PutReplace), 0);
    // Messages pile up during a test; without this the count below would include the first
    // failure's.
    messaggiotest::pulisci();
    EXPECT_EQ(registra({"00007", "20260105", "Versamento", euro(100), {}}), "");
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.endsWith("Posizione:  1148"));
    EXPECT_EQ(contatoremcc(), 99999999);
    EXPECT_EQ(movimenti().size(), 1u);
    EXPECT_EQ(saldo("00007"), 100.0);
}

TEST_F(Movimenti, CancellationRestoresTheBalance) {
    const QString versamento = registra({"00007", "20260105", "Versamento", euro(10000), {}});
    const QString prelievo = registra({"00007", "20260106", "Prelevamento", {}, euro(3000)});
    ASSERT_EQ(saldo("00007"), 70.0);
    ASSERT_TRUE(annulla(versamento));
    // The cancelled movement stays readable in the shared letturacx after its record is gone.
    EXPECT_EQ(letturacx.dare, 100.0);
    // 70,00 less the 100,00 deposit; a balance may go below zero.
    EXPECT_EQ(saldo("00007"), -30.0);
    ASSERT_TRUE(annulla(prelievo));
    EXPECT_EQ(saldo("00007"), 0.0);
    EXPECT_TRUE(movimenti().empty());

    // Gone already (another workstation): reported, nothing moves.
    EXPECT_FALSE(annulla(prelievo));
    EXPECT_EQ(statoarchivio, vmx::NotFound);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.endsWith("Posizione:  8502"));
    EXPECT_EQ(saldo("00007"), 0.0);
}

// Whatever the series of registrations and cancellations, each balance is the sum of its
// account's movements.
TEST_F(Movimenti, BalanceIsTheSumOfTheMovements) {
    // The fixed seed repeats the same series at each run, so a failure can be reproduced.
    std::mt19937 caso(2026);
    std::uniform_int_distribution<int> importo(-50000, 50000), scelta(0, 3);
    std::vector<QString> chiavi;
    for (int i = 0; i < 150; ++i) {
        // About one step in four cancels, once there is something to cancel.
        if (scelta(caso) == 0 && !chiavi.empty()) {
            const size_t n = static_cast<size_t>(caso()) % chiavi.size();
            ASSERT_TRUE(annulla(chiavi[n]));
            // A cancelled key must leave the list, or a later step could pick it again and annulla
            // would fail.
            chiavi.erase(chiavi.begin() + static_cast<std::ptrdiff_t>(n));
            continue;
        }
        const QString conto = scelta(caso) < 2 ? QStringLiteral("00007") : QStringLiteral("99999");
        const bool entrata = scelta(caso) < 2;
        // Steps of 0,0037 up to 185,00 either way, so many amounts carry fractions of a cent and
        // about half are negative: 2 * 37 is 0,0074, stored as 0,01.
        const Importo valore = Importo::dadiecimillesimi(importo(caso) * 37);
        const QString chiave = registra({conto, "20260301", "Prova", entrata ? valore : Importo(),
                                         entrata ? Importo() : valore});
        ASSERT_FALSE(chiave.isEmpty());
        chiavi.push_back(chiave);
    }
    // Summed as Importo, since sums of doubles would drift and the comparison below is exact.
    std::map<QString, Importo> somme;
    for (const auto& [chiave, m] : movimenti()) {
        EXPECT_GE(m.dare, 0.0);
        EXPECT_GE(m.avere, 0.0);
        somme[m.conto] += Importo::dadouble(m.dare) - Importo::dadouble(m.avere);
    }
    EXPECT_EQ(movimenti().size(), chiavi.size());
    for (const char* conto : {"00007", "99999"})
        EXPECT_EQ(Importo::dadouble(saldo(conto)), somme[conto]) << conto;
}

} // namespace
