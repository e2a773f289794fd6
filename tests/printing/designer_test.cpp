// The designer's layout image: placement rules, the body block, storage and the preview.
#include "cartelladocumenti.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "printing/designer.h"
#include "printing/moduli.h"
#include "support/datafolder.h"
#include "support/sistemafile.h"

#include <QDir>
#include <QImage>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// The scale is 567 twips to the centimetre: 1725 is 3.04 cm and shows 3.0, 1740 is 3.07 and shows
// 3.1, and exactly 2.05 cm goes up to 2.1.
TEST(Designer, TwipsShowAsCentimetresWithOneDecimalHalvesUp) {
    const struct {
        double twips;
        double cm;
    } casi[] = {{1700, 3.0}, {1725, 3.0}, {1740, 3.1},       {0, 0.0},
                {285, 0.5},  {2265, 4.0}, {567 * 2.05, 2.1}, {11900, 21.0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.twips);
        EXPECT_DOUBLE_EQ(cmvisualizzati(c.twips), c.cm);
    }
    EXPECT_EQ(testocm(3.1), QStringLiteral("3,1"));
    // Typed measures use the decimal comma; a text that is not a number counts as 0 instead of
    // being refused.
    EXPECT_DOUBLE_EQ(leggicm(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(leggicm(QStringLiteral("abc")), 0.0);
}

// One panel is applied twice to the same field and then to a column, so the later checks also tell
// what is overwritten and what survives from the call before.
TEST(Designer, ThePanelWritesAFieldWithItsCodeOrItsText) {
    PannelloProprieta p;
    p.sezione = 2;
    p.x = QStringLiteral("1,5");
    p.y = QStringLiteral("2");
    p.larghezza = QStringLiteral("4,25");
    p.altezza = QStringLiteral("x"); // not a number: 0
    p.carattere = QStringLiteral("Arial");
    p.dimensione = QStringLiteral("12");
    p.grassetto = p.corsivo = true;
    p.colorecarattere = 0x0000FF;
    p.colorebordo = 0x00FF00;
    p.coloresfondo = 0xABCDEF;
    p.bordi = QStringLiteral("Tutti");
    p.allineamento = QStringLiteral("Destra");
    p.codice = true;
    // The code is taken from the end of the list entry; the description in front of it is not
    // stored.
    p.voce = QStringLiteral("Ragione sociale cliente  C0001");
    // Filled although a code is chosen, to check that only the chosen kind of content reaches the
    // record.
    p.testo = QStringLiteral("ignorato");
    p.fileimmagine = QStringLiteral("logo.bmp"); // no picture: not kept

    RecModulo2c c;
    // The line members start at 7 to prove that turning the record into a box clears them.
    c.linea_x1 = c.linea_spessore = c.linea_colore = 7;
    applicacampo(c, p);
    EXPECT_EQ(c.tipo, 1);
    EXPECT_EQ(c.sezione, 2);
    EXPECT_DOUBLE_EQ(c.posizione_x, 1.5);
    EXPECT_DOUBLE_EQ(c.posizione_y, 2.0);
    EXPECT_DOUBLE_EQ(c.larghezza, 4.25);
    EXPECT_DOUBLE_EQ(c.altezza, 0.0);
    EXPECT_EQ(c.carattere, "Arial");
    EXPECT_EQ(c.dimensione, "12");
    EXPECT_EQ(c.grassetto, 1);
    EXPECT_EQ(c.sottolineato, 0);
    EXPECT_EQ(c.corsivo, 1);
    EXPECT_EQ(c.colore_carattere, 0x0000FF);
    EXPECT_EQ(c.colore_bordo, 0x00FF00);
    EXPECT_EQ(c.colore_sfondo, 0xABCDEF);
    EXPECT_EQ(c.bordi, "Tutti");
    EXPECT_EQ(c.allineamento, "Destra");
    EXPECT_EQ(c.contenuto, 1);
    EXPECT_EQ(c.codice, "C0001");
    EXPECT_EQ(c.testo, "");
    EXPECT_EQ(c.immagine, 0);
    EXPECT_EQ(c.file_immagine, "");
    EXPECT_EQ(c.linea_x1, 0);
    EXPECT_EQ(c.linea_spessore, 0);
    EXPECT_EQ(c.linea_colore, 0);

    // Neither section chosen keeps the field's own; a text drops the code; a picture keeps
    // its file.
    p.sezione = 0;
    p.codice = false;
    p.immagine = true;
    // The same record again, still holding section 2 and the code from the first call. Now the
    // section must stay while the code must go.
    applicacampo(c, p);
    EXPECT_EQ(c.sezione, 2);
    EXPECT_EQ(c.contenuto, 2);
    EXPECT_EQ(c.codice, "");
    EXPECT_EQ(c.testo, "ignorato");
    EXPECT_EQ(c.immagine, 1);
    EXPECT_EQ(c.file_immagine, "logo.bmp");

    RecModulo2r r;
    p.codice = true;
    // A column takes the width, font, colours, alignment and content from the panel, by the same
    // rule on code and text as a field. Place and section have no part in it, since columns follow
    // the body.
    applicacolonna(r, p);
    EXPECT_DOUBLE_EQ(r.larghezza, 4.25);
    EXPECT_EQ(r.carattere, "Arial");
    EXPECT_EQ(r.grassetto, 1);
    EXPECT_EQ(r.colore_carattere, 0x0000FF);
    EXPECT_EQ(r.colore_sfondo, 0xABCDEF);
    EXPECT_EQ(r.allineamento, "Destra");
    EXPECT_EQ(r.contenuto, 1);
    EXPECT_EQ(r.codice, "C0001");
    EXPECT_EQ(r.testo, "");
}

TEST(Designer, AFieldsPlaceFollowsItsLabelAndItsTypedMeasures) {
    RecModulo2c c;
    // The measures arrive in twips and are stored as centimetres with one decimal, so 1740 becomes
    // 3.1. Going back gives 3.1 x 567 = 1757.7: the label moves to the stored place instead of
    // staying where it was dropped.
    collocacampo(c, {1740, 567, 2265, 285});
    EXPECT_DOUBLE_EQ(c.posizione_x, 3.1);
    EXPECT_DOUBLE_EQ(c.posizione_y, 1.0);
    EXPECT_DOUBLE_EQ(c.larghezza, 4.0);
    EXPECT_DOUBLE_EQ(c.altezza, 0.5);
    EXPECT_EQ(rettangolocampo(c), (Rettangolo{3.1 * 567, 567, 4 * 567.0, 0.5 * 567}));

    // Kept across the cases below, so each builds on the one before: the second row still expects
    // the x of 2 cm set by the first.
    Rettangolo r = rettangolocampo(c);
    const struct {
        MisuraCampo misura;
        double cm;
        Rettangolo atteso;
    } casi[] = {
        {MisuraCampo::X, 2.0, {2 * 567.0, 567, 4 * 567.0, 0.5 * 567}},
        {MisuraCampo::Y, 3.5, {2 * 567.0, 3.5 * 567, 4 * 567.0, 0.5 * 567}},
        {MisuraCampo::Larghezza, 6.0, {2 * 567.0, 3.5 * 567, 6 * 567.0, 0.5 * 567}},
        {MisuraCampo::Altezza, 1.0, {2 * 567.0, 3.5 * 567, 6 * 567.0, 567}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(static_cast<int>(caso.misura));
        // Changes the record and the rectangle together; the two checks after it make sure they
        // have not drifted apart.
        impostamisura(c, r, caso.misura, caso.cm);
        EXPECT_EQ(r, caso.atteso);
        EXPECT_EQ(rettangolocampo(c), caso.atteso);
    }
}

TEST(Designer, AFreedFieldAndDraggedColumnsChangeTheImage) {
    ImmagineModulo immagine;
    azzeratabelle(immagine);
    immagine.campi[1].inuso = immagine.campi[2].inuso = true;
    immagine.campi[1].valori.tipo = 1;
    immagine.campi[1].valori.posizione_x = 5;
    immagine.campi[1].valori.posizione_y = 2;
    // Freeing a place clears its kind and its x but leaves the other values, such as the y of 2.
    // What marks the place as free is inuso.
    liberacampo(immagine, 1);
    EXPECT_FALSE(immagine.campi[1].inuso);
    EXPECT_EQ(immagine.campi[1].valori.tipo, 0);
    EXPECT_DOUBLE_EQ(immagine.campi[1].valori.posizione_x, 0);
    EXPECT_DOUBLE_EQ(immagine.campi[1].valori.posizione_y, 2);
    // Place 1 is offered again at once, although place 2 after it is still taken.
    EXPECT_EQ(postolibero(immagine), 1);

    immagine.colonne[3].valori.larghezza = 9;
    // The list holds the dragged widths from column 1 on, in twips. Columns beyond its end keep
    // their own width, like the third.
    impostalarghezzecolonne(immagine, {1700, 1740});
    EXPECT_DOUBLE_EQ(immagine.colonne[1].valori.larghezza, 3.0);
    EXPECT_DOUBLE_EQ(immagine.colonne[2].valori.larghezza, 3.1);
    EXPECT_DOUBLE_EQ(immagine.colonne[3].valori.larghezza, 9); // not dragged: kept
}

TEST(Designer, ANewFieldIsPlacedAgainstTheSelectedOne) {
    const Rettangolo ultima{0, 0, larghezzaetichetta, altezzaetichetta};
    // A selected field at 12 cm and 4 cm wide: a new one of the same size on its right starts at
    // 16 and ends at 20, still on the 21 cm page.
    const Rettangolo riferimento{12 * 567.0, 3000, 4 * 567.0, 285};
    OpzioniInserimento destra;
    destra.stessedimensioni = destra.adestra = true;
    const Rettangolo r = posizionenuovocampo(ultima, &riferimento, destra);
    EXPECT_DOUBLE_EQ(cmvisualizzati(r.x), 16.0);
    EXPECT_DOUBLE_EQ(r.y, 3000);
    EXPECT_DOUBLE_EQ(r.larghezza, 4 * 567.0);

    // 14 + 4 + 4 cm does not fit on the page: the label stays at the top.
    const Rettangolo largo{14 * 567.0, 3000, 4 * 567.0, 285};
    // The size of the selected field is taken over even when its neighbour does not fit: only the
    // place falls back to that of the last label.
    EXPECT_EQ(posizionenuovocampo(ultima, &largo, destra), (Rettangolo{0, 0, 4 * 567.0, 285}));

    OpzioniInserimento sotto;
    sotto.sotto = true;
    // Below means at the bottom edge, 3000 + 285 = 3285, and without the option for equal sizes
    // the label keeps its own.
    EXPECT_EQ(posizionenuovocampo(ultima, &riferimento, sotto),
              (Rettangolo{12 * 567.0, 3285, larghezzaetichetta, altezzaetichetta}));
    const Rettangolo infondo{100, 16600, 500, 285};
    // 16600 + 285 = 16885 twips lies beyond a page of 29.7 cm, about 16840, so the label goes back
    // to the top.
    EXPECT_EQ(posizionenuovocampo(ultima, &infondo, sotto).y, 0);

    // Without a selected field the options do nothing.
    EXPECT_EQ(posizionenuovocampo(ultima, nullptr, destra), ultima);

    OpzioniInserimento doppio;
    doppio.testoecodice = true;
    const Rettangolo primo = posizionenuovocampo(ultima, &riferimento, doppio);
    // A caption and a code share the space, so the first box is made 567 twips high, one
    // centimetre, to hold the second inside it.
    EXPECT_DOUBLE_EQ(primo.altezza, 567);
    const Rettangolo secondo = posizionesecondocampo(primo);
    // The second box starts 283.5 lower, half the height, and 56.7 in from the left. Its width
    // shrinks by 113.4, which leaves the same margin on the right.
    EXPECT_DOUBLE_EQ(secondo.y, primo.y + 283.5);
    EXPECT_DOUBLE_EQ(secondo.x, primo.x + 56.7);
    EXPECT_DOUBLE_EQ(secondo.altezza, 283.5);
    EXPECT_DOUBLE_EQ(secondo.larghezza, primo.larghezza - 113.4);
    // Half of 200 would be 100, but the second box does not get that low: it is given 170.
    EXPECT_DOUBLE_EQ(posizionesecondocampo({0, 0, 1000, 200}).altezza, 170);
}

TEST(Designer, TheBodyBoxesCorrectTheirValues) {
    // The functions share one signature: they correct the value in place and return whether they
    // had to. Rows and columns are brought to the nearest limit, 1 or 20, whereas a position past
    // 18 across or 28 down goes back to 0.
    const struct {
        bool (*correggi)(double&);
        double dato, atteso;
        bool corretto;
    } casi[] = {
        {correggirighe, 0, 1, true},      {correggirighe, 12, 12, false},
        {correggicolonne, 0, 1, true},    {correggicolonne, 21, 20, true},
        {correggicolonne, 20, 20, false}, {correggicorpox, 18, 18, false},
        {correggicorpox, 18.5, 0, true},  {correggicorpoy, 28, 28, false},
        {correggicorpoy, 28.5, 0, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dato);
        double v = c.dato;
        // The limits themselves are allowed: 20 columns, 18 and 28 come back unchanged, and the
        // result is false.
        EXPECT_EQ(c.correggi(v), c.corretto);
        EXPECT_DOUBLE_EQ(v, c.atteso);
    }
}

TEST(Designer, TheBodyColumnsShareTheWidthUpTo20Point8) {
    // The width is what is left up to 20.8 cm, divided by the columns and rounded to one decimal:
    // (20.8 - 0.8) / 4 = 5.0 and (20.8 - 2) / 8 = 2.35, shown as 2.4.
    EXPECT_DOUBLE_EQ(larghezzacolonne(0.8, 4), 5.0);
    EXPECT_DOUBLE_EQ(larghezzacolonne(0.0, 3), 6.9); // 6.9333
    EXPECT_DOUBLE_EQ(larghezzacolonne(2.0, 8), 2.4); // 2.35 rounds up

    ImmagineModulo m;
    m.corpo.colonne = 4;
    m.corpo.x = 0.8;
    m.corpo.y = 10;
    m.colonne[6].inuso = true; // an earlier block of more columns
    // The panel's values are the model for the new columns: each gets this font and content, then
    // its own computed width.
    RecModulo2r pannello;
    pannello.carattere = QStringLiteral("Courier New");
    pannello.dimensione = QStringLiteral("10");
    pannello.contenuto = 2;
    // Marks the columns in use, gives each its width and returns the rectangles of their labels,
    // the first column at index 0.
    const auto etichette = disponicorpo(m, pannello);
    ASSERT_EQ(etichette.size(), 4u);
    for (int c = 1; c <= 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(m.colonne[c].inuso);
        EXPECT_DOUBLE_EQ(m.colonne[c].valori.larghezza, 5.0);
        EXPECT_EQ(m.colonne[c].valori.carattere, QStringLiteral("Courier New"));
        // Columns stand side by side without gaps: the third starts at 0.8 x 567 + 2 x 5 x 567 =
        // 6123.6 twips.
        EXPECT_DOUBLE_EQ(etichette[c - 1].x, 0.8 * 567 + (c - 1) * 5 * 567);
        EXPECT_DOUBLE_EQ(etichette[c - 1].y, 10 * 567);
    }
    // Column 6 was in use before; a block of four columns has to release those beyond its own
    // count.
    EXPECT_FALSE(m.colonne[6].inuso);
}

TEST(Designer, TheFirstFreePlaceIsTaken) {
    ImmagineModulo m;
    // Places are counted from 1, which leaves 0 free to mean that there is none.
    EXPECT_EQ(postolibero(m), 1);
    m.campi[1].inuso = m.campi[2].inuso = true;
    EXPECT_EQ(postolibero(m), 3);
    // With 3 given as already chosen the search goes past it, so that two fields inserted together
    // do not get the same place.
    EXPECT_EQ(postolibero(m, 3), 4);
    for (int n = 1; n <= postimassimi; ++n)
        m.campi[n].inuso = true;
    EXPECT_EQ(postolibero(m), 0);
}

RecModulo2c campo(double x, const QString& testo, const QString& dimensione = "10") {
    RecModulo2c c;
    c.tipo = 1;
    c.sezione = 1;
    c.posizione_x = x;
    c.posizione_y = 2.0;
    c.larghezza = 4.0;
    // Unlike riquadroprova() this field has a height. Loading would compute one for a height of 0,
    // and a comparison with the stored record would then fail.
    c.altezza = 0.5;
    c.carattere = QStringLiteral("Arial");
    c.dimensione = dimensione;
    c.bordi = QStringLiteral("Tutti");
    c.allineamento = QStringLiteral("Sinistra");
    c.colore_carattere = 255;
    c.colore_sfondo = 0xFFFFFF;
    contenutoprova(c, testo);
    return c;
}

// Storage of layouts in an empty data folder holding just the three layout archives: head, fields
// and columns.
class Archivi : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Set before the archives are created, so that they end up in the test's own folder.
        cartelladati = QString::fromStdString(folder());
        statoarchivio = 0;
        creaarchivio<RecModulo2>(nomeinstallazione("modulo2"));
        creaarchivio<RecModulo2c>(nomeinstallazione("modulo2c"));
        creaarchivio<RecModulo2r>(nomeinstallazione("modulo2r"));
    }
    void TearDown() override {
        // The injected fault is global and the test that sets it does not remove it, so it is
        // taken away here before another test writes.
        registrazionetest::guasto = nullptr;
        DataFolderTest::TearDown();
    }

    // Fields at places 1, 2 and 5, a picture on the second, three body columns.
    static ImmagineModulo modulo() {
        ImmagineModulo m;
        m.campi[1] = {true, campo(1.0, QStringLiteral("INTESTAZIONE"))};
        m.campi[2] = {true, campo(6.0, QStringLiteral("[001]"))};
        m.campi[2].valori.immagine = 1;
        m.campi[2].valori.file_immagine = QStringLiteral("logo.bmp");
        // Place 5 after a gap: in the archive this field must become number 3.
        m.campi[5] = {true, campo(11.0, QStringLiteral("[011]"))};
        m.campi[4].valori = campo(3.0, QStringLiteral("LIBERO")); // freed place: not stored
        // The image can hold 12.4 rows, but the record keeps a whole number, and 12 is what comes
        // back.
        m.corpo = {12.4, 3, 1.0, 9.0, QStringLiteral("Tutti"), 255};
        m.colonne[1] = {true,
                        colonnaprova(10, QStringLiteral("[050]"), QStringLiteral("Sinistra"))};
        m.colonne[2] = {true, colonnaprova(5, QStringLiteral("[051]"), QStringLiteral("Destra"))};
        m.colonne[3] = {true, colonnaprova(3, QStringLiteral("*"), QStringLiteral("Centro"))};
        return m;
    }

    static ModuloCaricato registrato(const QString& nome) {
        ModuloCaricato m;
        aprimodulo2();
        // Reads with the function that printing uses, so the checks see what a document would be
        // printed with, not the designer's own image.
        EXPECT_TRUE(leggimodulo(nome, m));
        chiudimodulo2();
        return m;
    }
};

// Reading stops at the first missing field number, so a gap in storage would cut off what follows.
// Places 1, 2 and 5 are therefore stored as 1, 2 and 3.
TEST_F(Archivi, ALayoutIsStoredWithoutGapsAndReadBackEqual) {
    messaggiotest::Ambito ambito;
    const ImmagineModulo m = modulo();
    // The blank before the name is trimmed: the layout is read back below as "Prova".
    EXPECT_EQ(registramodulo(QStringLiteral(" Prova"), m), EsitoRegistrazione::RegistratoNuovo);
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    const ModuloCaricato letto = registrato(QStringLiteral("Prova"));
    EXPECT_EQ(letto.corpo.righe, 12);
    EXPECT_EQ(letto.corpo.colonne, 3);
    ASSERT_EQ(letto.campi.size(), 3u);
    int numero = 0;
    for (int posto : {1, 2, 5}) {
        RecModulo2c atteso = m.campi[posto].valori;
        // The number is given when storing, so the expected record takes the running number; all
        // its other members must come back equal.
        atteso.numero = static_cast<int16_t>(++numero);
        EXPECT_EQ(letto.campi[numero - 1], atteso);
    }
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(letto.colonne[c], m.colonne[c].valori);

    ImmagineModulo caricato;
    caricato.campi[7].inuso = true; // what the canvas held goes
    ASSERT_TRUE(caricamodulo(QStringLiteral("Prova"), caricato));
    EXPECT_FALSE(caricato.campi[7].inuso);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(caricato.campi[n].inuso);
    EXPECT_FALSE(caricato.campi[4].inuso);
    EXPECT_EQ(caricato.campi[2].valori.file_immagine, QStringLiteral("logo.bmp"));
    // The field from place 5 comes back at place 3: the canvas does not remember the gap.
    EXPECT_EQ(caricato.campi[3].valori.codice, QStringLiteral("[011]"));
    EXPECT_EQ(caricato.corpo.righe, 12);
    EXPECT_EQ(caricato.corpo.bordi, QStringLiteral("Tutti"));
    EXPECT_EQ(caricato.corpo.colore, 255u);
    EXPECT_EQ(caricato.colonne[2].valori, m.colonne[2].valori);
    EXPECT_TRUE(caricato.colonne[3].inuso);
    EXPECT_EQ(elencamoduli(), QStringList{QStringLiteral("Prova")});

    // Not there: nothing changes.
    EXPECT_FALSE(caricamodulo(QStringLiteral("Altro"), caricato));
    // The failed load must not have cleared the canvas, which still shows the layout loaded
    // before.
    EXPECT_TRUE(caricato.campi[1].inuso);
}

TEST_F(Archivi, OverwritingAsksAndReplacesEveryRecord) {
    messaggiotest::Ambito ambito;
    ImmagineModulo grande;
    for (int n = 1; n <= 40; ++n)
        grande.campi[n] = {true, campo(1.0, QString::number(n))};
    // More fields and columns than the layout that replaces it, so that records left behind would
    // be noticed.
    grande.corpo.colonne = 5;
    ASSERT_EQ(registramodulo(QStringLiteral("Prova"), grande), EsitoRegistrazione::RegistratoNuovo);

    const ImmagineModulo m = modulo();
    messaggiotest::accoda(RispostaNo);
    // Refusing the question is an outcome of its own, distinct from a failure, and the 40 stored
    // fields must still be there.
    EXPECT_EQ(registramodulo(QStringLiteral("Prova"), m), EsitoRegistrazione::Rinunciato);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              QStringLiteral("Il modulo risulta già registrato. Vuoi sovrascrivere?"));
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    EXPECT_EQ(registrato(QStringLiteral("Prova")).campi.size(), 40u);

    messaggiotest::accoda(RispostaSi);
    EXPECT_EQ(registramodulo(QStringLiteral("Prova"), m), EsitoRegistrazione::Registrato);
    const ModuloCaricato letto = registrato(QStringLiteral("Prova"));
    // Three and not forty: the fields beyond the new count were removed, not just covered from the
    // first on.
    EXPECT_EQ(letto.campi.size(), 3u);
    aprimodulo2();
    // Column keys are the name and two digits, field keys the name and three. The old layout had
    // five columns, the new one has three, so a fourth must not be found.
    EXPECT_NE(leggirecord(hmodulo2r, 0, vmx::ModeEqual, QStringLiteral("Prova04"), letturamodulo2r),
              0);
    chiudimodulo2();
}

