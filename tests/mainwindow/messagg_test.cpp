/*
 * Checks the MESSAGG message box from two sides. Most tests set the shared message variables
 * directly, build the window without a modal loop and inspect its widgets and the shared answer.
 * The later ones go through messaggio itself, with the real window as presenter and a callback
 * that must close it. A few check the measuring functions alone, which the layout test then uses
 * to work out the geometry it expects. Text, style, title, answer, presenter, background supplier
 * and override cursor are all state shared between tests, so the fixture restores the last three
 * after each one.
 */
#include "common/messaggio.h"
#include "common/shared.h"
#include "mainwindow/MESSAGG.h"
#include "support/modale.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Messagg : public ::testing::Test {
protected:
    // Both hooks and the cursor outlive a test, so a presenter or picture left installed would
    // change the tests that follow.
    void TearDown() override {
        impostasfondomessaggio(nullptr);
        impostapresentatoremessaggio(nullptr);
        // Override cursors form a stack and each restore pops one entry, hence the loop until none
        // is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // Loads the window as messaggio would, without the modal run.
    static std::unique_ptr<MESSAGG> apri(const QString& testo, int16_t stile,
                                         const QString& titolo = {}) {
        // The constructor takes no arguments, so text, style and title must be in the shared
        // variables before the window is built.
        messaggiotesto = testo;
        messaggiostile = stile;
        messaggiotitolo = titolo;
        auto finestra = std::make_unique<MESSAGG>();
        // Child widgets report isVisible() as false until their window is shown, so the visibility
        // checks depend on this call.
        finestra->show();
        return finestra;
    }
};

// sendEvent delivers at once, without the event queue, so the effect can be checked on return. The
// receiver must still exist for the release even if the press closed its window.
void premi(QWidget* destinatario, int tasto) {
    QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier);
    QApplication::sendEvent(destinatario, &giu);
    QKeyEvent su(QEvent::KeyRelease, tasto, Qt::NoModifier);
    QApplication::sendEvent(destinatario, &su);
}

// The match is on the exact object name, case included: "command1" but "Command2". An unknown name
// gives null.
QPushButton* pulsante(QWidget& finestra, const char* nome) {
    return finestra.findChild<QPushButton*>(QString::fromLatin1(nome));
}

// Calls messaggio with the real window, which must come up modal; azione acts on the window
// once it is up and must close it.
int16_t conlafinestra(const QString& testo, int16_t stile, const QString& titolo,
                      std::function<void(MESSAGG&)> azione) {
    // Needed on each call because TearDown removes the presenter again.
    impostapresentatoremessaggio(mostramessagg);
    int16_t risposta = 0;
    testsupport::rispondimodale<MESSAGG>([&] { risposta = messaggio(testo, stile, titolo); },
                                         [&](MESSAGG* finestra) { azione(*finestra); });
    return risposta;
}

} // namespace

// The icon and the set of buttons vary separately: 48 and 308 both show Image1, but only 308 is a
// question. Among the questions, 292 and 308 start on Command3, while 4 and 36 start on Command2.
TEST_F(Messagg, ButtonsFocusAndIconByStyle) {
    struct Caso {
        int16_t stile;
        bool sino;
        const char* fuoco;
        const char* immagine;
    };
    const Caso casi[] = {
        {16, false, "command1", "Image4"},
        {48, false, "command1", "Image1"},
        {64, false, "command1", "Image2"},
        {4, true, "Command2", "Image3"},
        {36, true, "Command2", "Image3"},
        {292, true, "Command3", "Image3"},
        {308, true, "Command3", "Image1"},
        {0, false, "command1", "Image1"}, // unknown style: as designed
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.stile);
        messaggiorisposta = RispostaSi; // a previous answer is cleared by the load
        auto f = apri(QStringLiteral("Testo"), c.stile);
        EXPECT_EQ(messaggiorisposta, RispostaNessuna);
        EXPECT_EQ(f->command1->isVisible(), !c.sino);
        EXPECT_EQ(f->Command2->isVisible(), c.sino);
        EXPECT_EQ(f->Command3->isVisible(), c.sino);
        // Captions are checked on hidden buttons too, so they cannot depend on the style.
        EXPECT_EQ(f->command1->text(), "OK");
        EXPECT_EQ(f->Command2->text(), "SI");
        EXPECT_EQ(f->Command3->text(), "NO");
        ASSERT_NE(f->focusWidget(), nullptr);
        EXPECT_EQ(f->focusWidget()->objectName(), c.fuoco);
        for (const char* nome : {"Image1", "Image2", "Image3", "Image4"}) {
            auto* icona = f->findChild<QLabel*>(QString::fromLatin1(nome));
            ASSERT_NE(icona, nullptr) << nome;
            // QByteArray compares the characters, not the pointers. With one name per case,
            // exactly one of the four icons may be visible.
            EXPECT_EQ(icona->isVisible(), QByteArray(nome) == c.immagine) << nome;
            // Hidden icons must have their picture loaded as well.
            EXPECT_FALSE(icona->pixmap().isNull()) << nome;
        }
        EXPECT_FALSE(f->Label2->isVisible());
    }
}

