// The register and the unpaid list as the print window lays them on the sheets, at the
// installation's print settings: every page of the layout is one sheet, heading and number
// included, and every text keeps clear of the edges a printer cannot reach.
#include "cashbook/STAPP.h"
#include "cashbook/stampe.h"
#include "cassa.h"
#include "common/parametristampa.h"
#include "common/rec_param.h"
#include "company/installazione.h"
#include "printing/rapporto.h"
#include "support/fogli.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

namespace {

class FogliCassa : public cassatest::Cassa {
protected:
    void SetUp() override {
        Cassa::SetUp();
        impostaparametristampa(parametriinstallazione());
        apripp();
        // Five lines an entry: the rule, two of amounts and two of address.
        for (int i = 0; i < 40; ++i) {
            RecPp v;
            v.data_registrazione = v.data_pagamento =
                QString("202603%1").arg(1 + i % 28, 2, 10, QChar('0'));
            v.tipo = i % 3 ? "c" : "f";
            v.anagrafica = i % 3 ? "90010" : "90012";
            v.numero_documento = QString::number(100 + i);
            v.data_documento = "10/03/2026";
            v.importo_pagato = 1000 + i;
            v.importo_netto = 800 + i;
            v.iva = 176;
            v.ritenuta = 160;
            v.origine = 1;
            ASSERT_EQ(
                scrivirecord(hpp, QString::number(i + 1).rightJustified(8, '0'), v, vmx::PutInsert),
                0);
        }
        chiudipp();
        for (int i = 0; i < 40; ++i)
            scadenza(QString::number(i + 1).rightJustified(8, '0'), "00012",
                     i % 2 ? "90010" : "90011", 100 + i, "20260410", "");
    }

    static Documento anteprima(StampaRegistro& w) {
        w.Check2->setChecked(true);
        return testsupport::documentoinanteprima([&] { w.command1->click(); });
    }
};

TEST_F(FogliCassa, EachPageOfTheRegisterAndTheListIsOneSheetClearOfTheEdges) {
    const struct {
        bool registro;
        const char* alto; // the top margin
        int salto;        // empty lines at the top of every page
    } casi[] = {{true, "10mm", 0}, {true, "15mm", 0}, {true, "10mm", 4}, {false, "10mm", 0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.registro ? "registro " : "elenco ") + c.alto + " salto " +
                     std::to_string(c.salto));
        marginealto = c.alto;
        std::unique_ptr<StampaRegistro> finestra;
        if (c.registro)
            finestra = std::make_unique<STAPP>();
        else
            finestra = std::make_unique<STAPP2>();
        StampaRegistro& w = *finestra;
        OpzioniStampa o;
        if (c.registro) {
            w.text1->setText("01/01/2026");
            w.Text2->setText("31/12/2026");
            o.dal = "01/01/2026";
            o.al = "31/12/2026";
        }
        w.Check4->setChecked(true);
        w.text40->setText(QString::number(c.salto));
        o.progressivo = static_cast<int>(w.text2x->text().toInt());
        o.saltorighe = c.salto;
        o.numerazione = true;
        const StampaComposta attesa = c.registro ? componiregistro(o) : componinonpagate(o);
        ASSERT_GE(attesa.pagine.size(), 3u);

        const Documento d = anteprima(w);
        EXPECT_EQ(d.orientamento, 1);
        EXPECT_EQ(testsupport::testifogli(d), testsupport::righepiene(attesa.pagine));
        EXPECT_EQ(testsupport::testifuoribordo(d, bordofoglio), std::vector<std::string>());
    }
}

// At the most lines a page the parameters window accepts for each size below a 10 mm top margin
// and at more stored before that bound (the register's page closes at its own 55th line or
// before, whatever they say): every sheet of the register and of the list is headed and
// numbered in sequence and holds whole entries, the last the closing rule and the totals under
// its last entry; every entry is printed once, in its order. Forty entries of five lines close
// four pages at their 55th line exactly.
TEST_F(FogliCassa, EverySheetIsHeadedNumberedAndHoldsWholeEntriesAtAnySetting) {
    const struct {
        double dimensione;
        int righe;
        const char* alto; // the top margin
    } impostazioni[] = {{8, 106, "10mm"}, {9, 94, "10mm"},  {10, 85, "10mm"}, {10, 115, "10mm"},
                        {8, 180, "10mm"}, {9, 200, "10mm"}, {10, 40, "90mm"}};
    const QRegularExpression voce("^(\\d{5}) \\d\\d/\\d\\d/2026 ");
    for (const auto& c : impostazioni)
        for (const bool registro : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 pt, %3 righe, margine %4")
                             .arg(registro ? "registro" : "elenco")
                             .arg(c.dimensione)
                             .arg(c.righe)
                             .arg(c.alto)
                             .toStdString());
            dimensionecarattere = c.dimensione;
            righepagina = c.righe;
            marginealto = c.alto;
            std::unique_ptr<StampaRegistro> finestra;
            if (registro)
                finestra = std::make_unique<STAPP>();
            else
                finestra = std::make_unique<STAPP2>();
            StampaRegistro& w = *finestra;
            if (registro) {
                w.text1->setText("01/01/2026");
                w.Text2->setText("31/12/2026");
            }
            w.Check4->setChecked(true);
            w.text10->setText("3");
            const int primo = w.text2x->text().toInt();
            const std::vector<std::string> fogli = testsupport::testifogli(anteprima(w));
            ASSERT_GE(fogli.size(), 2u);
            QStringList numeri;
            for (size_t f = 0; f < fogli.size(); ++f) {
                const QStringList righe = QString::fromStdString(fogli[f]).split(u'\n');
                ASSERT_GT(righe.size(), 10) << f;
                EXPECT_EQ(righe[0], rigarapporto(140)) << f;
                EXPECT_EQ(righe[2], QString("Azienda di prova").leftJustified(125) + " " +
                                        QString::number(3 + static_cast<int>(f)))
                    << f;
                // The heading's lines (nine of the register, eight of the list), then an entry.
                const int testata = registro ? 9 : 8;
                EXPECT_EQ(righe[testata], QString(140, '-')) << f;
                EXPECT_TRUE(voce.match(righe[testata + 1]).hasMatch()) << f;
                for (const QString& r : righe)
                    if (const auto m = voce.match(r); m.hasMatch()) numeri << m.captured(1);
                const bool ultimo = f + 1 == fogli.size();
                EXPECT_EQ(righe[righe.size() - (ultimo ? 2 : 1)], rigarapporto(140)) << f;
                if (ultimo) {
                    EXPECT_TRUE(righe.last().startsWith("Totali progressivi:"));
                }
            }
            QStringList attesi;
            for (int i = 0; i < 40; ++i)
                attesi << QString::number(primo + i).rightJustified(5, '0');
            EXPECT_EQ(numeri, attesi);
        }
}

} // namespace
