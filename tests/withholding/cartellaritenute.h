// The company "AB" of 2026 with a supplier and an agent, and what the withholding tests read
// back: the register's records, the counter "mra" and its lock.
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "support/archivio.h"
#include "support/azienda.h"
#include "support/record.h"
#include "withholding/ritenute.h"

#include <QString>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// Seeds the company's chart with two parties before a test runs, then lets the test reach the
// archives directly, so that the withholding code is judged by stored records and not by what it
// reports. The chart and the counter go through the handles hpc and hpr, which nothing here opens,
// so the base SetUp has to run first; the register kra is opened and closed around the insert in
// scrivi. pagamento builds the input of a payment, registrazione a finished record to pass to
// scrivi.
class CartellaRitenute : public testsupport::AziendaTest {
protected:
    static inline const QString bianchi = QStringLiteral("Bianchi Studio");
    static inline const QString verdi = QStringLiteral("Verdi Giorgio");
    static inline const QString codicebianchi = QStringLiteral("70001");
    static inline const QString codiceverdi = QStringLiteral("70002");

    void SetUp() override {
        AziendaTest::SetUp();
        voce(codicebianchi, bianchi, "f");
        voce(codiceverdi, verdi, "ag");
    }

    static void voce(const QString& codice, const QString& nome, const char* tipo) {
        ASSERT_EQ(scrivirecord(hpc, codice,
                               testsupport::vocepiano(codice, nome, QString::fromLatin1(tipo),
                                                      QStringLiteral("00002")),
                               vmx::PutInsert),
                  0);
    }

    // A payment as the window hands it over: valid, to Bianchi, causal A.
    static DatiRitenuta pagamento() {
        // The amounts are in cents and agree with one another: 100000 gross less 20000 and 30000
        // leaves 50000 taxable, and the 10000 withheld is a fifth of that. A test that alters one
        // of them makes the payment inconsistent unless it alters the others too.
        DatiRitenuta d;
        d.data = QStringLiteral("15/03/2026");
        d.fornitore = bianchi;
        d.chiavefornitore = codicebianchi;
        d.vocecausale = QStringLiteral("A  prestazioni");
        d.lordo = Importo::dacentesimi(100000);
        d.regimeconvenzionale = Importo::dacentesimi(20000);
        d.altresomme = Importo::dacentesimi(30000);
        d.codicealtre = QStringLiteral("2");
        d.imponibile = Importo::dacentesimi(50000);
        d.ritenuta = Importo::dacentesimi(10000);
        return d;
    }

    static std::vector<std::pair<QString, RecKra>> registro() {
        return testsupport::recordinordine<RecKra>(nomeannoazienda(QStringLiteral("kra")));
    }
    static void scrivi(const QString& chiave, const RecKra& r) {
        aprikra();
        ASSERT_EQ(scrivirecord(hkra, chiave, r, vmx::PutInsert), 0);
        chiudikra();
    }
    // A registration written straight into the register.
    static RecKra registrazione(const char* data, const QString& fornitore, const char* causale,
                                double imponibile, double ritenuta) {
        RecKra r;
        r.data = QString::fromLatin1(data);
        r.fornitore = fornitore;
        // Supplier first and date second, whatever the field's name suggests: 70002 and 20150110
        // give 7000220150110.
        r.data_fornitore = fornitore + r.data;
        r.causale = QString::fromLatin1(causale);
        r.importo_lordo = imponibile;
        r.imponibile = imponibile;
        r.ritenuta = ritenuta;
        return r;
    }

    static int32_t mra() {
        RecPr r;
        // EXPECT and not ASSERT, because gtest's fatal checks cannot stand in a function that
        // returns a value; after a failed read the result is whatever RecPr starts with.
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("mra"), r), 0);
        return r.valore;
    }
    static void impostamra(int32_t valore) {
        RecPr r;
        r.valore = valore;
        ASSERT_EQ(scrivirecord(hpr, QStringLiteral("mra"), r, vmx::PutInsertOrReplace), 0);
    }
    // Nobody holds the lock of "mra" and the register is closed.
    static void nessunblocco() {
        int32_t altro = 0;
        // The lock is asked for through a second handle, so a hold left behind on another one
        // shows as a non-zero result.
        ASSERT_EQ(apriarchivio(nomeannoazienda(QStringLiteral("pr")), altro, passwordarchivio), 0);
        EXPECT_EQ(VmxLock(altro, "mra"), 0);
        VmxClose(altro);
        EXPECT_EQ(apertearchivio("kra"), 0);
    }
    static void sql(const char* istruzione) { testsupport::sqlannoazienda(istruzione); }
    static QStringList messaggi() { return messaggiotest::prendi(); }
};
