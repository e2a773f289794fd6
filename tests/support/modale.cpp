/*
 * Polls for the active modal window with a timer, which fires inside the window's own event loop
 * while the code under test is blocked there. A window of the expected type gets the action once;
 * another is reported and closed, and the polling goes on.
 */
#include "support/modale.h"

namespace testsupport {

namespace {

void chiudi(QWidget* finestra) {
    if (auto* dialogo = qobject_cast<QDialog*>(finestra))
        dialogo->done(QDialog::Rejected);
    else
        finestra->close();
}

} // namespace

AttesaModale::AttesaModale(Tipo tipo, Azione azione, const char* nome, Modale modo,
                           std::source_location dove)
    : tipo_(std::move(tipo)), azione_(std::move(azione)), nome_(nome), modo_(modo), dove_(dove) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { controlla(); });
    timer_.start();
}

AttesaModale::~AttesaModale() {
    timer_.stop();
    if (!vista_ && modo_ == Modale::Attesa) fallisce("the window " + nome_ + " did not come up");
}

// Reported at the caller's line kept in dove_, not at this one.
void AttesaModale::fallisce(const std::string& perche) const {
    ADD_FAILURE_AT(dove_.file_name(), static_cast<int>(dove_.line())) << perche;
}

void AttesaModale::controlla() {
    QWidget* finestra = QApplication::activeModalWidget();
    if (!finestra || !finestra->isVisible()) return;
    if (!tipo_(finestra)) {
        fallisce("waiting for " + nome_ + ", the window " + finestra->metaObject()->className() +
                 " \"" + finestra->objectName().toStdString() + "\" came up");
        chiudi(finestra);
        return;
    }
    // Stopped before the action, which may run an event loop of its own: another tick there would
    // start the action again.
    timer_.stop();
    vista_ = true;
    // The action may delete the window; the guarded pointer then becomes null.
    QPointer<QWidget> guardia(finestra);
    azione_(finestra);
    if (guardia && guardia->isVisible() && QApplication::activeModalWidget() == guardia) {
        fallisce("the window " + nome_ + " stayed open after the action");
        chiudi(guardia);
    }
}

QString nomemodale(const std::function<void()>& azione, std::source_location dove) {
    QString nome;
    {
        const auto attesa = quandomodale<QDialog>(
            [&nome](QDialog* d) {
                nome = d->objectName();
                d->done(QDialog::Rejected);
            },
            Modale::Facoltativa, dove);
        azione();
    }
    return nome;
}

} // namespace testsupport
