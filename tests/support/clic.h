// A click as a hand makes it: the press, the events that run while the button is held (what a
// box left by the press calls later runs then), the release. An instant click hides a button
// that a delayed focus move cancels between its press and its release.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

inline void cliccatenuto(QWidget* dove) {
    QTest::mousePress(dove, Qt::LeftButton);
    QApplication::processEvents();
    QApplication::processEvents();
    QTest::mouseRelease(dove, Qt::LeftButton);
    QApplication::processEvents();
}

} // namespace testsupport
