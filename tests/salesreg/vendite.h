// What the sales registration suites share: the fee note of the worked example and readers of
// what a save wrote.
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "salesreg/registrazione.h"
#include "support/archivio.h"
#include "support/record.h"
#include "support/tastiera.h"
#include "support/vendite.h"

#include <QApplication>
#include <QTest>
#include <map>

class Vendite : public testsupport::AziendaVendite {
protected:
    // Fees 1.000,00 at 22 %, expenses 100,00 exempt, welfare fund 4 % on 1.000,00 at 22 %,
    // withholding 20 % on 1.000,00: total 1.168,80, VAT 228,80. Number 12 for Rossi Mario.
    FatturaVendita esempio() const {
        FatturaVendita f;
        f.dataregistrazione = QStringLiteral("16/12/2026");
        f.numero = QStringLiteral("12");
        f.datadocumento = QStringLiteral("16/12/2026");
        f.cliente = rossi;
        f.totale = QStringLiteral("1168,80");
        f.totaleiva = QStringLiteral("228,8000");
        f.righe[0] = {onorari, "1000", "22", "220,00", "", ""};
        f.righe[1] = {rimborsi, "100", "E", "", "", ""};
        f.righe[2] = {cassaprev, "1000", "22", "8,80", "4", "40,00"};
        f.righe[4] = {"", "1000", "", "", "20", "200,00"};
        return f;
    }

    template <typename R> std::map<QString, R> tutti(const char* codice) const {
        return testsupport::recordperchiave<R>(nomeannoazienda(QString::fromLatin1(codice)));
    }
    int32_t contatore(const char* nome) const {
        RecPr r;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QString::fromLatin1(nome), r), 0) << nome;
        return r.valore;
    }
    struct Contatori {
        int32_t iv, pp, dati, mcc, scaclird;
        bool operator==(const Contatori&) const = default;
    };
    Contatori contatori() const {
        return {contatore("iv"), contatore("pp"), contatore("dati"), contatore("mcc"),
                contatore("scaclird")};
    }
    double saldo(const QString& conto) const {
        auto conti = tutti<RecCc>("cc");
        return conti[conto].saldo;
    }
    // How many records each archive a save writes holds.
    std::vector<size_t> quanti() const {
        return {tutti<RecIv>("iv").size(), tutti<RecPp>("pp").size(), tutti<RecTt>("tt").size(),
                tutti<RecSd>("sd").size(), tutti<RecCx>("cx").size()};
    }
    // No counter lock is left: another holder gets each at once.
    void nessunblocco() const {
        int32_t altro = 0;
        ASSERT_EQ(apriarchivio(nomeannoazienda(QStringLiteral("pr")), altro, passwordarchivio), 0);
        for (const char* nome : {"iv", "mcc", "scaclird"})
            EXPECT_EQ(VmxLock(altro, nome), 0) << nome;
        VmxClose(altro);
        for (const char* codice : {"iv", "pp", "tt", "sd", "cx", "cc", "nx"})
            EXPECT_EQ(apertearchivio(codice), 0) << codice;
    }
};