TEST_F(Messagg, EachButtonAnswersAndCloses) {
    struct Caso {
        int16_t stile;
        const char* pulsante;
        int16_t risposta;
    };
    const Caso casi[] = {
        {48, "command1", RispostaOk}, {16, "command1", RispostaOk},  {4, "Command2", RispostaSi},
        {4, "Command3", RispostaNo},  {292, "Command2", RispostaSi}, {308, "Command3", RispostaNo},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.pulsante);
        auto f = apri(QStringLiteral("Domanda?"), c.stile);
        pulsante(*f, c.pulsante)->click();
        EXPECT_EQ(messaggiorisposta, c.risposta);
        // The window may only hide when it closes, not delete itself: the unique_ptr still owns it
        // and it is read here.
        EXPECT_FALSE(f->isVisible());
    }
}

// Esc on a single-button box counts as OK. On a question it does nothing: the window stays up and
// the answer stays at the RispostaNessuna set by the load.
TEST_F(Messagg, EscPressesOkButNotAQuestionsButtons) {
    struct Caso {
        int16_t stile;
        bool chiude;
    };
    const Caso casi[] = {{48, true}, {16, true},  {64, true},   {0, true},
                         {4, false}, {36, false}, {292, false}, {308, false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.stile);
        auto f = apri(QStringLiteral("Testo"), c.stile);
        ASSERT_NE(f->focusWidget(), nullptr);
        premi(f->focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(messaggiorisposta, c.chiude ? RispostaOk : RispostaNessuna);
        EXPECT_EQ(f->isVisible(), !c.chiude);
    }
}

TEST_F(Messagg, ClosedWithoutAButtonAnswersZero) {
    for (int16_t stile : {48, 292}) {
        SCOPED_TRACE(stile);
        auto f = apri(QStringLiteral("Testo"), stile);
        // close() returns true only if the window accepts it, so even a question that ignores Esc
        // can be closed this way, leaving no answer.
        EXPECT_TRUE(f->close());
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(messaggiorisposta, RispostaNessuna);
    }
}

TEST_F(Messagg, CaptionFallsBackToTheProgramTitleOnlyWhenEmpty) {
    EXPECT_EQ(apri("x", 48, "")->windowTitle(), titoloprogramma);
    // Three spaces count as a title: the test for empty must not trim.
    EXPECT_EQ(apri("x", 48, "   ")->windowTitle(), "   ");
    EXPECT_EQ(apri("x", 48, "Attenzione")->windowTitle(), "Attenzione");
}

// Each step includes its lower bound: 6749 still gives a window 4785 wide, 6750 gives one of 6795.
// Below 2800 the label spans nearly the whole window and is centred; from there on it starts at
// 960, aligned left. The last step has no upper limit. The last two numbers of a row stay 1335
// apart in every step, so a change to one needs the other.
TEST_F(Messagg, WidthStepThresholds) {
    struct Caso {
        int misura;
        DisposizioneMessaggio atteso;
    };
    const Caso casi[] = {
        {0, {4785, 1, 4780, 480, true, 1665, 1050, 2385}},
        {2799, {4785, 1, 4780, 480, true, 1665, 1050, 2385}},
        {2800, {4785, 960, 3375, 480, false, 1665, 1050, 2385}},
        {6749, {4785, 960, 3375, 480, false, 1665, 1050, 2385}},
        {6750, {6795, 960, 5295, 300, false, 2670, 2062, 3397}},
        {17999, {6795, 960, 5295, 300, false, 2670, 2062, 3397}},
        {18000, {9015, 960, 7575, 360, false, 3780, 3172, 4507}},
        {26999, {9015, 960, 7575, 360, false, 3780, 3172, 4507}},
        {27000, {11235, 960, 9855, 240, false, 4890, 4282, 5617}},
        {90000, {11235, 960, 9855, 240, false, 4890, 4282, 5617}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.misura);
        const DisposizioneMessaggio d = disposizioneperlarghezza(c.misura);
        const DisposizioneMessaggio& a = c.atteso;
        EXPECT_EQ(d.larghezzafinestra, a.larghezzafinestra);
        EXPECT_EQ(d.sinistralabel1, a.sinistralabel1);
        EXPECT_EQ(d.larghezzalabel1, a.larghezzalabel1);
        EXPECT_EQ(d.altolabel1, a.altolabel1);
        EXPECT_EQ(d.centrato, a.centrato);
        EXPECT_EQ(d.sinistraok, a.sinistraok);
        EXPECT_EQ(d.sinistrasi, a.sinistrasi);
        EXPECT_EQ(d.sinistrano, a.sinistrano);
    }
}

TEST_F(Messagg, MeasuresTheLongestLine) {
    QFont carattere(QStringLiteral("MS Sans Serif"));
    carattere.setPointSizeF(9.75);
    const QString lunga = QStringLiteral("una riga decisamente più lunga delle altre");
    const int attesa = larghezzatestotwips(lunga, carattere);
    EXPECT_GT(attesa, larghezzatestotwips(QStringLiteral("corta"), carattere));
    // The widest line counts, not the sum of the lines, and it need not be the first or the last.
    // The "\r" of a Windows line end must add no width.
    EXPECT_EQ(larghezzatestotwips("corta\n" + lunga + "\nx", carattere), attesa);
    EXPECT_EQ(larghezzatestotwips("corta\r\n" + lunga + "\r\nx", carattere), attesa);
    EXPECT_EQ(larghezzatestotwips(QString(), carattere), 0);
}

// There are 1440 twips to the inch, so pixels are twips * dpi / 1440: 4785 * 96 / 1440 = 319, and
// 540 * 144 / 1440 = 54. The other way, 36 * 1440 / 120 = 432. These values all divide exactly, so
// rounding is not covered.
TEST_F(Messagg, TwipsAndPixels) {
    EXPECT_EQ(twipsapixel(1440, 96), 96);
    EXPECT_EQ(twipsapixel(4785, 96), 319);
    EXPECT_EQ(twipsapixel(540, 144), 54);
    EXPECT_EQ(pixelatwips(96, 96), 1440);
    EXPECT_EQ(pixelatwips(36, 120), 432);
}

TEST_F(Messagg, WindowTakesTheStepOfItsTextAndStaysCentred) {
    auto prova = apri(QStringLiteral("x"), 48);
    // Taken from a real window so that the expected step is measured in the font the window itself
    // uses.
    const QFont carattere = prova->font();
    QString lungo;
    // Grows the text until it reaches the widest step, whatever font the machine provides.
    while (larghezzatestotwips(lungo, carattere) < 27000)
        lungo += QStringLiteral("parola ");

    struct Caso {
        QString testo;
    };
    // The third text starts with a short line, so a layout based on the first line alone would
    // pick too narrow a step.
    const Caso casi[] = {{QStringLiteral("Fatto.")}, {lungo}, {"breve\n" + lungo}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.left(20).toStdString());
        auto f = apri(c.testo, 292);
        const DisposizioneMessaggio d =
            disposizioneperlarghezza(larghezzatestotwips(c.testo, carattere));
        // The step's width includes 120 twips that the client area lacks: at 96 dpi a 4785 step
        // gives (4785 - 120) / 15 = 311 pixels.
        EXPECT_EQ(f->width(), twipsapixel(d.larghezzafinestra - 120));
        EXPECT_EQ(f->height(), twipsapixel(2145));
        EXPECT_EQ(f->Label1->geometry(),
                  QRect(twipsapixel(d.sinistralabel1), twipsapixel(d.altolabel1),
                        twipsapixel(d.larghezzalabel1), twipsapixel(1335)));
        // The mask drops the vertical alignment bits, which this check leaves open.
        EXPECT_EQ(f->Label1->alignment() & Qt::AlignHorizontal_Mask,
                  d.centrato ? Qt::AlignHCenter : Qt::AlignLeft);
        EXPECT_EQ(f->Command2->x(), twipsapixel(d.sinistrasi));
        EXPECT_EQ(f->Command3->x(), twipsapixel(d.sinistrano));
        EXPECT_EQ(f->Command2->y(), twipsapixel(1560));
        EXPECT_EQ(f->Label1->text(), c.testo);

        const QRect schermo = f->screen()->geometry();
        // Centring goes by the step's full width, without subtracting the 120. The tolerance of 2
        // pixels absorbs rounding and frame differences.
        const int centro = f->x() + twipsapixel(d.larghezzafinestra) / 2;
        EXPECT_NEAR(centro, schermo.center().x(), 2);
        EXPECT_NEAR(f->frameGeometry().center().y(), schermo.center().y(), 2);
    }
}

