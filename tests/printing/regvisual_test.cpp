// The designer's canvas rules and its window, driven offscreen.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "printing/REGVISUAL.h"
#include "printing/moduli.h"
#include "support/datafolder.h"
#include "support/dialoghitest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The points are relative to a label 2265 wide and 285 high. At (5, 5) both the left and the top
// edge are near, and the expected 'o' shows that the left one wins in a corner. A point away from
// every edge gives 0.
TEST(Tela, EdgesUnderThePointer) {
    const struct {
        double x, y;
        char bordo;
    } casi[] = {{100, 5, 'n'},    {100, 270, 's'}, {5, 100, 'o'},
                {2250, 100, 'e'}, {5, 5, 'o'},     {100, 100, 0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.bordo);
        EXPECT_EQ(bordocampo(c.x, c.y, 2265, 285), c.bordo);
    }
    EXPECT_EQ(bordocolonna(2250, 2265), 'e');
    EXPECT_EQ(bordocolonna(100, 2265), 0);
}

// The limits keep the whole rectangle on the 11900 by 16840 twip page, not just its corner: the
// largest x is the page width less the label's width, the largest y the page height less its
// height.
TEST(Tela, ALabelIsKeptOnThePage) {
    const Rettangolo r{1000, 1000, 2265, 285};
    EXPECT_EQ(spostaetichetta(r, 20000, 0).x, 11900 - 2265);
    EXPECT_EQ(spostaetichetta(r, 0, 20000).y, 16840 - 285);
    EXPECT_EQ(spostaetichetta(r, -5000, -5000), (Rettangolo{0, 0, 2265, 285}));
    EXPECT_EQ(spostaetichetta(r, 10, 20), (Rettangolo{1010, 1020, 2265, 285}));

    // The last two arguments are a pointer position measured from the label's own corner. Dragging
    // 's' to 400 makes the height 400, while 'n' at 100 lowers the top by 100 and takes 100 off
    // the height, so the bottom stays at 1285. In the same way 'o' at 300 leaves the right edge at
    // 3265.
    EXPECT_EQ(ridimensionaetichetta(r, 's', 0, 400).altezza, 400);
    EXPECT_EQ(ridimensionaetichetta(r, 'n', 0, 100), (Rettangolo{1000, 1100, 2265, 185}));
    EXPECT_EQ(ridimensionaetichetta(r, 'o', 300, 0), (Rettangolo{1300, 1000, 1965, 285}));
    // The new width would be -10, so the rectangle comes back unchanged.
    EXPECT_EQ(ridimensionaetichetta(r, 'e', -10, 0), r); // refused
    // The right edge would fall at 11000 + 2265 = 13265, beyond 11900.
    EXPECT_TRUE(fuoripagina({11000, 0, 2265, 285}));
    EXPECT_FALSE(fuoripagina(r));
}

TEST(Tela, AColumnBoundaryKeepsTheBlockWidth) {
    std::vector<double> l{1000, 1000, 1000, 1000};
    // The index counts from zero and the value for 'e' is the new width. The 300 gained is taken
    // from the next column, 1000 to 700, and the total stays 4000.
    ridimensionacolonna(l, 2, 'e', 1300); // column 3 wider by 300
    EXPECT_EQ(l, (std::vector<double>{1000, 1000, 1300, 700}));
    // With no neighbour to its right to give or take, the last column changes the total, here from
    // 4000 to 4200.
    ridimensionacolonna(l, 3, 'e', 900); // the last column alone
    EXPECT_EQ(l, (std::vector<double>{1000, 1000, 1300, 900}));
    // For 'o' the value is the pointer's offset inside the column, not a width: column 1 gains the
    // 200 that column 2 loses.
    ridimensionacolonna(l, 1, 'o', 200); // left edge of column 2 moves right
    EXPECT_EQ(l, (std::vector<double>{1200, 800, 1300, 900}));
}

// Gives each window test a data folder of its own with the three layout archives created in it. A
// test must finish preparing records and pictures before it builds a REGVISUAL if it expects them
// listed from the start.
class Finestra : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        // The base class goes first, because folder() is read right after it.
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        statoarchivio = 0;
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 12;
        creaarchivio<RecModulo2>(nomeinstallazione("modulo2"));
        creaarchivio<RecModulo2c>(nomeinstallazione("modulo2c"));
        creaarchivio<RecModulo2r>(nomeinstallazione("modulo2r"));
    }

    // Setting the text from code does not make Qt emit editingFinished, which normally comes from
    // Return or the loss of focus. It is emitted here by hand so that the window's handlers run as
    // they do after typing.
    static void scrivi(QLineEdit* casella, const QString& testo) {
        casella->setText(testo);
        emit casella->editingFinished();
    }

    // Lives as long as each test: the messages shown are collected for mostrati(), and the answers
    // queued with accoda() are given to the questions asked.
    messaggiotest::Ambito ambito;
};

