// An area of child windows, shown and active as the main window's, for the tests of windows
// closed in their frames.
#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Runs the events, and the deferred deletions that a close from the test's own code (no event
// loop running) owes to the outermost loop: whether the window is gone then.
inline bool eliminata(const QPointer<QWidget>& finestra) {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return finestra.isNull();
}

class AreaFigli {
public:
    AreaFigli() {
        area_.resize(800, 600);
        area_.show();
        area_.activateWindow();
    }
    ~AreaFigli() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    AreaFigli(const AreaFigli&) = delete;
    AreaFigli& operator=(const AreaFigli&) = delete;

    QMdiArea* area() { return &area_; }
    bool attiva() { return QTest::qWaitForWindowActive(&area_); }
    // The window deleted, once the events have run, and no frame left in the area.
    bool chiusa(const QPointer<QWidget>& finestra) {
        return eliminata(finestra) && area_.subWindowList().isEmpty();
    }

private:
    QMdiArea area_;
};

} // namespace testsupport
