// The company "AB" of 2026 with the installation's VAT codes ("22" in slot 0, "E" at 0 % in
// slot 4, "2I" at 22 % not deductible in slot 12), the print settings set, and a small
// builder that writes register rows and balances straight into the archives, as the sales and
// purchase registrations will.
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "support/azienda.h"
#include "vatsettlement/liquidazione.h"

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& testo, std::ostream* os) {
    *os << '"' << testo.toStdString() << '"';
}
inline void PrintTo(const Importo& importo, std::ostream* os) {
    *os << formattaimporto(importo, 4).toStdString();
}

class RegistriIva : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        impostacostanti();
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 10;
        righepagina = 65;
        marginesinistro = QStringLiteral("10mm");
        marginealto = QStringLiteral("15mm");
        letturaparam.pg_importo_liquidazione_iva = 25.82;
    }
    void TearDown() override {
        letturaparam = RecParam{};
        AziendaTest::TearDown();
    }

    // A purchase row under the month "01".."12".
    void acquisto(const char* mese, const char* codice, double imponibile, double iva) {
        RecIa r;
        r.mese = QString::fromLatin1(mese);
        r.codice_iva = QString::fromLatin1(codice);
        r.imponibile = imponibile;
        r.iva = iva;
        apriia();
        ASSERT_EQ(scrivirecord(hia, chiave(), r, vmx::PutInsert), 0);
        chiudiia();
    }
    // A sales row; split: under split payment.
    void vendita(const char* mese, const char* codice, double imponibile, double iva,
                 bool split = false) {
        RecIv r;
        r.mese = QString::fromLatin1(mese);
        r.codice_iva = QString::fromLatin1(codice);
        r.imponibile = imponibile;
        r.iva = iva;
        if (split) r.split_payment = QStringLiteral("1");
        apriiv();
        ASSERT_EQ(scrivirecord(hiv, chiave(), r, vmx::PutInsert), 0);
        chiudiiv();
    }
    // A row of the receipts register, which no window of the program writes.
    void corrispettivo(const char* mese, double iva) {
        RecIc r;
        r.mese = QString::fromLatin1(mese);
        r.iva = iva;
        apriic();
        ASSERT_EQ(scrivirecord(hic, chiave(), r, vmx::PutInsert), 0);
        chiudiic();
    }
    static void scrivisaldi(const RecSi& s) {
        aprisi();
        ASSERT_EQ(scrivirecord(hsi, QStringLiteral("1"), s, vmx::PutReplace), 0);
        chiudisi();
    }
    static RecSi saldi() {
        RecSi s;
        aprisi();
        EXPECT_EQ(leggirecord(hsi, 0, vmx::ModeEqual, QStringLiteral("1"), s), 0);
        chiudisi();
        return s;
    }
    static RecSi elementi(std::initializer_list<std::pair<int, double>> valori) {
        RecSi s;
        for (const auto& [n, v] : valori)
            impostaelementosi(s, n, v);
        return s;
    }

    // The worked example of March: purchases under "22", "2I" and "E", an ordinary and a
    // split-payment sale under "22", and rows of other months that must not count.
    void esempiomarzo(const char* mese = "03") {
        acquisto(mese, "22", 1000.00, 220.00);
        acquisto(mese, "2I", 100.00, 22.00);
        acquisto(mese, "E", 50.00, 0.0);
        vendita(mese, "22", 2000.00, 440.00);
        vendita(mese, "22", 500.00, 110.00, true);
        acquisto("04", "22", 9000.00, 1980.00);
        vendita("02", "22", 7000.00, 1540.00);
    }

    static Importo euro(double d) { return Importo::dadouble(d); }

private:
    QString chiave() { return QStringLiteral(" %1").arg(++numero_); }
    int numero_ = 0;
};