// A layout is saved as ever where the split-payment notation finds room beside each net to pay,
// its codes at their longest and every body row filled, also in a tall box at the page's foot
// under a grey band; where it finds none the user is asked first, and No writes nothing.
TEST_F(Archivi, ALayoutWithoutRoomForTheSplitPaymentNotationIsToldOnSaving) {
    const QString domanda = QStringLiteral(
        "Nel modulo non c'è posto per la dicitura \"Scissione dei pagamenti – art. 17-ter D.P.R. "
        "633/1972\" senza coprire altri campi: i documenti con scissione "
        "dei pagamenti non potranno essere stampati con questo modulo. Registrare comunque il "
        "modulo?");
    // One layout to save: what blocks the notation, the answer to give if asked, and the outcome
    // expected.
    struct Caso {
        const char* nome;
        bool grigio; // a grey background from the paper's top down to fondo
        int risposta;
        EsitoRegistrazione esito;
        bool netto = true; // the layout prints the net to pay; else the notation goes at the end
        // The net to pay's box, its top and height: one higher than the designer makes it in
        // 12 points without a border.
        double alto = 25.0, altezza = 0.5;
        double fondo = 29.7;
    };
    // The grey band blocks the notation when it runs down to 29.7 cm. In the last two cases it
    // ends where the net to pay begins, at 27 or 27.5 cm, so room remains and nothing is asked
    // although grigio is set. An answer of 0 means that no question is expected.
    const Caso casi[] = {
        {"Con posto", false, 0, EsitoRegistrazione::RegistratoNuovo},
        {"Rinuncia", true, RispostaNo, EsitoRegistrazione::Rinunciato},
        {"Comunque", true, RispostaSi, EsitoRegistrazione::RegistratoNuovo},
        {"Senza netto", false, 0, EsitoRegistrazione::RegistratoNuovo, false},
        {"Senza netto grigio", true, RispostaNo, EsitoRegistrazione::Rinunciato, false},
        {"In fondo", true, 0, EsitoRegistrazione::RegistratoNuovo, true, 27.0, 2.0, 27.0},
        {"In fondo 2", true, 0, EsitoRegistrazione::RegistratoNuovo, true, 27.5, 2.0, 27.5},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        messaggiotest::Ambito ambito;
        ImmagineModulo m = modulo();
        // The net to pay at 15 cm, in 16 points: its code [100] is what the notation has to stand
        // beside.
        m.campi[6] = {true, campo(15.0, QStringLiteral("[100]"), QStringLiteral("16"))};
        m.campi[6].valori.posizione_y = caso.alto;
        m.campi[6].valori.altezza = caso.altezza;
        // The tall boxes get a smaller font and no border, which leaves free space inside the box
        // itself.
        if (caso.altezza > 0.5) {
            m.campi[6].valori.dimensione = QStringLiteral("12");
            m.campi[6].valori.bordi = QStringLiteral("Nessuno");
        }
        // Emptying the place removes the net to pay, and the notation must then find room at the
        // end of the document.
        if (!caso.netto) m.campi[6] = CampoDisegno{};
        m.campi[7] = {true, campo(1.0, QStringLiteral("IBAN IT60X0542811101000000123456"))};
        // The row starts at 25.5 cm, exactly where the usual box of the net ends (25.0 + 0.5), and
        // runs from 1 to 19 cm: it takes away the space just below the net.
        m.campi[7].valori.posizione_y = 25.5;
        m.campi[7].valori.larghezza = 18.0;
        if (caso.grigio) {
            m.campi[8] = {true, campo(0.0, QString())};
            m.campi[8].valori.posizione_y = 0.0;
            m.campi[8].valori.larghezza = 21.0;
            m.campi[8].valori.altezza = caso.fondo;
            m.campi[8].valori.colore_sfondo = 0xC0C0C0;
        }
        // An answer is queued only where the question will come; otherwise it would be left over
        // unused.
        if (caso.risposta) messaggiotest::accoda(caso.risposta);
        EXPECT_EQ(registramodulo(QString::fromLatin1(caso.nome), m), caso.esito);
        // A grey band alone is not enough: it must also reach the foot of the page.
        const bool senzaposto = caso.grigio && caso.fondo == 29.7;
        ASSERT_EQ(messaggiotest::testi(), senzaposto ? QStringList{domanda} : QStringList());
        if (senzaposto) {
            EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
        }
        // Answering No must leave no trace of the layout, while Yes stores it in spite of the
        // warning.
        EXPECT_EQ(elencamoduli().contains(QString::fromLatin1(caso.nome)),
                  caso.esito != EsitoRegistrazione::Rinunciato);
    }
}

