// Acting on a modal window that the code under test shows and runs itself.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace testsupport {

// Runs `azione` once on the first modal window of type W that comes up, from the event loop
// that the modal run itself turns. The wait ends with the object returned.
template <typename W>
[[nodiscard]] std::unique_ptr<QTimer> quandomodale(std::function<void(W*)> azione) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, [t, azione] {
        auto* finestra = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!finestra || !finestra->isVisible()) return;
        t->stop();
        azione(finestra);
    });
    timer->start();
    return timer;
}

// The name of the modal dialog shown while azione runs, closed at once without a choice; ""
// when none comes up.
inline QString nomemodale(const std::function<void()>& azione) {
    QString nome;
    const auto attesa = quandomodale<QDialog>([&nome](QDialog* d) {
        nome = d->objectName();
        d->done(QDialog::Rejected);
    });
    azione();
    return nome;
}

} // namespace testsupport
