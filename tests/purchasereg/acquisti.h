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
#include "purchasereg/registrazione.h"
#include "support/archivio.h"
#include "support/record.h"
#include "support/vendite.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

class Acquisti : public testsupport::AziendaVendite {
protected:
    void SetUp() override {
        AziendaVendite::SetUp();
        if (HasFatalFailure()) return;
        RecPc voce;
        ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, codicefornitore, voce), 0);
        voce.pagamento = termine;
        ASSERT_EQ(scrivirecord(hpc, codicefornitore, voce, vmx::PutReplace), 0);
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
        f.righe[0] = {onorari, "100", "22", "22,00"};
        f.righe[1] = {rimborsi, "50", "2I", "11,00"};
        return f;
    }

    template <typename R> std::map<QString, R> tutti(const char* codice) const {
        return testsupport::recordperchiave<R>(nomeannoazienda(QString::fromLatin1(codice)));
    }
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
    std::vector<size_t> quanti() const {
        return {tutti<RecIa>("ia").size(), tutti<RecPp>("pp").size(), tutti<RecTt>("tt").size(),
                tutti<RecSf>("sf").size(), tutti<RecCx>("cx").size()};
    }
    void nessunblocco() const {
        int32_t altro = 0;
        ASSERT_EQ(apriarchivio(nomeannoazienda(QStringLiteral("pr")), altro, passwordarchivio), 0);
        for (const char* nome : {"iv", "mcc", "scafornrd"})
            EXPECT_EQ(VmxLock(altro, nome), 0) << nome;
        VmxClose(altro);
    }

    static inline const QString codicefornitore = QStringLiteral("09201");
};