TEST_F(Archivi, AFailedSaveIsReportedAndLeavesTheStoredLayout) {
    messaggiotest::Ambito ambito;
    ImmagineModulo vecchio;
    // Four fields against the three of the new layout, with other texts, so that even a partly
    // written replacement would differ from the original.
    for (int n = 1; n <= 4; ++n)
        vecchio.campi[n] = {true, campo(n, QStringLiteral("V%1").arg(n))};
    ASSERT_EQ(registramodulo(QStringLiteral("Prova"), vecchio),
              EsitoRegistrazione::RegistratoNuovo);
    const ModuloCaricato prima = registrato(QStringLiteral("Prova"));

    // The write fails in turn at the head, at the second field and at the third column: near the
    // start, in the middle and at the end of the saving. Each time all that was already written
    // has to be undone.
    for (const QString& guasta :
         {QStringLiteral("Prova"), QStringLiteral("Prova002"), QStringLiteral("Prova03")}) {
        SCOPED_TRACE(guasta.toStdString());
        messaggiotest::pulisci();
        // The key is captured by value because the function stays installed after this turn of the
        // loop has ended.
        registrazionetest::guasto = [guasta](const QString& chiave) -> int16_t {
            return chiave == guasta ? 14 : 0;
        };
        // The name exists already, so saving asks first; without a Yes it would stop before
        // reaching the fault.
        messaggiotest::accoda(RispostaSi);
        EXPECT_EQ(registramodulo(QStringLiteral("Prova"), modulo()), EsitoRegistrazione::Fallito);
        EXPECT_GE(messaggiotest::mostrati().size(), 2u); // the question, then the report
        // Head, fields and columns are compared whole with the copy taken before the first
        // attempt, so what one failed turn left behind would also show in the next.
        const ModuloCaricato dopo = registrato(QStringLiteral("Prova"));
        EXPECT_EQ(dopo.corpo, prima.corpo);
        EXPECT_EQ(dopo.campi, prima.campi);
        EXPECT_EQ(dopo.colonne, prima.colonne);
    }
}

