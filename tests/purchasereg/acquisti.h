// What the purchase registration suites share: the invoice of the worked example, a supplier
// with a payment term, and readers of what a save wrote.
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "purchasereg/MCFA.h"
#include "purchasereg/registrazione.h"
#include "support/archivio.h"
#include "support/record.h"
#include "support/tastiera.h"
#include "support/vendite.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

// Sets up a company with a supplier on a payment term, and on it builds sample purchases and reads
// back what a save stored. The tests take a document from esempio, nota or senzaconto, change a
// field or two and save it, then compare counters and records with those read before.
// FinestraAcquisto adds a real window to the same data, so that keystrokes go through the widgets
// instead of straight into the document. The base SetUp has to succeed before the supplier's term
// is added, hence the check between the two steps.
class Acquisti : public testsupport::AziendaVendite {
protected:
    void SetUp() override {
        AziendaVendite::SetUp();
        if (HasFatalFailure()) return;
        terminefornitore();
    }

    // 100,00 at 22 % on "Onorari professionali", 50,00 at "2I" (22 %, not deductible) on
    // "Rimborsi spese": total 183,00, protocol 7.
    FatturaAcquisto esempio() const {
        FatturaAcquisto f;
        f.dataregistrazione = QStringLiteral("16/12/2026");
        f.numero = QStringLiteral("A/15");
        f.datadocumento = QStringLiteral("10/12/2026");
        f.fornitore = fornitore;
        f.protocollo = QStringLiteral("7");
        f.totale = QStringLiteral("183,00");
        // The second row's VAT is not deductible but still counts in the total: 100 + 22 + 50 + 11
        // = 183.
        f.righe[0] = {onorari, "100", "22", "22,00"};
        f.righe[1] = {rimborsi, "50", "2I", "11,00"};
        return f;
    }

    // 100,00 at 22 % on "Onorari professionali": 122,00, protocol 8.
    FatturaAcquisto nota() const {
        FatturaAcquisto f;
        f.tipo = TipoAcquisto::NotaCredito;
        f.dataregistrazione = QStringLiteral("16/12/2026");
        f.numero = QStringLiteral("NC/3");
        f.datadocumento = QStringLiteral("12/12/2026");
        f.fornitore = fornitore;
        f.protocollo = QStringLiteral("8");
        f.totale = QStringLiteral("122,00");
        f.righe[0] = {onorari, "100", "22", "22,00"};
        return f;
    }
    // 100,00 at 22 % and 50,00 exempt, by VAT code only: 172,00, no protocol.
    FatturaAcquisto senzaconto() const {
        FatturaAcquisto f;
        f.tipo = TipoAcquisto::SenzaConto;
        f.dataregistrazione = QStringLiteral("16/12/2026");
        f.numero = QStringLiteral("B-44");
        f.datadocumento = QStringLiteral("11/12/2026");
        f.fornitore = fornitore;
        f.totale = QStringLiteral("172,00");
        // Rows with an empty account are what sets this type apart; the exempt row has no VAT text
        // either, so 100 + 22 + 50 = 172.
        f.righe[0] = {"", "100", "22", "22,00"};
        f.righe[1] = {"", "50", "E", ""};
        return f;
    }

    // The map is sorted by record key, so begin() is the row with the lowest key and rbegin() the
    // one with the highest.
    template <typename R> std::map<QString, R> tutti(const char* codice) const {
        return testsupport::recordperchiave<R>(nomeannoazienda(QString::fromLatin1(codice)));
    }
    // A failed read gives 0 whatever its status, so a counter not yet stored and one that can't be
    // read look the same here.
    int32_t contatore(const char* nome) const {
        RecPr r;
        if (leggirecord(hpr, 0, vmx::ModeEqual, QString::fromLatin1(nome), r) != 0) return 0;
        return r.valore;
    }
    struct Contatori {
        int32_t iv, pp, dati, mcc, scafornrd, prot1;
        bool operator==(const Contatori&) const = default;
    };
    Contatori contatori() const {
        return {contatore("iv"),  contatore("pp"),        contatore("dati"),
                contatore("mcc"), contatore("scafornrd"), contatore("prot1")};
    }
    // The tests index and compare by position: 0 purchase rows, 1 payments, 2 typed rows, 3 due
    // dates, 4 account movements.
    std::vector<size_t> quanti() const {
        return {tutti<RecIa>("ia").size(), tutti<RecPp>("pp").size(), tutti<RecTt>("tt").size(),
                tutti<RecSf>("sf").size(), tutti<RecCx>("cx").size()};
    }
    // Opens the counters archive a second time, so the three locks are tried through a handle
    // other than hpr. A lock still held by a save shows as a status other than 0.
    void nessunblocco() const {
        int32_t altro = 0;
        ASSERT_EQ(apriarchivio(nomeannoazienda(QStringLiteral("pr")), altro, passwordarchivio), 0);
        for (const char* nome : {"iv", "mcc", "scafornrd"})
            EXPECT_EQ(VmxLock(altro, nome), 0) << nome;
        VmxClose(altro);
    }
};

// Types a row's taxable amount into the window and leaves its VAT code, as the VAT is computed.
inline void scriviimponibile(MCFA* w, int riga, const char* testo) {
    // Events are processed after each step, so that what leaving one box sets off has run before
    // the next key arrives. The row counts from 0.
    const auto r = static_cast<size_t>(riga);
    w->imponibile[r]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    w->imponibile[r]->setText(QString::fromLatin1(testo));
    QTest::keyClick(w->imponibile[r], Qt::Key_Tab);
    QApplication::processEvents();
    QTest::keyClick(w->codiva[r], Qt::Key_Tab);
    QApplication::processEvents();
}

// A purchase window driven by keyboard, as the user types into it.
class FinestraAcquisto : public Acquisti, protected Tastiera {
protected:
    void SetUp() override {
        Acquisti::SetUp();
        if (HasFatalFailure()) return;
        letturaparam.pg_completamento_automatico = 0;
    }
    void TearDown() override {
        // The window is destroyed first, while the company data it was opened on is still set up.
        w.reset();
        Acquisti::TearDown();
    }
    // Keys need an active window, so this waits for it. The assertion leaves only this function: a
    // test must check HasFatalFailure itself before typing. W has to derive from MCFA.
    template <typename W> void mostra() {
        w = std::make_unique<W>();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    std::unique_ptr<MCFA> w;
};