TEST_F(Finestra, StartListsTheLayoutsAndPresetsThePanel) {
    aprimodulo2();
    // Written out of alphabetical order, so that finding Alfa first and Zeta last proves the list
    // is sorted.
    for (const char* nome : {"Zeta", "Alfa", "Mezzo"}) {
        RecModulo2 h;
        h.righe = h.colonne = 1;
        ASSERT_EQ(scrivirecord(hmodulo2, QString::fromLatin1(nome), h, vmx::PutInsert), 0);
    }
    chiudimodulo2();
    ASSERT_TRUE(QDir().mkpath(cartelladati + "ImmaginiModuli"));
    // The text file must be left out of the picture list, and a.bmp must come before b.jpg
    // although it is created later.
    for (const char* file : {"b.jpg", "a.bmp", "c.txt"}) {
        QFile f(cartelladati + "ImmaginiModuli/" + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A configured size of 6 leaves the size box on 10, while 12 is taken as it is.
    for (int dimensione : {6, 12}) {
        dimensionecarattere = static_cast<int16_t>(dimensione);
        REGVISUAL w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Registrazione modulo"));
        ASSERT_EQ(w.Combo5->count(), 3);
        EXPECT_EQ(w.Combo5->itemText(0), QStringLiteral("Alfa"));
        EXPECT_EQ(w.Combo5->itemText(2), QStringLiteral("Zeta"));
        EXPECT_EQ(w.Combo2->count(), 65);
        EXPECT_EQ(w.Combo2->currentText(), dimensione == 6 ? "10" : "12");
        EXPECT_EQ(w.Combo8->currentText(), QStringLiteral("Colonne"));
        EXPECT_EQ(w.Combo100->count(), 64);
        EXPECT_EQ(w.combo250->count(), 2);
        EXPECT_EQ(w.combo250->itemText(0), QStringLiteral("a.bmp"));
    }
}

// Follows one layout through its whole life: two fields inserted and edited, saved under a name,
// cleared from the window, loaded back and deleted.
TEST_F(Finestra, NewFieldsArePlacedAndSavedAndLoadedBack) {
    REGVISUAL w;
    w.Command5->click();
    ASSERT_EQ(w.campoattivo, 1);
    EXPECT_EQ(w.text3->text(), QStringLiteral("4,0"));
    scrivi(w.text1, QStringLiteral("12")); // the X box moves the selected field
    w.selezionacampo(1);
    EXPECT_EQ(w.text1->text(), QStringLiteral("12,0"));
    w.text100->setText(QStringLiteral("Spett.le"));
    EXPECT_EQ(w.immagine.campi[1].valori.testo, QStringLiteral("Spett.le"));

    w.check51->setChecked(true);
    w.check52->setChecked(true);
    EXPECT_FALSE(w.check53->isEnabled());
    w.Command5->click();
    ASSERT_EQ(w.campoattivo, 2);
    // Field 1 starts at 12 cm and is 4 cm wide, so with these ticks the new field begins where the
    // selected one ends, at 16.
    EXPECT_EQ(w.text1->text(), QStringLiteral("16,0"));
    w.check52->setChecked(false);
    EXPECT_TRUE(w.check53->isEnabled());
    w.Option5->click();
    w.Combo100->setCurrentIndex(0);
    EXPECT_EQ(w.immagine.campi[2].valori.codice, QStringLiteral("[001]"));
    EXPECT_EQ(w.tela->LKK(2)->testo(), QStringLiteral("[001]"));

    w.Combo5->setEditText(QStringLiteral("Nuovo"));
    w.Command12->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_FALSE(w.tela->LKK(1)->isVisible()); // the window clears itself
    EXPECT_EQ(w.Combo5->findText(QStringLiteral("Nuovo")), 0);

    w.Combo5->setEditText(QStringLiteral("Nuovo"));
    // Setting the name alone loads nothing; the end of the edit does. The window was cleared by
    // the save, so what is checked next comes from the archives.
    emit w.Combo5->lineEdit()->editingFinished();
    ASSERT_TRUE(w.immagine.campi[2].inuso);
    EXPECT_DOUBLE_EQ(w.immagine.campi[2].valori.posizione_x, 16.0);
    // The record holds centimetres and the canvas twips, at 567 to the centimetre.
    EXPECT_DOUBLE_EQ(w.tela->LKK(2)->pos().x(), 16 * 567.0);
    EXPECT_EQ(w.tela->LKK(1)->testo(), QStringLiteral("Spett.le"));

    // Both answers are queued before the click, since the questions are asked while it is being
    // handled.
    messaggiotest::accoda(RispostaSi);
    messaggiotest::accoda(RispostaSi);
    w.Command18->click();
    EXPECT_EQ(w.Combo5->count(), 0);
    EXPECT_FALSE(w.tela->LKK(1)->isVisible());
}

TEST_F(Finestra, TextPlusCodeInsertsTwoFieldsWhenOneIsSelected) {
    REGVISUAL w;
    w.Check54->setChecked(true);
    w.Command5->click(); // nothing selected: one field
    EXPECT_TRUE(w.immagine.campi[1].inuso);
    EXPECT_FALSE(w.immagine.campi[2].inuso);
    w.Command5->click();
    ASSERT_TRUE(w.immagine.campi[3].inuso);
    EXPECT_EQ(w.campoattivo, 3);
    const Rettangolo primo = w.tela->LKK(2)->rettangolo();
    const Rettangolo secondo = w.tela->LKK(3)->rettangolo();
    EXPECT_DOUBLE_EQ(primo.altezza, 567);
    // The first field is 1 cm high and the second half of that, starting halfway down the first,
    // so both end at the same bottom edge: 283.5 + 283.5 = 567.
    EXPECT_DOUBLE_EQ(secondo.y, primo.y + 283.5);
    EXPECT_DOUBLE_EQ(secondo.altezza, 283.5);
    EXPECT_EQ(w.immagine.campi[2].valori.tipo, 1);
    EXPECT_EQ(w.immagine.campi[3].valori.tipo, 1);
}

TEST_F(Finestra, DeletingAFieldNeedsASelection) {
    REGVISUAL w;
    // Fields are numbered from 1 and a campoattivo of 0 means none is selected, as in a window
    // just opened. The click then only shows a message.
    w.command6->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              QStringLiteral("Non è stato selezionato nessun campo"));
    w.Command5->click();
    w.command6->click();
    EXPECT_FALSE(w.immagine.campi[1].inuso);
    EXPECT_EQ(w.campoattivo, 0);
    w.Command5->click();
    EXPECT_EQ(w.campoattivo, 1); // the freed place is taken again
}

TEST_F(Finestra, TheBodyBlockIsLaidOutAndAskedBeforeReplacing) {
    REGVISUAL w;
    // A column count above 20 is brought back to 20 when the edit ends.
    scrivi(w.text52, QStringLiteral("21"));
    EXPECT_EQ(w.text52->text(), QStringLiteral("20"));
    scrivi(w.text52, QStringLiteral("4"));
    scrivi(w.text53, QStringLiteral("0,8"));
    scrivi(w.text54, QStringLiteral("10"));
    w.Command7->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);
    for (int c = 1; c <= 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(w.tela->LRR(c)->isVisible());
        EXPECT_DOUBLE_EQ(w.immagine.colonne[c].valori.larghezza, 5.0);
    }
    EXPECT_FALSE(w.tela->LRR(5)->isVisible());

    // A column selected: the X box changes nothing.
    w.selezionacolonna(2);
    EXPECT_EQ(w.tela->LRR(2)->testo(), QStringLiteral("X"));
    EXPECT_EQ(w.text3->text(), QStringLiteral("5,0"));
    scrivi(w.text1, QStringLiteral("5"));
    // Column 2 still starts after the 0.8 cm offset and the 5 cm of column 1, at 5.8 cm or 3288.6
    // twips.
    EXPECT_DOUBLE_EQ(w.tela->LRR(2)->pos().x(), 0.8 * 567 + 5 * 567);
    w.Option6->click();
    w.text100->setText(QStringLiteral("Voce"));
    EXPECT_EQ(w.immagine.colonne[2].valori.testo, QStringLiteral("Voce"));

    // Emptied so that the single message counted below is the question about replacing the block.
    // Answered no, it leaves the fourth column visible although the box now says 2.
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaNo);
    scrivi(w.text52, QStringLiteral("2"));
    w.Command7->click();
    EXPECT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(w.tela->LRR(4)->isVisible());

    // The preview tab composes the codes preview on the window's own surface.
    w.TabPro1->setCurrentIndex(1);
    ASSERT_EQ(w.VS.numeropagine(), 1);
    bool voce = false;
    // The text may stand anywhere on the page, so every entry is looked at. It was typed for
    // column 2 and reaches the preview without the layout being saved.
    for (const TestoPagina& t : w.VS.testipagina(1))
        voce = voce || t.testo == QLatin1String("Voce");
    EXPECT_TRUE(voce);
}