TEST_F(Messagg, ArrowCursorAfterTheCallersHourglass) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set twice on purpose: a load that restored the cursor just once would leave an hourglass
    // behind.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto f = apri(QStringLiteral("Testo"), 64);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Messagg, BackgroundColourOrTheMainWindowsPicture) {
    auto f = apri(QStringLiteral("Testo"), 48);
    EXPECT_EQ(f->grab().toImage().pixelColor(3, 3), QColor(237, 237, 232));

    QPixmap rosso(40, 40);
    rosso.fill(Qt::red);
    // The lambda holds its own copy of the pixmap. The supplier must be installed before the
    // window loads, hence the second window.
    impostasfondomessaggio([rosso] { return rosso; });
    auto g = apri(QStringLiteral("Testo"), 48);
    const QImage immagine = g->grab().toImage();
    EXPECT_EQ(immagine.pixelColor(3, 3), QColor(Qt::red));
    // The picture is 40 pixels wide, so x = 60 lies beyond it. Plain colour there shows that it is
    // drawn once at its own size, neither tiled nor stretched.
    EXPECT_EQ(immagine.pixelColor(60, 3), QColor(237, 237, 232));
}

TEST_F(Messagg, MessaggioShowsTheWindowAndReturnsItsAnswer) {
    struct Caso {
        int16_t stile;
        int16_t risposta;
    };
    // Pushing the focused button at once.
    for (const Caso& c : {Caso{292, RispostaNo}, Caso{308, RispostaNo}, Caso{36, RispostaSi},
                          Caso{4, RispostaSi}, Caso{48, RispostaOk}}) {
        SCOPED_TRACE(c.stile);
        EXPECT_EQ(conlafinestra("Confermare?", c.stile, "",
                                [](MESSAGG& f) { premi(f.focusWidget(), Qt::Key_Return); }),
                  c.risposta);
    }

    QString testo, titolo;
    EXPECT_EQ(conlafinestra("Eliminare il documento?", 292, "Elimina",
                            [&](MESSAGG& f) {
                                // Read inside the callback, while the window is still up.
                                testo = f.Label1->text();
                                titolo = f.windowTitle();
                                f.Command2->click();
                            }),
              RispostaSi);
    EXPECT_EQ(testo, "Eliminare il documento?");
    EXPECT_EQ(titolo, "Elimina");
    // The shared variables keep the last message after messaggio returns.
    EXPECT_EQ(messaggiotesto, "Eliminare il documento?");
    EXPECT_EQ(messaggiostile, 292);
}

TEST_F(Messagg, MessaggioEscAndClose) {
    EXPECT_EQ(conlafinestra("Attenzione", 48, "",
                            [](MESSAGG& f) { premi(f.focusWidget(), Qt::Key_Escape); }),
              RispostaOk);

    bool apertadopoesc = false;
    EXPECT_EQ(conlafinestra("Eliminare?", 292, "",
                            [&](MESSAGG& f) {
                                premi(f.focusWidget(), Qt::Key_Escape);
                                // Recorded before the click below, which is what ends the modal
                                // run, since Esc does not.
                                apertadopoesc = f.isVisible();
                                f.Command3->click();
                            }),
              RispostaNo);
    EXPECT_TRUE(apertadopoesc);

    // A stale yes is planted first, so an answer that was not cleared on load would come back as
    // RispostaSi.
    messaggiorisposta = RispostaSi;
    EXPECT_EQ(conlafinestra("Eliminare?", 292, "", [](MESSAGG& f) { f.close(); }), RispostaNessuna);
}
