// The pages of a document through a layout, worked out as data and then laid on a surface.
#include "cartelladocumenti.h"
#include "common/archivi.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "printing/caratteri.h"
#include "printing/codici.h"
#include "printing/disegno.h"
#include "printing/misure.h"
#include "printing/stampamodulo.h"
#include "support/parolepdf.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

const RiquadroStampato* riquadro(const PaginaStampata& pagina, const QString& testo) {
    for (const OggettoStampato& o : pagina.oggetti)
        if (const auto* r = std::get_if<RiquadroStampato>(&o); r && r->testo == testo) return r;
    return nullptr;
}

const CorpoStampato& corpo(const PaginaStampata& pagina) {
    for (const OggettoStampato& o : pagina.oggetti)
        if (const auto* c = std::get_if<CorpoStampato>(&o)) return *c;
    throw std::runtime_error("no body");
}

int linee(const PaginaStampata& pagina) {
    int n = 0;
    for (const OggettoStampato& o : pagina.oggetti)
        n += std::holds_alternative<LineaStampata>(o);
    return n;
}

RecXx documento(const std::vector<int>& righe) {
    RecXx xx;
    for (int i : righe) {
        xx.righe_descrizione[i] = QStringLiteral("Prestazione %1").arg(i);
        xx.righe_importo[i] = 10.0 * i;
    }
    xx.totale_documento = 1220.0;
    return xx;
}

class Impaginazione : public ::testing::Test {
protected:
    void TearDown() override {
        letturaxx = RecXx{};
        letturapc = RecPc{};
    }
    ContestoCodici contesto;
};

TEST_F(Impaginazione, TheHeadOnEveryPageTheBodyRowsAcrossTheTailOnTheLast) {
    std::vector<int> righe;
    for (int i = 1; i <= 25; ++i)
        righe.push_back(i);
    letturaxx = documento(righe);
    letturapc.descrizione = QStringLiteral("Rossi Mario");
    const auto pagine = impaginamodulo(moduloprova(10), contesto);
    ASSERT_EQ(pagine.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const PaginaStampata& pagina = pagine[p];
        EXPECT_NE(riquadro(pagina, QString::number(p + 1)), nullptr); // [010]
        EXPECT_NE(riquadro(pagina, QStringLiteral("INTESTAZIONE")), nullptr);
        EXPECT_NE(riquadro(pagina, QStringLiteral("Rossi Mario")), nullptr);
        EXPECT_EQ(riquadro(pagina, QStringLiteral("MAI")), nullptr);
        EXPECT_EQ(riquadro(pagina, QStringLiteral("NESSUNO")), nullptr);
        const bool ultima = p == 2;
        EXPECT_EQ(riquadro(pagina, QStringLiteral("FINE")) != nullptr, ultima);
        EXPECT_EQ(riquadro(pagina, QStringLiteral("1.220,00")) != nullptr, ultima);
        EXPECT_EQ(linee(pagina), ultima ? 2 : 1);
        const CorpoStampato& c = corpo(pagina);
        ASSERT_EQ(c.righe.size(), 10u);
        ASSERT_EQ(c.colonne.size(), 3u);
        for (int r = 0; r < 10; ++r) {
            const int linea = p * 10 + r + 1;
            const bool piena = linea <= 25;
            EXPECT_EQ(c.righe[r][0], piena ? QStringLiteral("Prestazione %1").arg(linea) : "");
            EXPECT_EQ(c.righe[r][1], piena ? formatoimporto(10.0 * linea) : "");
            EXPECT_EQ(c.righe[r][2], QStringLiteral("*")); // a fixed text fills every row
        }
    }
    EXPECT_EQ(contesto.paginacorrente, 3);
    EXPECT_EQ(contesto.rigacorrente, 30);
}

