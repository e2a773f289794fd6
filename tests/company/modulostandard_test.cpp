// The layout that comes with the installation: created where missing, and a fee note printed
// through it, read back from its PDF.
#include "company/modulostandard.h"
#include "printing/REGVISUAL.h"
#include "printing/cartelladocumenti.h"
#include "printing/designer.h"
#include "printing/stampamodulo.h"
#include "printing/tela.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Parola {
    int pagina;
    double x1, y1, x2;
    QString testo;
};

std::vector<Parola> parolepdf(const QString& pdf) {
    QProcess processo;
    processo.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!processo.waitForFinished(30000) || processo.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << processo.readAllStandardError().toStdString();
        return {};
    }
    static const QRegularExpression voce(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>"
                       "([^<]*)</word>"));
    std::vector<Parola> parole;
    int pagina = 0;
    const QString html = QString::fromUtf8(processo.readAllStandardOutput());
    for (auto it = voce.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        parole.push_back({pagina, m.captured(1).toDouble(), m.captured(2).toDouble(),
                          m.captured(3).toDouble(), m.captured(4)});
    }
    return parole;
}

constexpr double punticm = 72.0 / 2.54;
// A cell's text stands 1 mm (57 twips) in from its sides and 28 twips below its top.
constexpr double rientrotesto = 57.0 / 20.0;
constexpr double scostamentoalto = 28.0 / 20.0;
constexpr double tolleranza = 2.0; // points

class ModuloStandard : public CartellaDocumenti {
protected:
    // Has page 1 the word with its left edge (or its right edge, a destra) at the box edge
    // given in centimetres, on the line whose box top is y?
    ::testing::AssertionResult sta(const std::vector<Parola>& parole, const QString& testo,
                                   double x, double y, bool adestra = false) const {
        const double attesax = adestra ? x * punticm - rientrotesto : x * punticm + rientrotesto;
        const double attesay = y * punticm + scostamentoalto;
        QStringList viste;
        for (const Parola& p : parole) {
            if (p.pagina != 1 || p.testo != testo) continue;
            const double px = adestra ? p.x2 : p.x1;
            if (std::abs(px - attesax) <= tolleranza && std::abs(p.y1 - attesay) <= tolleranza)
                return ::testing::AssertionSuccess();
            viste << QStringLiteral("(%1, %2)").arg(px).arg(p.y1);
        }
        return ::testing::AssertionFailure()
               << testo.toStdString() << " expected at (" << attesax << ", " << attesay
               << "), seen at " << viste.join(' ').toStdString();
    }
};

TEST_F(ModuloStandard, IsCreatedWhereMissingAndOnlyWhereNoLayoutExists) {
    for (const char* codice : {"modulo2", "modulo2c", "modulo2r"})
        ASSERT_EQ(VmxKill(nomeinstallazione(codice).toStdString()), 0);
    creamodulostandard();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    const ModuloCaricato atteso = modulostandard();
    aprimodulo2();
    ModuloCaricato letto;
    ASSERT_TRUE(leggimodulo(nomemodulostandard, letto));
    EXPECT_EQ(letto.corpo, atteso.corpo);
    ASSERT_EQ(letto.campi.size(), atteso.campi.size());
    for (size_t i = 0; i < atteso.campi.size(); ++i) {
        RecModulo2c c = atteso.campi[i];
        c.numero = static_cast<int16_t>(i + 1);
        EXPECT_EQ(letto.campi[i], c) << i;
    }
    EXPECT_EQ(letto.colonne, atteso.colonne);
    chiudimodulo2();

    // Run again, and with a layout of the user's only: nothing is written, nothing is said.
    creamodulostandard();
    aprimodulo2();
    ASSERT_EQ(cancellarecord(hmodulo2, nomemodulostandard), 0);
    chiudimodulo2();
    registramodulo(QStringLiteral("Mio"), moduloprova(5));
    creamodulostandard();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    aprimodulo2();
    EXPECT_FALSE(leggimodulo(nomemodulostandard, letto));
    chiudimodulo2();
}

