// A click as a hand makes it: the press, the events that run while the button is held (what a
// box left by the press calls later runs then), the release. An instant click hides a button
// that a delayed focus move cancels between its press and its release.
#pragma once

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace testsupport {

inline void cliccatenuto(QWidget* dove) {
    QTest::mousePress(dove, Qt::LeftButton);
    QApplication::processEvents();
    QApplication::processEvents();
    QTest::mouseRelease(dove, Qt::LeftButton);
    QApplication::processEvents();
}

// The same held click as the window system delivers it: to the window's surface, which finds the
// control under the pointer (the title bar of a frame included), before the control gets it.
inline void cliccasuperficie(QWidget* dove, QPoint punto = {}) {
    if (punto.isNull()) punto = dove->rect().center();
    QWidget* alto = dove->window();
    QWindow* superficie = alto->windowHandle();
    ASSERT_TRUE(superficie);
    const QPoint qui = alto->mapFromGlobal(dove->mapToGlobal(punto));
    QTest::mousePress(superficie, Qt::LeftButton, {}, qui);
    QApplication::processEvents();
    QApplication::processEvents();
    QTest::mouseRelease(superficie, Qt::LeftButton, {}, qui);
    QApplication::processEvents();
}

// A held click on the close button of a frame's title bar.
inline void chiudicornice(QMdiSubWindow* cornice) {
    QStyleOptionTitleBar opzioni;
    opzioni.initFrom(cornice);
    opzioni.subControls = QStyle::SC_All;
    opzioni.titleBarFlags = cornice->windowFlags();
    opzioni.titleBarState = cornice->windowState();
    opzioni.rect =
        QRect(0, 0, cornice->width(),
              cornice->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opzioni, cornice));
    const QRect chiudi = cornice->style()->subControlRect(QStyle::CC_TitleBar, &opzioni,
                                                          QStyle::SC_TitleBarCloseButton, cornice);
    ASSERT_TRUE(chiudi.isValid());
    cliccasuperficie(cornice, chiudi.center());
}

// A save's button pressed by a held click, or by its Alt key from the box that has the focus,
// which leaves no box: the button shows its press before it clicks, so the key waits for it.
inline void premi(QPushButton* pulsante, Qt::Key tasto, bool clic) {
    if (clic) {
        cliccatenuto(pulsante);
        return;
    }
    QSignalSpy premuto(pulsante, &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), tasto, Qt::AltModifier);
    ASSERT_TRUE(premuto.count() > 0 || premuto.wait());
    QApplication::processEvents();
}

} // namespace testsupport