TEST_F(Finestra, TheNameBoxRefusesTheApostrophe) {
    REGVISUAL w;
    w.Combo5->setFocus();
    // Typed key by key: the apostrophe alone is dropped and the letters after it still go in.
    QTest::keyClicks(w.Combo5->lineEdit(), QStringLiteral("l'uno"));
    EXPECT_EQ(w.Combo5->currentText(), QStringLiteral("luno"));
    QTest::keyClicks(w.Combo5->lineEdit(), QString(50, QLatin1Char('x')));
    // The 4 letters already there leave room for 36 of the 50 typed, up to the limit of 40.
    EXPECT_EQ(w.Combo5->currentText().size(), 40);
}

TEST_F(Finestra, ColoursComeFromTheDialogAndACancelKeepsThem) {
    REGVISUAL w;
    w.Command5->click();
    testsupport::DialoghiTest scelte;
    // One entry for each opening of the dialog: red first, then a cancel.
    scelte.colori = {QColor(255, 0, 0), std::nullopt};
    w.command8->click();
    // Red sits in the lowest byte of the stored number, so pure red is 255, unlike Qt's own packed
    // value, which has red above green and blue.
    EXPECT_EQ(w.immagine.campi[1].valori.colore_carattere, 255.0);
    w.command8->click();
    EXPECT_EQ(REGVISUAL::colore(w.Label5), 255u);
}

