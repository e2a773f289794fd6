// What the document suites share: the fee note issued for Rossi Mario in the company "AB" of
// the sales fixture, and readers of what a registration wrote.
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/modulostandard.h"
#include "documents/registradocumento.h"
#include "support/archivio.h"
#include "support/record.h"
#include "support/vendite.h"

#include <gtest/gtest.h>
#include <map>

class Documenti : public testsupport::AziendaVendite {
protected:
    void SetUp() override {
        AziendaVendite::SetUp();
        if (HasFatalFailure()) return;
        letturaparam.pg_completamento_automatico = 0;
        letturaparam.pg_ritenuta_su_cassa = 0;
    }

    // Lines: "Consulenza" 600,00 and "Parere" 400,00 fees, "Trasferta" 100,00 expenses. Fees
    // 1.000,00 at 22 %, expenses exempt, welfare fund 4 % at 22 %, withholding 20 % on
    // 1.000,00: total 1.168,80, VAT 228,80. Number 12 of 16/12/2026, the standard layout.
    DatiDocumento parcella() const {
        DatiDocumento d;
        d.numero = QStringLiteral("12");
        d.data = QStringLiteral("16/12/2026");
        d.cliente = rossi;
        d.linee[0] = {QStringLiteral("Consulenza"), QStringLiteral("600"), 0};
        d.linee[1] = {QStringLiteral("Parere"), QStringLiteral("400"), 0};
        d.linee[2] = {QStringLiteral("Trasferta"), QStringLiteral("100"), 1};
        d.righe[0] = {onorari, "1000", "22", "220,00", "", ""};
        d.righe[1] = {rimborsi, "100", "E", "", "", ""};
        d.righe[2] = {cassaprev, "1000", "22", "8,80", "4", "40,00"};
        d.righe[4] = {"", "1000", "", "", "20", "200,00"};
        d.totale = QStringLiteral("1168,80");
        d.totaleiva = QStringLiteral("228,8000");
        d.modulo = nomemodulostandard;
        return d;
    }

    template <typename R> std::map<QString, R> tutti(const char* codice) const {
        return testsupport::recordperchiave<R>(nomeannoazienda(QString::fromLatin1(codice)));
    }
    static RecPr contatore(const char* nome) {
        RecPr r;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QString::fromLatin1(nome), r), 0) << nome;
        return r;
    }
    struct Contatori {
        int32_t iv, pp, mcc, xx, scaclird, fv1, fv2, fp;
        bool operator==(const Contatori&) const = default;
    };
    static Contatori contatori() {
        return {contatore("iv").valore,  contatore("pp").valore,       contatore("mcc").valore,
                contatore("xx").valore,  contatore("scaclird").valore, contatore("fv1").valore,
                contatore("fv2").valore, contatore("fp").valore};
    }
    // How many records "iv", "pp", "sd", "cx", "tt" and "xx" hold.
    std::vector<size_t> quanti() const {
        return {tutti<RecIv>("iv").size(), tutti<RecPp>("pp").size(), tutti<RecSd>("sd").size(),
                tutti<RecCx>("cx").size(), tutti<RecTt>("tt").size(), tutti<RecXx>("xx").size()};
    }
    // No counter lock is left and no archive of the save stays open.
    static void nessunblocco() {
        int32_t altro = 0;
        ASSERT_EQ(apriarchivio(nomeannoazienda(QStringLiteral("pr")), altro, passwordarchivio), 0);
        for (const char* nome : {"iv", "mcc", "scaclird"})
            EXPECT_EQ(VmxLock(altro, nome), 0) << nome;
        VmxClose(altro);
        for (const char* codice : {"iv", "pp", "tt", "sd", "cx", "cc", "nx", "xx"})
            EXPECT_EQ(apertearchivio(codice), 0) << codice;
    }
};