TEST_F(Archivi, AnEmptyNameIsRefused) {
    messaggiotest::Ambito ambito;
    // The name is checked before anything else is asked or written: there is one message, and the
    // list of layouts stays empty.
    EXPECT_EQ(registramodulo(QString(), modulo()), EsitoRegistrazione::NomeVuoto);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              QStringLiteral("Non è stato inserito il nome del modulo"));
    EXPECT_TRUE(elencamoduli().isEmpty());
}

TEST_F(Archivi, DeletingAsksTwiceAndRemovesEveryRecord) {
    messaggiotest::Ambito ambito;
    // Stored out of order on purpose, as the list has to come back sorted by name.
    for (const char* nome : {"Beta", "Alfa", "Gamma"})
        ASSERT_EQ(registramodulo(QString::fromLatin1(nome), modulo()),
                  EsitoRegistrazione::RegistratoNuovo);
    EXPECT_EQ(elencamoduli(), (QStringList{"Alfa", "Beta", "Gamma"}));

    messaggiotest::accoda(RispostaSi);
    // Yes to the first question and No to the confirmation: both are needed, so nothing is
    // deleted.
    messaggiotest::accoda(RispostaNo);
    EXPECT_FALSE(eliminamodulo(QStringLiteral("Beta")));
    EXPECT_EQ(elencamoduli().size(), 3);

    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    messaggiotest::accoda(RispostaSi);
    // The blank after the name is trimmed here too, and "Beta" is found.
    EXPECT_TRUE(eliminamodulo(QStringLiteral("Beta ")));
    ASSERT_EQ(messaggiotest::mostrati().size(), 2u);
    EXPECT_EQ(messaggiotest::mostrati()[1].testo, QStringLiteral("Riconferma cancellazione"));
    EXPECT_EQ(elencamoduli(), (QStringList{"Alfa", "Gamma"}));
    aprimodulo2();
    // The head alone would be enough to take the layout off the list, so a field and a column are
    // looked up to see that they went with it, and a field of "Alfa" to see that the neighbour was
    // spared.
    EXPECT_NE(leggirecord(hmodulo2c, 0, vmx::ModeEqual, QStringLiteral("Beta001"), letturamodulo2c),
              0);
    EXPECT_NE(leggirecord(hmodulo2r, 0, vmx::ModeEqual, QStringLiteral("Beta01"), letturamodulo2r),
              0);
    EXPECT_EQ(leggirecord(hmodulo2c, 0, vmx::ModeEqual, QStringLiteral("Alfa001"), letturamodulo2c),
              0);
    chiudimodulo2();
}

