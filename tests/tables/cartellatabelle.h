// A data folder with the company AB and its year 2025: the chart of accounts, the counters and
// every archive of the year, the VAT codes and the payment terms. "pc", "pr" and "civa" are
// open as after the company choice; the message box answers through the test hook.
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
#include "support/cartellaazienda.h"
#include "support/record.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

// Readable texts in the failure messages.
inline void PrintTo(const QString& testo, std::ostream* os) {
    *os << '"' << testo.toStdString() << '"';
}
inline void PrintTo(const QStringList& testi, std::ostream* os) {
    *os << '{';
    for (const QString& t : testi)
        *os << '"' << t.toStdString() << "\" ";
    *os << '}';
}

class CartellaTabelle : public testsupport::CartellaAzienda {
protected:
    CartellaTabelle() : CartellaAzienda("2025") {}

    void SetUp() override {
        CartellaAzienda::SetUp();
        for (int i = 2; i <= 19; ++i) {
            codiciquadrore[i] = i == 6 ? QString() : QStringLiteral("RE%1").arg(i);
            descrizioniquadrore[i] = i == 6 ? QString() : QStringLiteral("Riga %1").arg(i);
        }
        descrizioniquadrore[2] = QStringLiteral("Compensi derivanti dall’attività professionale o "
                                                "artistica");
        creaanno(annolavoro);
        ASSERT_EQ(creaarchivio<RecCiva>(nomeinstallazione("civa")), 0);
        ASSERT_EQ(creaarchivio<RecCpag>(nomeinstallazione("cpag")), 0);
        apripc(0);
        apripr(0);
        apriciva(0);
        ASSERT_EQ(statoarchivio, 0);
        contatore("conto", 57);
        impostaattesacontatore(1, 30);
    }

    void TearDown() override {
        chiudipc(0);
        chiudipr(0);
        chiudiciva(0);
        impostaattesacontatore(50, 10000);
        DataFolderTest::TearDown();
    }

    // The archives of a company-year that the master tables read.
    static void creaanno(const QString& anno) {
        const auto nome = [&](const char* codice) {
            return cartelladati + anno + codiceazienda + QString::fromLatin1(codice);
        };
        ASSERT_EQ(creaarchivio<RecPc>(nome("pc")), 0);
        ASSERT_EQ(creaarchivio<RecPr>(nome("pr")), 0);
        ASSERT_EQ(creaarchivio<RecIa>(nome("ia")), 0);
        ASSERT_EQ(creaarchivio<RecIv>(nome("iv")), 0);
        ASSERT_EQ(creaarchivio<RecIc>(nome("ic")), 0);
        ASSERT_EQ(creaarchivio<RecPp>(nome("pp")), 0);
        ASSERT_EQ(creaarchivio<RecSd>(nome("sd")), 0);
        ASSERT_EQ(creaarchivio<RecSf>(nome("sf")), 0);
        ASSERT_EQ(creaarchivio<RecXx>(nome("xx"), 32768), 0);
        ASSERT_EQ(creaarchivio<RecKra>(nome("kra")), 0);
    }

    static void contatore(const QString& nome, int32_t valore) {
        RecPr r;
        r.valore = valore;
        ASSERT_EQ(scrivirecord(hpr, nome, r, vmx::PutInsertOrReplace), 0);
    }
    static int32_t valorecontatore(const QString& nome) {
        RecPr r;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, nome, r), 0);
        return r.valore;
    }

    // A chart entry written straight into "pc".
    static void voce(const QString& codice, const QString& nome, const QString& tipo,
                     const QString& mastro = QString(), const QString& segno = QString(),
                     const QString& quadro = QString()) {
        const RecPc r = testsupport::vocepiano(codice, nome, tipo, mastro, segno, quadro);
        ASSERT_EQ(scrivirecord(hpc, codice, r, vmx::PutInsert), 0) << codice.toStdString();
    }
    static std::optional<RecPc> leggivoce(const QString& codice) {
        RecPc r;
        if (leggirecord(hpc, 0, vmx::ModeEqual, codice, r) != 0) return std::nullopt;
        return r;
    }
    static int contavoci() {
        int voci = 0;
        RecPc r;
        VmxBOF(hpc, 0);
        while (leggirecord(hpc, 0, vmx::ModeNext, QString(), r) == 0)
            ++voci;
        return voci;
    }

    // The texts of the messages shown since the last call.
    static QStringList messaggi() { return messaggiotest::prendi(); }

    messaggiotest::Ambito hook;
};