// Any layout that prints the net to pay of a split-payment document prints it less the VAT,
// and the notation under it: ending where the field ends, or from where it starts when the
// field is too near the paper's left edge, narrowed where the paper ends (where its words,
// wrapped in a box past the paper, would run off it); on every page for a field of the head. A
// document without the mark prints its total and no notation.
TEST_F(Impaginazione, TheNetToPayOfASplitPaymentDocumentComesWithItsNotation) {
    struct Caso {
        int16_t sezione;
        double x, y, larghezza, altezza;
        double xdicitura, ydicitura, larghezzadicitura;
        int allineamento;
    };
    const Caso casi[] = {
        {2, 15.0, 27.0, 4.0, 0.0, 7.0, 27.5, 12.0, AltoDestra},
        {1, 2.0, 4.0, 3.0, 0.8, 2.0, 4.8, 12.0, AltoSinistra},
        {2, 10.0, 20.0, 1.9, 0.0, 10.0, 20.5, 11.0, AltoSinistra},
    };
    for (const Caso& caso : casi) {
        for (const bool split : {true, false}) {
            SCOPED_TRACE(testing::Message() << "section " << caso.sezione << " split " << split);
            ModuloCaricato m = moduloprova(10);
            m.campi.erase(m.campi.begin() + 4); // the test layout's own "[100]"
            RecModulo2c netto = riquadroprova(caso.sezione, caso.x, caso.y, caso.larghezza,
                                              QStringLiteral("[100]"));
            netto.altezza = caso.altezza;
            netto.grassetto = 1;
            m.campi.push_back(netto);
            letturaxx = documento({1, 15});
            letturaxx.totale_documento = 2137.60;
            letturaxx.iva0 = 440.0;
            letturaxx.iva2 = 17.60;
            letturaxx.iva4 = 88.0; // the withholding's row holds no VAT that counts
            letturaxx.split_payment = split ? 1 : 0;
            const auto pagine = impaginamodulo(m, contesto);
            ASSERT_EQ(pagine.size(), 2u);
            for (size_t p = 0; p < pagine.size(); ++p) {
                const bool stampato = caso.sezione == 1 || p == 1;
                const QString importo = split ? "1.680,00" : "2.137,60";
                EXPECT_EQ(riquadro(pagine[p], importo) != nullptr, stampato) << p;
                const RiquadroStampato* d = riquadro(pagine[p], diciturascissione);
                ASSERT_EQ(d != nullptr, stampato && split) << p;
                if (!d) continue;
                EXPECT_DOUBLE_EQ(d->x, caso.xdicitura);
                EXPECT_DOUBLE_EQ(d->y, caso.ydicitura);
                EXPECT_NEAR(d->larghezza, caso.larghezzadicitura, 0.02); // A4: 20.99 cm
                EXPECT_EQ(d->allineamento, caso.allineamento);
                EXPECT_FALSE(d->grassetto);
            }
        }
    }
}

// The words of the split-payment notation on a page read back from its PDF, in order; empty
// when they are not all there one after the other.
std::vector<testsupport::Parola> paroledicitura(const std::vector<testsupport::Parola>& parole) {
    const QStringList attese = diciturascissione.split(QLatin1Char(' '));
    for (size_t i = 0; i + attese.size() <= parole.size(); ++i) {
        bool tutte = true;
        for (qsizetype k = 0; k < attese.size() && tutte; ++k)
            tutte = parole[i + k].testo == attese[k];
        if (tutte) return {parole.begin() + i, parole.begin() + i + attese.size()};
    }
    return {};
}

bool sovrapposte(const testsupport::Parola& a, const testsupport::Parola& b) {
    constexpr double tolleranza = 0.1; // points: words of two lines set close may touch
    return a.x < b.xfine - tolleranza && b.x < a.xfine - tolleranza && a.y < b.yfine - tolleranza &&
           b.y < a.yfine - tolleranza;
}