TEST_F(Finestra, ASelectedFieldIsDraggedWithTheMouseAndStoresItsPlace) {
    REGVISUAL w;
    w.resize(1400, 900);
    w.show();
    w.Command5->click();
    w.Command5->click(); // field 2 over field 1, at the top left
    w.selezionacampo(1);
    QWidget* vista = w.ViewPort1->viewport();
    const auto punto = [&w](double x, double y) { return w.ViewPort1->mapFromScene(x, y); };
    // A move has no button as its cause; the left one is passed as held down, which is how Qt
    // reports a drag.
    const auto muovi = [vista](QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, vista->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(vista, &e);
    };
    // The press falls away from the label's edges, so the drag moves the field instead of resizing
    // it.
    QTest::mousePress(vista, Qt::LeftButton, {}, punto(1000, 150));
    muovi(punto(2000, 1150));
    muovi(punto(3000, 2150));
    QTest::mouseRelease(vista, Qt::LeftButton, {}, punto(3000, 2150));
    // Field 1 was in front; it moved about 2000 twips right and down, field 2 stayed.
    EXPECT_GT(w.tela->LKK(1)->pos().x(), 1500);
    EXPECT_GT(w.tela->LKK(1)->pos().y(), 1500);
    EXPECT_EQ(w.tela->LKK(2)->pos(), QPointF(0, 0));
    EXPECT_EQ(w.campoattivo, 1);
    // Compared with where the label really landed, not with the distance dragged: the record and
    // the X box must both agree with the canvas.
    EXPECT_DOUBLE_EQ(w.immagine.campi[1].valori.posizione_x,
                     cmvisualizzati(w.tela->LKK(1)->pos().x()));
    EXPECT_EQ(w.text1->text(), testocm(cmvisualizzati(w.tela->LKK(1)->pos().x())));
}

TEST_F(Finestra, ThePictureTickFillsTheListAndDeleteClearsTheChoice) {
    ASSERT_TRUE(QDir().mkpath(cartelladati + "ImmaginiModuli"));
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(cartelladati + "ImmaginiModuli/logo.bmp"));
    REGVISUAL w;
    // The field comes first, because the picture chosen is stored in the selected field.
    w.Command5->click();
    w.Check4->setChecked(true);
    w.combo250->setCurrentIndex(0);
    EXPECT_EQ(w.immagine.campi[1].valori.file_immagine, QStringLiteral("logo.bmp"));
    EXPECT_EQ(w.immagine.campi[1].valori.immagine, 1);
    QTest::keyClick(w.combo250, Qt::Key_Delete);
    // An index of -1 is Qt's value for no choice; the file name in the record has to go with it.
    EXPECT_EQ(w.combo250->currentIndex(), -1);
    EXPECT_EQ(w.immagine.campi[1].valori.file_immagine, QString());
}

} // namespace
