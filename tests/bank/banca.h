// The company of the bank tests: accounts registered as the windows register them, and their
// balances and movements read back.
#pragma once

#include "bank/conti.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/rec_cassa.h"
#include "common/shared.h"
#include "support/archivio.h"
#include "support/azienda.h"

#include <gtest/gtest.h>
#include <map>

class BancaTest : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        // Set after the base SetUp and put at 50 and 10000 in TearDown, so that these values last
        // no longer than one test.
        impostaattesacontatore(1, 0);
    }
    void TearDown() override {
        impostaattesacontatore(50, 10000);
        AziendaTest::TearDown();
    }

    static QString nuovoconto(const QString& descrizione) {
        DatiConto d;
        d.descrizione = descrizione;
        return registraconto(d);
    }
    // Opens and closes the accounts file around the read. A failed read marks the test as failed
    // but does not stop it, and the caller still gets a record.
    static RecCc conto(const QString& codice) {
        apricc();
        RecCc r;
        EXPECT_EQ(leggirecord(hcc, 0, vmx::ModeEqual, codice, r), 0) << codice.toStdString();
        chiudicc();
        return r;
    }
    static double saldo(const QString& codice) { return conto(codice).saldo; }
    // Ordered by record key, so the last entry has the highest key.
    static std::map<QString, RecCx> movimenti() {
        return testsupport::recordperchiave<RecCx>(nomeannoazienda("cx"));
    }
};