// The tenths of a centimetre from the paper's top where the notation's box could stand on the
// page (drawn without it): whole on the paper, its words on nothing the page prints, half a point
// off a line. Tried at every tenth, whatever the page holds.
std::vector<int> postiliberi(const PaginaStampata& pagina, RiquadroStampato dicitura) {
    PaginaStampata senza = pagina;
    std::erase_if(senza.oggetti, [](const OggettoStampato& o) {
        const auto* r = std::get_if<RiquadroStampato>(&o);
        return r && r->testo == diciturascissione;
    });
    const auto comporre = [](Superficie& s, const std::vector<PaginaStampata>& pagine) {
        preparasuperficiemodulo(s, QString());
        disegnamodulo(s, pagine);
        return s.documento().pagine.front().elementi;
    };
    Superficie s;
    std::vector<QRectF> occupati;
    const auto pieni = comporre(s, {senza});
    Ingombri sullapagina(s.documento());
    for (const ElementoPagina& e : pieni) {
        QRectF r = sullapagina(e);
        if (std::holds_alternative<LineaPagina>(e)) r.adjust(-10, -10, 10, 10);
        if (!r.isEmpty()) occupati.push_back(r);
    }
    dicitura.y = 0.0;
    dicitura.coloresfondo = colorenero; // to show its box
    Superficie sola;
    const auto elementi = comporre(sola, {PaginaStampata{{dicitura}}});
    Ingombri ingombri(sola.documento());
    QRectF cella;
    std::vector<QRectF> parole;
    for (const ElementoPagina& e : elementi) {
        if (const auto* c = std::get_if<RiquadroPagina>(&e))
            cella = QRectF(c->x, c->y, c->larghezza, c->altezza);
        else if (std::holds_alternative<TestoPagina>(e))
            parole.push_back(ingombri(e));
    }
    const double carta = sola.documento().altezzacarta;
    std::vector<int> liberi;
    for (int decimo = 0; decimo * twipscentimetro / 10.0 + cella.bottom() <= carta; ++decimo) {
        const double dy = decimo * twipscentimetro / 10.0;
        if (std::none_of(parole.begin(), parole.end(), [&](const QRectF& p) {
                return std::any_of(occupati.begin(), occupati.end(), [&](const QRectF& o) {
                    return p.translated(0, dy).intersects(o);
                });
            }))
            liberi.push_back(decimo);
    }
    return liberi;
}