// On the designer's canvas every caption of the standard layout shows whole in its field.
TEST_F(ModuloStandard, TheDesignerShowsEveryCaptionWhole) {
    for (const char* codice : {"modulo2", "modulo2c", "modulo2r"})
        ASSERT_EQ(VmxKill(nomeinstallazione(codice).toStdString()), 0);
    creamodulostandard();
    REGVISUAL finestra;
    finestra.show();
    finestra.Combo5->setEditText(nomemodulostandard);
    emit finestra.Combo5->lineEdit()->editingFinished();
    int didascalie = 0;
    for (int n = 1; n <= postimassimi; ++n) {
        const EtichettaTela* campo = finestra.tela->LKK(n);
        if (!campo || !campo->isVisible() || campo->testo().startsWith('[')) continue;
        SCOPED_TRACE(campo->testo().toStdString());
        ++didascalie;
        EXPECT_LE(QFontMetricsF(campo->carattere()).horizontalAdvance(campo->testo()),
                  campo->rect().width());
    }
    EXPECT_GE(didascalie, 10); // "Codice fiscale", "Codice iva" and the others
}

TEST_F(ModuloStandard, AFeeNotePrintsEverythingInItsPlace) {
    creamodulostandard();
    RecXx xx = parcella(0, nomemodulostandard);
    const std::pair<const char*, double> righe[] = {{"Consulenza fiscale", 600.0},
                                                    {"Dichiarazione dei redditi", 300.0},
                                                    {"Visura catastale", 100.0},
                                                    {"Rimborso spese viaggio", 50.0}};
    for (int i = 0; i < 4; ++i) {
        xx.righe_descrizione[i + 1] = QString::fromLatin1(righe[i].first);
        xx.righe_importo[i + 1] = righe[i].second;
    }
    xx.imponibile0 = 1000.0, xx.codice_iva0 = "22", xx.iva0 = 220.0;
    xx.imponibile1 = 50.0, xx.codice_iva1 = "22", xx.iva1 = 11.0;
    xx.percentuale_cassa2 = 4.0, xx.importo_cassa2 = 40.0, xx.codice_iva2 = "22", xx.iva2 = 8.8;
    xx.imponibile4 = 1000.0, xx.percentuale_ritenuta = 20.0, xx.importo_ritenuta = 200.0;
    xx.totale_documento = 1129.8;
    registra(QStringLiteral("00000001"), xx);
    tipodocumento = QStringLiteral("fv");
    chiavedocumento = QStringLiteral("00000001");
    antep().stampamodulo();
    ASSERT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::mostrati()[0].testo.toStdString();
    ASSERT_EQ(stampati, std::vector<int>{1});
    const QString pdf = QString::fromStdString(path("parcella.pdf"));
    ASSERT_TRUE(salvapdf(pdf, antep().superficie()));
    const auto parole = parolepdf(pdf);

    // Company, client, number and date.
    EXPECT_TRUE(sta(parole, "Studio", 1.5, 1.0));
    EXPECT_TRUE(sta(parole, "Via", 1.5, 1.8));
    EXPECT_TRUE(sta(parole, "01234567890", 4.3, 2.8));
    EXPECT_TRUE(sta(parole, "Rossi", 11.5, 4.5));
    EXPECT_TRUE(sta(parole, "Corso", 11.5, 5.5));
    EXPECT_TRUE(sta(parole, "10100", 11.5, 6.0));
    EXPECT_TRUE(sta(parole, "Torino", 13.0, 6.0));
    EXPECT_TRUE(sta(parole, "TO", 18.0, 6.0));
    EXPECT_TRUE(sta(parole, "09876543210", 14.3, 6.5));
    EXPECT_TRUE(sta(parole, "RSSMRA70A01L219X", 14.3, 7.0));
    EXPECT_TRUE(sta(parole, "Fattura/parcella", 1.5, 8.0));
    EXPECT_TRUE(sta(parole, "12/2026", 6.7, 8.0));
    EXPECT_TRUE(sta(parole, "15/03/2026", 9.9, 8.0));
    EXPECT_TRUE(sta(parole, "1", 19.5, 8.0, true)); // the page

    // Every line, one body row after the other, the amounts against the right edge.
    double precedente = 0.0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(righe[i].first);
        const QString prima = QString::fromLatin1(righe[i].first).section(' ', 0, 0);
        const auto trovata = std::find_if(parole.begin(), parole.end(),
                                          [&](const Parola& p) { return p.testo == prima; });
        ASSERT_NE(trovata, parole.end());
        EXPECT_NEAR(trovata->x1, 1.5 * punticm + rientrotesto, tolleranza);
        if (i == 0)
            EXPECT_NEAR(trovata->y1, 10.0 * punticm + scostamentoalto, tolleranza);
        else
            EXPECT_NEAR(trovata->y1 - precedente, 0.5 * punticm, 0.1 * punticm);
        precedente = trovata->y1;
        EXPECT_TRUE(sta(parole, formatoimporto(righe[i].second), 19.5,
                        (trovata->y1 - scostamentoalto) / punticm, true));
    }

    // VAT summary: fees, expenses, the pension-fund contribution in its own row, each named.
    const double riga1 = 21.2, riga2 = 21.7, riga3 = 22.2;
    EXPECT_TRUE(sta(parole, "Compensi", 1.5, riga1));
    EXPECT_TRUE(sta(parole, "Rimborso", 1.5, riga2));
    EXPECT_TRUE(sta(parole, "Cassa", 1.5, riga3));
    EXPECT_TRUE(sta(parole, "22", 5.5, riga1));
    // A rate is printed after the blank of its sign (a blank is 0.278 em of Arial).
    EXPECT_TRUE(sta(parole, "22", 7.5 + 0.278 * 10 / punticm, riga1));
    EXPECT_TRUE(sta(parole, "Iva", 9.3, riga1));
    EXPECT_TRUE(sta(parole, "1.000,00", 16.1, riga1, true));
    EXPECT_TRUE(sta(parole, "220,00", 18.5, riga1, true));
    EXPECT_TRUE(sta(parole, "50,00", 16.1, riga2, true));
    EXPECT_TRUE(sta(parole, "11,00", 18.5, riga2, true));
    EXPECT_TRUE(sta(parole, "40,00", 16.1, riga3, true));
    EXPECT_TRUE(sta(parole, "8,80", 18.5, riga3, true));

    // Pension fund and withholding, then the totals.
    // Each label on one line, its "%" on the line of its amount; the second contribution,
    // absent, prints no line.
    for (double y : {23.8, 24.3, 24.8}) {
        const bool trovato = std::any_of(parole.begin(), parole.end(), [y](const Parola& p) {
            return p.testo == "%" && std::abs(p.y1 - (y * punticm + scostamentoalto)) <= tolleranza;
        });
        EXPECT_EQ(trovato, y != 24.3) << y;
    }
    EXPECT_TRUE(sta(parole, "4,00", 7.3, 23.8, true));
    EXPECT_TRUE(sta(parole, "40,00", 9.8, 23.8, true));
    EXPECT_TRUE(sta(parole, "20,00", 7.3, 24.8, true));
    EXPECT_TRUE(sta(parole, "1.090,00", 19.5, 23.8, true));
    EXPECT_TRUE(sta(parole, "239,80", 19.5, 24.3, true));
    EXPECT_TRUE(sta(parole, "1.329,80", 19.5, 24.8, true));
    EXPECT_TRUE(sta(parole, "200,00", 19.5, 25.3, true));
    EXPECT_TRUE(sta(parole, "1.129,80", 19.5, 25.9, true));
    EXPECT_TRUE(sta(parole, "Netto", 12.3, 25.9));

    // The empty second contribution and summary row 4 print no amount.
    for (const Parola& p : parole)
        EXPECT_FALSE(p.testo == "0,00") << p.y1;
}