// A deletion the disk refuses is told as the archive's error and leaves the form whole.
TEST_F(Archivi, ADeletionTheDiskRefusesIsToldAndLeavesTheForm) {
    messaggiotest::Ambito ambito;
    ASSERT_EQ(registramodulo(QStringLiteral("Beta"), modulo()),
              EsitoRegistrazione::RegistratoNuovo);
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    messaggiotest::accoda(RispostaSi);
    bool colpito = false;
    // Fails only the synchronising of the journal file, with an input/output error; directories
    // and other files succeed.
    sistemafile::guastosincronizza([&](const std::string& percorso, bool cartella) {
        if (cartella || !percorso.ends_with("-journal")) return 0;
        colpito = true;
        return EIO;
    });
    const bool eliminato = eliminamodulo(QStringLiteral("Beta"));
    // Removed right after the call, before the checks, so that reading back works and no failed
    // check can leave the fault in place.
    sistemafile::guastosincronizza({});
    // Shows that the fault was really met; without it the test could pass without trying the
    // failure.
    EXPECT_TRUE(colpito);
    EXPECT_FALSE(eliminato);
    QStringList testi;
    for (const auto& m : messaggiotest::mostrati())
        testi.append(m.testo);
    // Besides the two questions exactly one message may report the error.
    EXPECT_TRUE(testi.filter(QStringLiteral("Errore: ")).size() == 1)
        << testi.join("|").toStdString();
    EXPECT_EQ(elencamoduli(), QStringList{"Beta"});
    aprimodulo2();
    // The list shows only that the head is there, so the first field is looked up as well.
    EXPECT_EQ(leggirecord(hmodulo2c, 0, vmx::ModeEqual, QStringLiteral("Beta001"), letturamodulo2c),
              0);
    chiudimodulo2();
}