// The split-payment notation beside a net to pay of 12 to 16 points, on a box as high as the
// designer makes a new one or of its text's own height, with the layout's text just under the net
// (listed after it or before it) or just over it: read back from the PDF, its words are whole and
// lie on no word the page prints, and on the page nothing drawn after them (a background, a line,
// a text) lies over them, nor do they lie on a line or a coloured background drawn before. With
// nothing in the way it stays where it always stood, 0.5 cm under the top of the box. A page where
// it finds no room at all says so and carries no notation. Where it is moved, no free place is
// nearer to the first (under its box), on either side: a net to pay in a tall box at the page's
// foot under a grey band has it between its amount and the paper's foot. Two nets to pay side by
// side have their notations apart.
TEST_F(Impaginazione, TheSplitPaymentNotationCoversNothingAndNothingCoversIt) {
    marginesinistro = marginealto = QStringLiteral("15mm");
    caratterestampa = QStringLiteral("Courier New");
    dimensionecarattere = 10;
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    constexpr double alto = 24.0; // the net to pay's top, unless the case says otherwise
    struct Vicino {
        double y;   // from the net to pay's top
        bool prima; // listed before the net to pay in the layout
        uint32_t sfondo = colorebianco;
        double x = 2.0, larghezza = 17.0, altezza = 0.5;
        bool netto = false; // another net to pay, in the net to pay's font, not bank details
    };
    struct Caso {
        const char* nome;
        const char* dimensione;
        double altezza; // of the net-to-pay box, 0 its text's own
        std::vector<Vicino> vicini;
        bool posto = true;
        bool alsuoposto = false; // 0.5 cm under the box's top, as it always stood
        double netto = alto;
    };
    const uint32_t grigio = 0xC0C0C0;
    const Caso casi[] = {
        {"12 pt alone", "12", 0.5, {}, true, true},
        {"14 pt alone", "14", 0.5, {}},
        {"16 pt alone", "16", 0.5, {}},
        {"16 pt of its own height", "16", 0.0, {}},
        {"12 pt, bank details under it", "12", 0.5, {{0.5, false}}},
        {"12 pt, bank details under it listed before", "12", 0.5, {{0.5, true}}},
        {"14 pt, bank details under it and a total over it",
         "14",
         0.5,
         {{0.55, false}, {-0.5, true}}},
        {"16 pt, text just over and just under it",
         "16",
         0.5,
         {{-0.45, false}, {0.6, false}, {1.1, true}}},
        {"16 pt, its own height, a grey band under it", "16", 0.0, {{0.7, true, grigio}}},
        {"14 pt, grey over it and from 1.9 cm under its top",
         "14",
         0.5,
         {{-alto, true, grigio, 0.0, 21.0, alto}, {1.9, false, grigio, 0.0, 21.0, 3.8}}},
        {"12 pt, a grey page", "12", 0.5, {{-alto, true, grigio, 0.0, 21.0, 29.7}}, false},
        {"12 pt, another net to pay on its left",
         "12",
         0.5,
         {{0.0, false, colorebianco, 2.0, 4.5, 0.5, true}},
         true,
         true},
        {"12 pt, 2 cm high at 27 cm under a grey band",
         "12",
         2.0,
         {{-27.0, true, grigio, 0.0, 21.0, 27.0}},
         true,
         false,
         27.0},
        {"12 pt, 2 cm high at 27.5 cm under a grey band",
         "12",
         2.0,
         {{-27.5, true, grigio, 0.0, 21.0, 27.5}},
         true,
         false,
         27.5},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ModuloCaricato m = moduloprova(10);
        m.campi.erase(m.campi.begin() + 4); // the test layout's own "[100]"
        std::vector<RecModulo2c> prima, dopo;
        for (const Vicino& v : caso.vicini) {
            RecModulo2c c = riquadroprova(
                2, v.x, caso.netto + v.y, v.larghezza,
                v.netto
                    ? QStringLiteral("[100]")
                    : QStringLiteral("IBAN IT60X0542811101000000123456 Banca Popolare di Sondrio"));
            if (v.netto) c.dimensione = QString::fromLatin1(caso.dimensione);
            c.altezza = v.altezza;
            c.colore_sfondo = v.sfondo;
            (v.prima ? prima : dopo).push_back(c);
        }
        m.campi.insert(m.campi.end(), prima.begin(), prima.end());
        RecModulo2c netto = riquadroprova(2, 15.0, caso.netto, 4.5, QStringLiteral("[100]"),
                                          QStringLiteral("Destra"));
        netto.dimensione = QString::fromLatin1(caso.dimensione);
        netto.altezza = caso.altezza;
        netto.grassetto = 1;
        m.campi.push_back(netto);
        m.campi.insert(m.campi.end(), dopo.begin(), dopo.end());
        letturaxx = documento({1, 2});
        letturaxx.totale_documento = 2137.60;
        letturaxx.iva0 = 440.0;
        letturaxx.iva2 = 17.60;
        letturaxx.split_payment = 1;

        const auto pagine = impaginamodulo(m, contesto);
        ASSERT_EQ(pagine.size(), 1u);
        const RiquadroStampato* d = riquadro(pagine[0], diciturascissione);
        EXPECT_EQ(pagine[0].dicituresenzaposto, caso.posto ? 0 : 1);
        ASSERT_EQ(d != nullptr, caso.posto);
        if (!d) continue;
        if (caso.alsuoposto) {
            EXPECT_DOUBLE_EQ(d->y, alto + 0.5);
        }
        const int primo = static_cast<int>(
            std::lround((caso.netto + (caso.altezza > 0.0 ? caso.altezza : 0.5)) * 10));
        const int posto = static_cast<int>(std::lround(d->y * 10));
        const std::vector<int> liberi = postiliberi(pagine[0], *d);
        EXPECT_NE(std::find(liberi.begin(), liberi.end(), posto), liberi.end());
        for (const int libero : liberi)
            EXPECT_GE(std::abs(libero - primo), std::abs(posto - primo)) << libero;
        EXPECT_FALSE(d->coloresfondo);

        Superficie s;
        s.impostaanteprima(true);
        preparasuperficiemodulo(s, QStringLiteral("Prova"));
        disegnamodulo(s, pagine);
        ASSERT_TRUE(s.chiudidocumento());
        const QString pdf = cartella.filePath(QStringLiteral("prova.pdf"));
        ASSERT_TRUE(salvapdf(pdf, s));
        const auto parole = testsupport::parole(pdf);
        const auto dicitura = paroledicitura(parole);
        ASSERT_FALSE(dicitura.empty());
        EXPECT_TRUE(std::any_of(parole.begin(), parole.end(), [](const testsupport::Parola& p) {
            return p.testo == "1.680,00";
        }));
        for (const testsupport::Parola& p : parole) {
            for (const testsupport::Parola& w : dicitura) {
                if (w.x == p.x && w.y == p.y && w.testo == p.testo) continue;
                EXPECT_FALSE(sovrapposte(w, p))
                    << w.testo.toStdString() << " over " << p.testo.toStdString();
            }
        }

        // On the page itself: what is drawn before and after the notation's words.
        const Documento& documento = s.documento();
        const auto& elementi = documento.pagine[0].elementi;
        Ingombri ingombri(documento);
        std::vector<QRectF> parolesue;
        std::vector<size_t> indici;
        for (size_t i = 0; i < elementi.size(); ++i)
            if (const auto* t = std::get_if<TestoPagina>(&elementi[i]);
                t && diciturascissione.contains(t->testo) && t->testo.contains(' ')) {
                parolesue.push_back(ingombri(elementi[i]));
                indici.push_back(i);
            }
        ASSERT_FALSE(indici.empty());
        for (size_t i = 0; i < elementi.size(); ++i) {
            if (std::find(indici.begin(), indici.end(), i) != indici.end()) continue;
            QRectF r = ingombri(elementi[i]);
            const auto* fondo = std::get_if<RiquadroPagina>(&elementi[i]);
            if (fondo && i > indici.front()) // a white one covers as well
                r = QRectF(fondo->x, fondo->y, fondo->larghezza, fondo->altezza);
            if (std::holds_alternative<LineaPagina>(elementi[i])) r.adjust(-1, -1, 1, 1);
            for (const QRectF& w : parolesue)
                EXPECT_FALSE(w.intersects(r)) << "element " << i << " of " << elementi.size();
        }
        // Nor do the lines of two notations on the page lie over each other.
        for (size_t i = 0; i < parolesue.size(); ++i)
            for (size_t k = i + 1; k < parolesue.size(); ++k)
                EXPECT_FALSE(parolesue[i].intersects(parolesue[k])) << i << " and " << k;
    }
}

