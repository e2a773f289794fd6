// Acting on a modal window that the code under test shows and runs itself. The action runs from
// the event loop of the modal run; the checks are the helper's own, so that a window that does
// not come up fails the test instead of leaving it waiting.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <source_location>

namespace testsupport {

// Whether the window must come up while the wait is alive.
enum class Modale { Attesa, Facoltativa };

// The wait for one modal window. It fails the test, where it was made, when:
// - another modal window comes up instead (which it closes, so that the run does not stop),
// - the action leaves the window open (closed too),
// - it ends without the window having come up, unless it was Facoltativa.
class AttesaModale {
public:
    using Azione = std::function<void(QWidget*)>;
    using Tipo = std::function<bool(QWidget*)>;

    AttesaModale(Tipo tipo, Azione azione, const char* nome, Modale modo,
                 std::source_location dove);
    ~AttesaModale();
    AttesaModale(const AttesaModale&) = delete;
    AttesaModale& operator=(const AttesaModale&) = delete;

    // True once the window came up and the action ran.
    bool vista() const { return vista_; }

private:
    void controlla();
    void fallisce(const std::string& perche) const;

    Tipo tipo_;
    Azione azione_;
    std::string nome_;
    Modale modo_;
    std::source_location dove_;
    QTimer timer_;
    bool vista_ = false;
};

// Runs `azione` once on the first modal window of type W that comes up; the wait ends with the
// object returned.
template <typename W>
[[nodiscard]] std::unique_ptr<AttesaModale>
quandomodale(std::function<void(W*)> azione, Modale modo = Modale::Attesa,
             std::source_location dove = std::source_location::current()) {
    return std::make_unique<AttesaModale>([](QWidget* w) { return qobject_cast<W*>(w) != nullptr; },
                                          [azione](QWidget* w) { azione(qobject_cast<W*>(w)); },
                                          W::staticMetaObject.className(), modo, dove);
}

// Runs `apertura`, which must bring up a modal window of type W, and `azione` on that window.
template <typename W>
void rispondimodale(const std::function<void()>& apertura, std::function<void(W*)> azione,
                    std::source_location dove = std::source_location::current()) {
    const auto attesa = quandomodale<W>(std::move(azione), Modale::Attesa, dove);
    apertura();
}

// The name of the modal dialog shown while azione runs, closed at once without a choice; ""
// when none comes up.
QString nomemodale(const std::function<void()>& azione,
                   std::source_location dove = std::source_location::current());

} // namespace testsupport