TEST_F(Archivi, LoadingGivesAFieldWithoutHeightTheRoomOfItsFontAndSkipsLines) {
    aprimodulo2();
    RecModulo2 h;
    h.righe = 1;
    h.colonne = 1;
    ASSERT_EQ(scrivirecord(hmodulo2, QStringLiteral("Alt"), h, vmx::PutInsert), 0);
    // The height follows the font size when none is stored: 12 points get 0.5 cm, 8 get 0.4 and 16
    // get 0.8.
    const struct {
        const char* dimensione;
        double altezza;
    } casi[] = {{"12", 0.5}, {"14", 0.6}, {"8", 0.4}, {"16", 0.8}};
    int n = 0;
    for (const auto& c : casi) {
        RecModulo2c f = campo(1, QStringLiteral("x"), QString::fromLatin1(c.dimensione));
        f.altezza = 0;
        // Numbers 1 to 4 without a gap, followed by the line as number 5, so that reading reaches
        // the line and it is really skipped, not just never read.
        ASSERT_EQ(scrivirecord(hmodulo2c, chiavecampomodulo("Alt", ++n), f, vmx::PutInsert), 0);
    }
    RecModulo2c linea;
    linea.tipo = 2;
    ASSERT_EQ(scrivirecord(hmodulo2c, chiavecampomodulo("Alt", 5), linea, vmx::PutInsert), 0);
    chiudimodulo2();

    ImmagineModulo m;
    ASSERT_TRUE(caricamodulo(QStringLiteral("Alt"), m));
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(m.campi[i + 1].valori.altezza, casi[i].altezza) << casi[i].dimensione;
    // A line is kind 2, which the canvas does not hold: its place stays free.
    EXPECT_FALSE(m.campi[5].inuso);
}