// The composed page says what the document is, names the VAT row of the fee and that of the
// contribution, and leaves out the rows with no amount.
TEST_F(ModuloStandard, TheHeadingNamesTheKindAndEachVatRowWhatItTaxes) {
    creamodulostandard();
    RecXx xx = parcella(0, nomemodulostandard);
    xx.righe_descrizione[1] = QStringLiteral("Consulenza");
    xx.righe_importo[1] = 1000.0;
    xx.numero_fattura = xx.numero_nota_credito = QStringLiteral("00003");
    xx.numero_proforma = QStringLiteral("3");
    xx.data_nota_credito = xx.data_proforma = xx.data_fattura;
    xx.imponibile0 = 1000.0, xx.codice_iva0 = "22", xx.iva0 = 220.0;
    xx.percentuale_cassa2 = 4.0, xx.importo_cassa2 = 40.0, xx.codice_iva2 = "22", xx.iva2 = 8.8;
    xx.totale_documento = 1268.8;
    registra(QStringLiteral("00000001"), xx);
    chiavedocumento = QStringLiteral("00000001");
    const struct {
        const char* tipo;
        const char* nome;
    } casi[] = {
        {"fv", "Fattura/parcella"}, {"nc", "Nota di credito"}, {"fp", "Fattura/nota proforma"}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.tipo);
        tipodocumento = QString::fromLatin1(caso.tipo);
        antep().stampamodulo();
        ASSERT_TRUE(messaggiotest::mostrati().empty());
        const Superficie& s = antep().superficie();
        ASSERT_EQ(s.numeropagine(), 1);
        const auto testi = s.testipagina(1);
        // The texts of one printed line, left to right.
        const auto linea = [&testi](const QString& primo) {
            const auto inizio = std::find_if(
                testi.begin(), testi.end(), [&](const TestoPagina& t) { return t.testo == primo; });
            QStringList linea;
            if (inizio == testi.end()) return linea;
            std::vector<TestoPagina> stessa;
            for (const TestoPagina& t : testi)
                if (std::abs(t.y - inizio->y) < 1.0) stessa.push_back(t);
            std::sort(stessa.begin(), stessa.end(),
                      [](const TestoPagina& a, const TestoPagina& b) { return a.x < b.x; });
            for (const TestoPagina& t : stessa)
                linea << t.testo;
            return linea;
        };
        EXPECT_EQ(linea(caso.nome).mid(0, 5),
                  QStringList({caso.nome, "n.", "3/2026", "del", "15/03/2026"}));
        EXPECT_EQ(linea("Compensi"),
                  QStringList({"Compensi", "22", " 22", "Iva 22%", "1.000,00", "220,00"}));
        EXPECT_EQ(linea("Cassa previdenziale"),
                  QStringList({"Cassa previdenziale", "22", " 22", "Iva 22%", "40,00", "8,80"}));
        EXPECT_EQ(linea("Cassa previdenziale %").mid(0, 3),
                  QStringList({"Cassa previdenziale %", "4,00", "40,00"}));
        QStringList tutti;
        for (const TestoPagina& t : testi)
            tutti << t.testo;
        // No expenses, no second contribution, no withholding.
        for (const char* assente :
             {"Documento n.", "Rimborso spese", "Cassa previdenziale 2", "Cassa previdenziale 2 %",
              "Ritenuta d'acconto %", "Ritenuta d'acconto", "0,00"})
            EXPECT_FALSE(tutti.contains(QString::fromUtf8(assente))) << assente;
        EXPECT_EQ(tutti.count("22"), 2); // the codes of the two rows printed
    }
}