// A layout that prints no net to pay carries the notation of a split-payment document all the
// same, once, on the last page: under all that page prints, ending 1.5 cm from the paper's right
// edge, in the print font.
TEST_F(Impaginazione, ALayoutWithoutANetToPayCarriesTheNotationOnItsLastPage) {
    caratterestampa = QStringLiteral("Courier New");
    dimensionecarattere = 10;
    ModuloCaricato m = moduloprova(10);
    m.campi.erase(m.campi.begin() + 4); // the test layout's own "[100]"
    for (const bool split : {true, false}) {
        SCOPED_TRACE(split);
        letturaxx = documento({1, 15});
        letturaxx.split_payment = split ? 1 : 0;
        const auto pagine = impaginamodulo(m, contesto);
        ASSERT_EQ(pagine.size(), 2u);
        EXPECT_EQ(riquadro(pagine[0], diciturascissione), nullptr);
        const RiquadroStampato* d = riquadro(pagine[1], diciturascissione);
        ASSERT_EQ(d != nullptr, split);
        if (!d) continue;
        EXPECT_EQ(pagine[1].dicituresenzaposto, 0);
        EXPECT_NEAR(d->x + d->larghezza, 19.5, 0.01);
        EXPECT_EQ(d->allineamento, AltoDestra);
        EXPECT_EQ(d->carattere, QStringLiteral("Courier New"));
        const RiquadroStampato* fine = riquadro(pagine[1], QStringLiteral("FINE"));
        ASSERT_NE(fine, nullptr);
        EXPECT_GT(d->y, fine->y + 0.4); // the lowest box of the page, in a 10-point line
    }
}