// The preview through the surface's text runs.
class Anteprima : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        // The list of codes gives the lengths that the filler mode prints; for [001] it is 40.
        caricacodici(codici);
        // The places are filled in the order 3, 1, 2 and are expected to be drawn as 1, 2, 3.
        m.campi[3] = {true, campo(1.0, QStringLiteral("[001]"))};
        m.campi[3].valori.larghezza = 12; // room for 40 "*" on one line
        m.campi[1] = {true, campo(8.0, QStringLiteral("TESTA"))};
        // A code that the designer does not list, and so one without a length: codes mode shows
        // it, filler mode leaves the box empty.
        m.campi[2] = {true, campo(12.0, QStringLiteral("[110]"))};
        m.campi[2].valori.sezione = 2;
        // Three body rows, two columns, at 1 cm across and 10 cm down: the filler mode repeats the
        // columns three times.
        m.corpo = {3, 2, 1.0, 10.0, QStringLiteral("Tutti"), 0};
        m.colonne[1] = {true,
                        colonnaprova(12, QStringLiteral("[001]"), QStringLiteral("Giustif."))};
        m.colonne[2] = {true, colonnaprova(4, QStringLiteral("FISSO"), QStringLiteral("Destra"))};
    }

    QStringList testi(bool riempi) {
        Superficie s;
        QImage tenuta;
        // The layout is first composed into a page and then drawn, so these tests read the texts
        // from the surface, while others look at the composed page directly.
        disegnaanteprima(s, QStringLiteral("Prova"), anteprimamodulo(m, codici, riempi, tenuta));
        QStringList t;
        EXPECT_EQ(s.numeropagine(), 1);
        for (const TestoPagina& r : s.testipagina(1))
            t << r.testo;
        return t;
    }

    ElencoCodici codici;
    ImmagineModulo m;
};