// On the standard layout a split-payment fee note carries the notation where it always stood:
// 0.5 cm under the top of the net to pay, ending where that box ends, in its font without bold.
TEST_F(ModuloStandard, TheSplitPaymentNotationStandsWhereItAlwaysStood) {
    creamodulostandard();
    RecXx xx = parcella(1, nomemodulostandard);
    xx.split_payment = 1;
    registra(QStringLiteral("00000001"), xx);
    tipodocumento = QStringLiteral("fv");
    chiavedocumento = QStringLiteral("00000001");
    ASSERT_TRUE(antep().stampamodulo());
    ASSERT_TRUE(messaggiotest::mostrati().empty());
    const QString pdf = QString::fromStdString(path("scissione.pdf"));
    ASSERT_TRUE(salvapdf(pdf, antep().superficie()));
    const auto parole = parolepdf(pdf);
    EXPECT_TRUE(sta(parole, "1.000,00", 19.5, 25.9, true)); // the net to pay, less the VAT
    EXPECT_TRUE(sta(parole, "633/1972", 19.5, 26.4, true));

    ContestoCodici contesto;
    letturaxx = xx;
    const auto pagine = impaginamodulo(modulostandard(), contesto);
    ASSERT_EQ(pagine.size(), 1u);
    const RiquadroStampato* dicitura = nullptr;
    for (const OggettoStampato& o : pagine[0].oggetti)
        if (const auto* r = std::get_if<RiquadroStampato>(&o); r && r->testo == diciturascissione)
            dicitura = r;
    ASSERT_NE(dicitura, nullptr);
    EXPECT_DOUBLE_EQ(dicitura->x, 7.5);
    EXPECT_DOUBLE_EQ(dicitura->y, 26.4);
    EXPECT_DOUBLE_EQ(dicitura->larghezza, 12.0);
    EXPECT_EQ(dicitura->allineamento, AltoDestra);
    EXPECT_EQ(dicitura->carattere, QStringLiteral("Arial"));
    EXPECT_EQ(dicitura->dimensione, QStringLiteral("10"));
    EXPECT_FALSE(dicitura->grassetto);
}

} // namespace
