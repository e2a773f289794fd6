#include "tables/finestre.h"

#include "common/guida.h"
#include "common/stato.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace tabelle {

namespace {

class GuidaF1 : public QObject {
public:
    GuidaF1(QWidget* finestra, QString nome) : QObject(finestra), nome_(std::move(nome)) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::ShortcutOverride && evento->type() != QEvent::KeyPress)
            return false;
        auto* tasto = static_cast<QKeyEvent*>(evento);
        if (tasto->key() != Qt::Key_F1) return false;
        auto* widget = qobject_cast<QWidget*>(oggetto);
        if (!widget || finestradi(widget) != parent()) return false;
        if (evento->type() == QEvent::KeyPress) apriguida(nome_);
        evento->accept();
        return true;
    }

private:
    QString nome_;
};

class SelezioneIntera : public QObject {
public:
    explicit SelezioneIntera(QLineEdit* casella) : QObject(casella), casella_(casella) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        // After the event, so that the click that gave the focus does not undo the selection.
        if (oggetto == casella_ && evento->type() == QEvent::FocusIn)
            QTimer::singleShot(0, casella_, [c = casella_] { c->selectAll(); });
        return false;
    }

private:
    QLineEdit* casella_;
};

} // namespace

void installaselezioneintera(QLineEdit* casella) {
    casella->installEventFilter(new SelezioneIntera(casella));
}

void installaguida(QWidget* finestra, const QString& nome) {
    auto* guida = new GuidaF1(finestra, nome);
    // Application-wide so that the window sees F1 whichever of its controls has the focus.
    QCoreApplication::instance()->installEventFilter(guida);
}

} // namespace tabelle
