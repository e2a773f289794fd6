// The cash-book fixture: the company's year with two clients, a supplier, a revenue account, a
// bank account and the cash, and builders that write VAT registrations and due dates straight
// into their archives as the sales and purchase windows will.
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "support/archivio.h"
#include "support/azienda.h"
#include "support/record.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <map>

namespace cassatest {

// One VAT row of a registration: net and VAT, with the split-payment mark when asked.
struct RigaIva {
    double imponibile;
    double iva;
    bool split = false;
};

struct Fattura {
    QString registrazione; // eight digits
    QString numero;        // as "iv" keeps it: "00012"
    QString data;          // dd/mm/yyyy
    QString cliente;
    double compensi = 0, spese = 0, cassa = 0, ritenuta = 0, totale = 0;
    QString conto = QStringLiteral("90020");
};

class Cassa : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        creacccx();
        for (const auto& [codice, voce] : std::map<QString, RecPc>{
                 {"90010", testsupport::vocepiano("90010", "Rossi & Figli", "c", "00001")},
                 {"90011", testsupport::vocepiano("90011", "Bianchi Anna", "c", "00001")},
                 {"90012", testsupport::vocepiano("90012", "Carta Srl", "f", "00002")},
                 {"90020",
                  testsupport::vocepiano("90020", "Compensi di prova", "cc", "00003", "r")},
                 {"90021",
                  testsupport::vocepiano("90021", "Cancelleria di prova", "cc", "00004", "c")}}) {
            RecPc v = voce;
            v.indirizzo = "Via " + v.descrizione.left(5);
            v.cap = "20100";
            v.citta = "Milano";
            v.provincia = "MI";
            ASSERT_EQ(scrivirecord(hpc, codice, v, vmx::PutInsert), 0);
        }
        apricc();
        RecCc banca;
        banca.descrizione = "Banca Uno";
        ASSERT_EQ(scrivirecord(hcc, "00001", banca, vmx::PutInsert), 0);
        chiudicc();
    }

    static QString nome(const char* codice) { return nomeannoazienda(QString::fromLatin1(codice)); }

    // The rows of a sales registration, in this year's register or in another year's.
    static void registravendita(const Fattura& f, std::initializer_list<RigaIva> righe,
                                const QString& archivio = QString()) {
        int32_t h = 0;
        ASSERT_EQ(apriarchivio(archivio.isEmpty() ? nome("iv") : archivio, h, passwordarchivio), 0);
        static int progressivo = 0;
        for (const RigaIva& r : righe) {
            RecIv iv;
            iv.numero_documento = f.numero;
            iv.data_documento = f.data;
            iv.cliente = f.cliente;
            iv.imponibile = r.imponibile;
            iv.iva = r.iva;
            iv.conto = f.conto;
            iv.numero_registrazione = f.registrazione;
            iv.split_payment = r.split ? QStringLiteral("1") : QString();
            iv.imponibile_compensi = f.compensi;
            iv.imponibile_spese = f.spese;
            iv.cassa_previdenza = f.cassa;
            iv.ritenuta = f.ritenuta;
            iv.totale_documento = f.totale;
            ASSERT_EQ(scrivirecord(h, " " + QString::number(++progressivo), iv, vmx::PutInsert), 0);
        }
        VmxClose(h);
    }

    // Of an invoice dated 10/03/2026 unless datafattura (yyyymmdd) says otherwise.
    static void scadenza(const QString& chiave, const char* numero, const char* cliente,
                         double importo, const char* data, const QString& registrazione,
                         const char* pagata = "", const char* datafattura = "20260310") {
        RecSd s =
            testsupport::scadenzacliente(numero, datafattura, cliente, importo, data, pagata, "rd");
        s.scd_registrazione = registrazione;
        aprisd();
        ASSERT_EQ(scrivirecord(hsd, chiave, s, vmx::PutInsert), 0);
        chiudisd();
    }

    static std::map<QString, RecPp> voci() {
        return testsupport::recordperchiave<RecPp>(nome("pp"));
    }
    static std::map<QString, RecCx> movimenti() {
        return testsupport::recordperchiave<RecCx>(nome("cx"));
    }
    static std::map<QString, RecSd> scadenze() {
        return testsupport::recordperchiave<RecSd>(nome("sd"));
    }
    static double saldo(const char* conto) {
        return testsupport::recordperchiave<RecCc>(nome("cc"))[QString::fromLatin1(conto)].saldo;
    }
    static int32_t contatore(const char* nomecontatore) {
        RecPr r;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QString::fromLatin1(nomecontatore), r), 0);
        return r.valore;
    }
};

} // namespace cassatest
