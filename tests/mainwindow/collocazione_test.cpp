#include "common/messaggio.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "support/modale.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QScreen>
#include <QTest>
#include <ostream>

inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

// Every modal window of the registry opens with its frame centred on the main window and wholly
// inside the screen, on a main window that fills the screen and on a smaller one in a corner.
// CTest runs the suite also on a screen of 1024x768.
class CollocazioneModali : public testsupport::PrincipaleTest {
protected:
    QRect schermo() const { return principale->screen()->availableGeometry(); }
    // The frame of each modal window as it came up, by name.
    std::vector<std::pair<QString, QRect>> apritutte() {
        std::vector<std::pair<QString, QRect>> cornici;
        for (const QString& nome : nomifinestre()) {
            if (cercafinestra(nome)->apertura != Apertura::Modale) continue;
            QRect cornice;
            const auto attesa = testsupport::quandomodale<QDialog>([&cornice](QDialog* d) {
                cornice = d->frameGeometry();
                d->done(QDialog::Rejected);
            });
            mostrafinestra(nome, principale->area, principale.get());
            cornici.emplace_back(nome, cornice);
        }
        messaggiotest::pulisci();
        return cornici;
    }
};

TEST_F(CollocazioneModali, OnAMainWindowFillingTheScreenEachModalWindowIsCentredInside) {
    principale->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(schermo().contains(principale->frameGeometry()));
    const QPoint centro = principale->frameGeometry().center();
    const auto cornici = apritutte();
    ASSERT_GE(cornici.size(), 10u);
    for (const auto& [nome, cornice] : cornici) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_TRUE(schermo().contains(cornice)) << testing::PrintToString(cornice);
        EXPECT_LE((cornice.center() - centro).manhattanLength(), 4)
            << testing::PrintToString(cornice);
    }
}

TEST_F(CollocazioneModali, OnASmallMainWindowInACornerEachModalWindowIsCentredOnIt) {
    principale->showNormal();
    principale->resize(600, 400);
    principale->move(schermo().right() - 650, schermo().bottom() - 450);
    QApplication::processEvents();
    const QRect angolo = principale->frameGeometry();
    ASSERT_TRUE(schermo().contains(angolo));
    for (const auto& [nome, cornice] : apritutte()) {
        SCOPED_TRACE(nome.toStdString());
        // A larger window scrolls inside the main window's size, so it fits there too.
        EXPECT_TRUE(schermo().contains(cornice)) << testing::PrintToString(cornice);
        EXPECT_LE((cornice.center() - angolo.center()).manhattanLength(), 4)
            << testing::PrintToString(cornice);
    }
}

// The main window opens at its size, or smaller, with its frame inside the screen's available
// area, so that its status bar is in sight.
TEST_F(CollocazioneModali, TheMainWindowOpensInsideTheScreen) {
    EXPECT_TRUE(schermo().contains(principale->frameGeometry()))
        << testing::PrintToString(principale->frameGeometry());
    const QSize cornice = principale->frameGeometry().size() - principale->size();
    EXPECT_EQ(principale->size(), QSize(1024, 720).boundedTo(schermo().size() - cornice));
}

// The cancellation of cash movements closes with Esc, as its "Annulla" does.
TEST_F(CollocazioneModali, EscClosesTheCashMovementsCancellation) {
    bool chiusa = false;
    const auto attesa = testsupport::quandomodale<QDialog>([&chiusa](QDialog* d) {
        ASSERT_EQ(d->objectName(), "ANNMOVCA");
        QWidget* fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco ? fuoco : d, Qt::Key_Escape);
        chiusa = !d->isVisible();
        if (!chiusa) d->done(QDialog::Rejected);
    });
    mostrafinestra(QStringLiteral("ANNMOVCA"), principale->area, principale.get());
    EXPECT_TRUE(chiusa);
}

} // namespace
