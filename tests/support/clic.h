// A click as a hand makes it: the press, the events that run while the button is held (what a
// box left by the press calls later runs then), the release. An instant click hides a button
// that a delayed focus move cancels between its press and its release.
#pragma once

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

inline void cliccatenuto(QWidget* dove) {
    QTest::mousePress(dove, Qt::LeftButton);
    QApplication::processEvents();
    QApplication::processEvents();
    QTest::mouseRelease(dove, Qt::LeftButton);
    QApplication::processEvents();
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
