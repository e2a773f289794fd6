// The keyboard of the window tests: what is typed goes to the box that has the focus.
#pragma once

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

struct Tastiera {
    static QWidget* fuoco() { return QApplication::focusWidget(); }
    static QString nomefuoco() { return fuoco() ? fuoco()->objectName() : QString(); }
    static void tasto(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(fuoco(), k, m);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    static void scrivi(const QString& testo) {
        QTest::keyClicks(fuoco(), testo);
        QApplication::processEvents();
    }
    // Types the text over the box's proposal and leaves it with Tab.
    static void casella(const char* nome, const QString& testo) {
        EXPECT_EQ(nomefuoco(), QString::fromLatin1(nome));
        tasto(Qt::Key_A, Qt::ControlModifier);
        tasto(Qt::Key_Backspace);
        scrivi(testo);
        tasto(Qt::Key_Tab);
    }
    // An amount typed into its box from the box's entry to its leave by Tab, in a window that
    // need not be active: what the box shows then.
    static QString importo(QLineEdit* casella, const QString& testo) {
        QFocusEvent entrata(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(casella, &entrata);
        casella->selectAll();
        QTest::keyClicks(casella, testo);
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(casella, &uscita);
        QApplication::processEvents();
        return casella->text();
    }
};