TEST_F(Anteprima, CodesModeShowsTheCodesAndTheBodyFirstRow) {
    const QStringList t = testi(false);
    // The three boxes by place, head and tail alike, then one single row of the body: [001] and
    // the fixed text.
    EXPECT_EQ(t, (QStringList{"TESTA", "[110]", "[001]", "[001]", "FISSO"}));
}

TEST_F(Anteprima, FillerModeShowsTheLongestValueInEveryRow) {
    const QString stelle(40, QLatin1Char('*'));
    const QStringList t = testi(true);
    // "[110]" is not offered by the designer: its box is empty.
    EXPECT_EQ(t, (QStringList{"TESTA", stelle, stelle, "FISSO", stelle, "FISSO", stelle, "FISSO"}));
}

TEST_F(Anteprima, BoxesFollowTheirIndexBordersCarryOnAndJustifiedIsForColumns) {
    // An unknown border name takes over the border of the box before it. The first box has none
    // before it and gets no border.
    m.campi[1].valori.bordi = QStringLiteral("Strano");
    // Justified text is offered for body columns only: a box asking for it falls back to the top
    // left, while the first column below is justified.
    m.campi[3].valori.allineamento = QStringLiteral("Giustif.");
    m.corpo.bordi = QStringLiteral("Altro");
    QImage tenuta;
    const PaginaStampata p = anteprimamodulo(m, codici, false, tenuta);
    // Three boxes in the order of their places, then the body as the last object.
    ASSERT_EQ(p.oggetti.size(), 4u);
    const auto& primo = std::get<RiquadroStampato>(p.oggetti[0]);
    const auto& terzo = std::get<RiquadroStampato>(p.oggetti[2]);
    EXPECT_EQ(primo.testo, QStringLiteral("TESTA"));
    EXPECT_EQ(primo.bordo, BordoTabella::Nessuno);
    EXPECT_EQ(terzo.allineamento, AltoSinistra);
    const auto& corpo = std::get<CorpoStampato>(p.oggetti[3]);
    EXPECT_EQ(corpo.bordo, BordoTabella::Tutti); // from the last box
    EXPECT_EQ(corpo.colonne[0].allineamento, Giustificato);

    // A layout without any field still has a body, which is then the only object on the page and
    // keeps its y of 5.
    ImmagineModulo vuoto;
    vuoto.corpo = {2, 1, 3.0, 5.0, QStringLiteral("Nessuno"), 0};
    vuoto.colonne[1].valori = colonnaprova(4, QStringLiteral("SOLO"), QStringLiteral("Sinistra"));
    const PaginaStampata solo = anteprimamodulo(vuoto, codici, false, tenuta);
    ASSERT_EQ(solo.oggetti.size(), 1u);
    EXPECT_DOUBLE_EQ(std::get<CorpoStampato>(solo.oggetti[0]).y, 5.0);
}

TEST_F(Anteprima, AnUnreadablePictureShowsTheLastOneRead) {
    ASSERT_TRUE(QDir().mkpath(cartelladati + "ImmaginiModuli"));
    // A size of 8 x 4 that is easy to recognise, to tell which picture a box received.
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(cartelladati + "ImmaginiModuli/logo.bmp"));
    m.campi[1].valori.immagine = 1;
    m.campi[1].valori.file_immagine = QStringLiteral("logo.bmp");
    m.campi[3].valori.immagine = 1;
    // No file of this name is written, so reading it fails.
    m.campi[3].valori.file_immagine = QStringLiteral("manca.bmp");
    // Holds the last picture read while the page is composed: the box at place 3 gets the logo
    // read for place 1. The box in between asks for no picture and stays without one.
    QImage tenuta;
    const PaginaStampata p = anteprimamodulo(m, codici, false, tenuta);
    EXPECT_EQ(std::get<RiquadroStampato>(p.oggetti[0]).immagine.size(), QSize(8, 4));
    EXPECT_EQ(std::get<RiquadroStampato>(p.oggetti[2]).immagine.size(), QSize(8, 4));
    EXPECT_TRUE(std::get<RiquadroStampato>(p.oggetti[1]).immagine.isNull());
}

} // namespace
