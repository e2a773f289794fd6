// The company "AB" ("Studio AB", VAT number 00595000217) in 2015 with the chart of accounts of
// the communication's cases, the VAT table whose 25 codes are their own keys ("0", "01" ..
// "24"), and the register rows of the worked cases written straight into "ia" and "iv".
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "support/azienda.h"
#include "support/record.h"
#include "support/righeregistro.h"
#include "vatlist/datielenco.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// Prepares the company database that the tests of both windows build on. SetUp fills the VAT table
// and the chart of accounts once the base class has opened the company, and the row helpers then
// write to the registers through one shared writer. The registers start without these rows, so a
// test that collects operations has to call acquistiprova or venditeprova before it presses the
// button that reads them. The account codes used in the rows must be among those written by SetUp.
class Spesometro : public testsupport::AziendaTest {
protected:
    Spesometro() {
        // Set in the constructor, so that the company's name, VAT number and year are in place
        // before SetUp runs.
        prova = {QStringLiteral("Studio AB"), QStringLiteral("00595000217"),
                 QStringLiteral("2015")};
    }
    void SetUp() override {
        AziendaTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this test the
        // writes below would go on with no company set up.
        if (HasFatalFailure()) return;
        dataodierna = QStringLiteral("30/12/2015");
        for (int i = 0; i < 25; ++i) {
            // Index 0 gives "0" and not "00"; from 1 on the key has two digits, so 7 gives "07".
            const QString chiave = i == 0 ? QStringLiteral("0") : QString::asprintf("%02d", i);
            // Code "22" alone has a rate. The other codes stay at zero even where a worked row
            // carries VAT on them, as with code "17" below.
            const double aliquota = chiave == QLatin1String("22") ? 22.0 : 0.0;
            ASSERT_EQ(scrivirecord(hciva, chiave,
                                   testsupport::aliquotaiva(chiave, aliquota, chiave),
                                   vmx::PutInsertOrReplace),
                      0);
        }
        struct Voce {
            const char* codice;
            const char* nome;
            const char* tipo;
            const char* partitaiva;
            const char* codicefiscale;
        };
        // Each account stands for a different case: 00012 and 00020 have a tax code but no VAT
        // number, and 00013 has the company's own VAT number, which makes its invoice a
        // self-invoice.
        const Voce voci[] = {
            {"00010", "Alfa & Beta Srl", "f", "00618280499", ""},
            {"00011", "Gamma Spa", "f", "01404480202", ""},
            {"00012", "Delta Snc", "f", "", "01189820689"},
            {"00013", "Studio AB", "f", "00595000217", ""},
            {"00020", "Rossi Mario", "c", "", "RSSMRA80A01H501U"},
            {"00021", "Bianchi Srl", "c", "00520800319", ""},
        };
        for (const Voce& v : voci) {
            RecPc r =
                testsupport::vocepiano(QString::fromLatin1(v.codice), QString::fromUtf8(v.nome),
                                       QString::fromLatin1(v.tipo),
                                       QString::fromLatin1(v.tipo[0] == 'c' ? "00001" : "00002"));
            r.partita_iva = QString::fromLatin1(v.partitaiva);
            r.codice_fiscale = QString::fromLatin1(v.codicefiscale);
            // The new company's own chart may hold those codes already.
            ASSERT_EQ(scrivirecord(hpc, QString::fromLatin1(v.codice), r, vmx::PutInsertOrReplace),
                      0);
        }
    }

    // Page 2 of the worked cases: "08" excluded, "15" VAT not shown, "17" reverse charge.
    static CodiciIva codiciprova() {
        CodiciIva c;
        c.esclusi[0] = QStringLiteral("08");
        c.nonesposta[0] = QStringLiteral("15");
        c.reverse[0] = QStringLiteral("17");
        return c;
    }

    // A registration's rows, each under the registration number given.
    void acquisto(const char* protocollo, const char* fornitore, const char* numero,
                  const char* data, double imponibile, const char* codice, double iva) {
        // The one date given serves for both date arguments, and the total is worked out here:
        // 100.90 and 22.19 give 123.09.
        scrivi(testregistri::acquisto(protocollo, data, numero, data, fornitore, imponibile, codice,
                                      "", iva, imponibile + iva),
               protocollo);
    }
    void scrivi(RecIa r, const char* registrazione) {
        // Five digits become eight: "00001" is stored as "00000001". The record is taken by value,
        // so the caller's copy keeps its own number.
        r.numero_registrazione = QStringLiteral("000") + QString::fromLatin1(registrazione);
        scrittore_(r);
    }
    void vendita(const char* numero, const char* cliente, const char* data, double imponibile,
                 const char* codice, double iva, const char* registrazione) {
        RecIv r = testregistri::vendita(numero, data, cliente, imponibile, codice, "", iva,
                                        imponibile + iva);
        // No zeros are added here, unlike in scrivi, so the caller passes the eight digits in
        // full.
        r.numero_registrazione = QString::fromLatin1(registrazione);
        scrittore_(r);
    }

    // The purchases and sales of the worked cases.
    void acquistiprova() {
        acquisto("00001", "00010", "F-12", "10/01/2015", 100.90, "22", 22.19);
        // Takes back the row above to the cent, so the two add up to zero.
        acquisto("00002", "00010", "NC-3", "12/01/2015", -100.90, "22", -22.19);
        // This row and the next share protocol, number and date: one invoice of 700.00 split over
        // codes "22" and "17".
        acquisto("00003", "00011", "118", "15/01/2015", 500.00, "22", 110.00);
        acquisto("00003", "00011", "118", "15/01/2015", 200.00, "17", 0.00);
        acquisto("00004", "00012", "7", "20/01/2015", 50.00, "22", 11.00);
        acquisto("00005", "00011", "120", "22/01/2015", 80.00, "08", 0.00);
        acquisto("00006", "00013", "AF-1", "25/01/2015", 300.00, "17", 66.00);
        acquisto("00007", "00011", "130", "28/01/2015", 40.00, "15", 8.80);
    }
    void venditeprova() {
        vendita("00005", "00021", "05/02/2015", 1000.00, "22", 220.00, "00000010");
        // Has the same number, "00005", as the sale before it but a later date, a negative amount
        // and a registration of its own. The number alone therefore does not tell the two apart.
        vendita("00005", "00021", "20/02/2015", -200.00, "22", -44.00, "00000011");
        vendita("00006", "00021", "12/03/2015", 500.00, "15", 0.00, "00000013");
        // Written after registration 00000013 although its own number is lower, so the order of
        // writing is not the order of registration.
        vendita("20003", "00020", "10/03/2015", 150.60, "22", 33.13, "00000012");
    }

    // Keeps the cells alone, so that whole lists can be compared at once; the account held by each
    // row has to be checked separately.
    static std::vector<QStringList> celle(const std::vector<RigaOperazione>& righe) {
        std::vector<QStringList> c;
        for (const RigaOperazione& r : righe)
            c.push_back(r.celle);
        return c;
    }

private:
    testregistri::Scrittore scrittore_;
};
