#include "common/collocazione.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A modal frame is centred on the main window's frame, then moved inside the screen's area; a
// frame larger than the area starts at its corner.
TEST(Collocazione, TheFrameIsCentredOnTheMainWindowAndKeptInsideTheScreen) {
    const QRect schermo(0, 0, 1024, 728);
    const struct {
        const char* caso;
        QRect principale;
        QSize cornice;
        QPoint atteso;
    } casi[] = {
        {"centred", {0, 0, 1024, 728}, {400, 200}, {311, 263}},
        {"main window in a corner", {600, 400, 424, 328}, {300, 100}, {661, 513}},
        {"pushed back from the right and the bottom", {600, 400, 424, 328}, {952, 292}, {72, 417}},
        {"pushed back from the left and the top", {-200, -100, 300, 200}, {500, 300}, {0, 0}},
        {"wider and taller than the screen", {0, 0, 1024, 728}, {1100, 800}, {0, 0}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(postomodale(c.principale, c.cornice, schermo), c.atteso);
    }
    // A screen that does not start at the origin (a second screen, a task bar above).
    EXPECT_EQ(postomodale({1024, 40, 800, 560}, {1000, 300}, {1024, 40, 800, 560}),
              QPoint(1024, 169));
}

// A window of its own lies with its frame inside the screen's available area, which a panel of
// the desktop makes smaller than the screen: a panel of 40 px at the bottom or at the top of a
// screen 768 px high, a title bar of 24 px.
TEST(Collocazione, AWindowOfItsOwnLiesWithItsFrameInsideTheAvailableArea) {
    const QMargins cornice(1, 24, 1, 1);
    const struct {
        const char* caso;
        QSize voluta;
        QRect area;
        QRect atteso;
    } casi[] = {
        {"main window, panel at the bottom", {1024, 720}, {0, 0, 1366, 728}, {169, 0, 1026, 728}},
        {"main window, narrow screen", {1024, 720}, {0, 0, 1024, 728}, {0, 0, 1024, 728}},
        {"preview, panel at the top", {1000, 760}, {0, 40, 1366, 728}, {181, 40, 1002, 728}},
        {"small enough", {600, 400}, {0, 0, 1024, 728}, {210, 151, 602, 425}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QRect r = nelloschermo(c.voluta, cornice, c.area);
        EXPECT_EQ(r, c.atteso);
        EXPECT_TRUE(c.area.contains(r));
    }
    // With no frame given yet (before the window manager's), the window alone fits.
    EXPECT_EQ(nelloschermo({1024, 720}, {}, {0, 0, 1024, 728}), QRect(0, 3, 1024, 720));
}

} // namespace

namespace {

// Shown over a main window, the dialog is centred on it; over one not shown yet (at start-up),
// on the screen.
TEST(Collocazione, ADialogIsCentredOnItsShownMainWindowElseOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool mostrata : {true, false}) {
        SCOPED_TRACE(mostrata ? "main window shown" : "main window hidden");
        QWidget principale;
        principale.setGeometry(area.x() + 20, area.y() + 30, 400, 300);
        if (mostrata) principale.show();
        QDialog dialogo(&principale);
        dialogo.resize(200, 100);
        dialogo.move(area.topLeft()); // where a constructor may have put it
        collocamodale(&dialogo);
        collocamodale(&dialogo); // once is enough
        dialogo.show();
        const QPoint centro = mostrata ? principale.frameGeometry().center() : area.center();
        EXPECT_LE((dialogo.frameGeometry().center() - centro).manhattanLength(), 4);
        EXPECT_TRUE(area.contains(dialogo.frameGeometry()));
    }
}

} // namespace