TEST_F(Impaginazione, PagesAreTheLinesOverTheBodyRowsRoundedUp) {
    struct Caso {
        std::vector<int> righe;
        int righecorpo;
        size_t pagine;
    };
    const Caso casi[] = {
        {{}, 10, 1},
        {{1, 2, 3}, 10, 1},
        {{1, 2, 3, 4, 5, 10}, 10, 1}, // gaps count like any line
        {{1, 11}, 10, 2},
        {{1, 25}, 10, 3},
        {{1, 60}, 20, 3}, // past the 50th line
        {{100}, 1, 100},
        {{7}, 999, 1},
    };
    for (const Caso& caso : casi) {
        letturaxx = documento(caso.righe);
        const auto pagine = impaginamodulo(moduloprova(caso.righecorpo), contesto);
        EXPECT_EQ(pagine.size(), caso.pagine) << caso.righe.size() << " / " << caso.righecorpo;
    }
    // The last line shows in its own row.
    letturaxx = documento({1, 60});
    const auto pagine = impaginamodulo(moduloprova(20), contesto);
    EXPECT_EQ(corpo(pagine[2]).righe[19][0], QStringLiteral("Prestazione 60"));
    EXPECT_EQ(corpo(pagine[0]).righe[1][0], QString());
}

TEST_F(Impaginazione, ALayoutWithoutBodyRowsGivesNoPage) {
    letturaxx = documento({1, 2});
    for (int righe : {0, -3})
        EXPECT_TRUE(impaginamodulo(moduloprova(righe), contesto).empty()) << righe;
}

TEST_F(Impaginazione, AnUnknownBorderTextKeepsTheBorderDrawnBefore) {
    ModuloCaricato m = moduloprova(2);
    m.campi.clear();
    auto campo = [&m](const char* bordi, const char* testo) {
        RecModulo2c c = riquadroprova(1, 1, 1, 1, QString::fromLatin1(testo));
        c.bordi = QString::fromLatin1(bordi);
        m.campi.push_back(c);
    };
    campo("Qualsiasi", "a");
    campo("In alto/basso", "b");
    campo("", "c");
    campo("In basso", "d");
    m.corpo.bordi = QStringLiteral("Strano");
    m.campi.push_back(riquadroprova(2, 1, 1, 1, QStringLiteral("coda")));
    m.campi.back().bordi = QStringLiteral("?");
    m.campi.back().allineamento = QStringLiteral("Giustif.");
    letturaxx = RecXx{};
    const auto pagine = impaginamodulo(m, contesto);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(riquadro(pagine[0], "a")->bordo, BordoTabella::Nessuno);
    EXPECT_EQ(riquadro(pagine[0], "b")->bordo, BordoTabella::SopraSotto);
    EXPECT_EQ(riquadro(pagine[0], "c")->bordo, BordoTabella::SopraSotto);
    EXPECT_EQ(riquadro(pagine[0], "d")->bordo, BordoTabella::SoloSotto);
    EXPECT_EQ(corpo(pagine[0]).bordo, BordoTabella::SoloSotto);
    EXPECT_EQ(riquadro(pagine[0], "coda")->bordo, BordoTabella::SoloSotto);
    EXPECT_EQ(riquadro(pagine[0], "coda")->allineamento, AltoSinistra);
}

TEST_F(Impaginazione, PicturesComeOnlyFromTheLayoutPicturesFolder) {
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    cartelladati = cartella.path() + QLatin1Char('/');
    ASSERT_TRUE(QDir(cartella.path()).mkdir(QStringLiteral("ImmaginiModuli")));
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(cartelladati + QStringLiteral("ImmaginiModuli/logo.png")));
    ASSERT_TRUE(logo.save(cartelladati + QStringLiteral("fuori.png")));
    ASSERT_TRUE(QFile(cartelladati + QStringLiteral("ImmaginiModuli/rotta.png"))
                    .open(QIODevice::WriteOnly));

    ModuloCaricato m = moduloprova(1);
    m.campi.clear();
    const std::pair<const char*, bool> casi[] = {
        {"logo.png", true},
        {"manca.png", false}, // after one that was read: still nothing
        {"../fuori.png", false},
        {"C:\\Immagini\\logo.png", true},
        {"rotta.png", false},
        {"..", false},
        {"", false},
    };
    for (const auto& [file, _] : casi) {
        RecModulo2c c = riquadroprova(1, 1, 1, 1, QString::fromLatin1(file) + "|");
        c.immagine = 1;
        c.file_immagine = QString::fromLatin1(file);
        c.allineamento = QStringLiteral("Centro");
        m.campi.push_back(c);
    }
    RecModulo2c senza = riquadroprova(1, 1, 1, 1, QStringLiteral("senza"));
    senza.file_immagine = QStringLiteral("logo.png"); // flag off
    m.campi.push_back(senza);
    const auto pagine = impaginamodulo(m, contesto);
    ASSERT_EQ(pagine.size(), 1u);
    for (const auto& [file, letta] : casi) {
        const RiquadroStampato* r = riquadro(pagine[0], QString::fromLatin1(file) + "|");
        ASSERT_NE(r, nullptr) << file;
        EXPECT_EQ(!r->immagine.isNull(), letta) << file;
        if (letta) {
            EXPECT_EQ(r->immagine.size(), logo.size());
            EXPECT_EQ(r->allineamentoimmagine, ImmagineCentro);
        }
    }
    EXPECT_TRUE(riquadro(pagine[0], "senza")->immagine.isNull());
}

TEST_F(Impaginazione, ThePagesStandOnTheSurfaceMeasuredFromThePaperEdge) {
    std::vector<int> righe;
    for (int i = 1; i <= 15; ++i)
        righe.push_back(i);
    letturaxx = documento(righe);
    Superficie s;
    s.impostaanteprima(true);
    s.impostamargini(Margine::Sinistro, QStringLiteral("15mm"));
    s.impostamargini(Margine::Alto, QStringLiteral("25mm"));
    s.iniziadocumento();
    disegnamodulo(s, impaginamodulo(moduloprova(10), contesto));
    s.chiudidocumento();
    ASSERT_EQ(s.numeropagine(), 2);

    const auto trova = [&s](int pagina, const QString& testo) -> std::optional<TestoPagina> {
        for (const TestoPagina& t : s.testipagina(pagina))
            if (t.testo == testo) return t;
        return std::nullopt;
    };
    // A cell's text stands 1 mm in from its left edge and a little below its top.
    const auto intestazione = trova(1, QStringLiteral("INTESTAZIONE"));
    ASSERT_TRUE(intestazione);
    EXPECT_NEAR(intestazione->x, 2.0 * twipscentimetro + 57, 1);
    EXPECT_NEAR(intestazione->y, 1.0 * twipscentimetro + 28, 1);
    const auto prima = trova(2, QStringLiteral("Prestazione 11"));
    ASSERT_TRUE(prima);
    EXPECT_NEAR(prima->x, 2.0 * twipscentimetro + 57, 1);
    EXPECT_NEAR(prima->y, 8.0 * twipscentimetro + 28, 1);
    // Right-aligned amounts end 1 mm inside the right edge of their column.
    const auto importo = trova(1, QStringLiteral("10,00"));
    ASSERT_TRUE(importo);
    const MisureCarattere misure(s.documento().caratteri[importo->carattere]);
    EXPECT_NEAR(importo->x + misure.larghezza(importo->testo), 15.0 * twipscentimetro - 57, 2);
    EXPECT_FALSE(trova(1, QStringLiteral("FINE")));
    EXPECT_TRUE(trova(2, QStringLiteral("FINE")));

    // The head line of the layout, in its colour and width.
    bool trovata = false;
    for (const ElementoPagina& e : s.documento().pagine[0].elementi) {
        const auto* l = std::get_if<LineaPagina>(&e);
        if (!l || l->colore != 255) continue;
        trovata = true;
        EXPECT_NEAR(l->x1, 2.0 * twipscentimetro, 0.5);
        EXPECT_NEAR(l->x2, 19.0 * twipscentimetro, 0.5);
        EXPECT_NEAR(l->y1, 7.5 * twipscentimetro, 0.5);
        EXPECT_NEAR(l->spessore, 0.5 * twipscentimetro / 10, 0.5);
    }
    EXPECT_TRUE(trovata);
}

} // namespace
