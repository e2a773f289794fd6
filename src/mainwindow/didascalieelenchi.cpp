#include "mainwindow/didascalieelenchi.h"

#include "common/controlli.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>

namespace {

// A drop-down list read by its caption, its choice being its value: on this platform Qt names
// a list by its choice, so that a list that holds one was read by it and not by what it asks.
class ListaNominata : public QAccessibleWidget {
public:
    explicit ListaNominata(QComboBox* c) : QAccessibleWidget(c, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return lista()->currentText();
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!lista()->accessibleName().isEmpty()) return lista()->accessibleName();
        const QString nome = didascaliadi(lista());
        return nome.isEmpty() ? lista()->currentText() : nome;
    }
    // Its one child is the open list of its entries.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int indice) const override {
        return indice == 0 ? QAccessible::queryAccessibleInterface(lista()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* figlio) const override {
        return figlio && figlio->object() == lista()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = lista()->view()->isVisible();
        return s;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& azione) override {
        if (azione != showMenuAction() && azione != pressAction()) return;
        if (lista()->view()->isVisible())
            lista()->hidePopup();
        else
            lista()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* lista() const { return static_cast<QComboBox*>(widget()); }
};

// Editable lists keep Qt's own reading: their line is a child of theirs.
QAccessibleInterface* fabbricaliste(const QString& classe, QObject* oggetto) {
    auto* lista = qobject_cast<QComboBox*>(oggetto);
    if (classe != QLatin1String("QComboBox") || !lista || lista->isEditable()) return nullptr;
    return new ListaNominata(lista);
}

class DidascalieElenchi : public QObject {
public:
    explicit DidascalieElenchi(QObject* genitore) : QObject(genitore) {
        QAccessible::installFactory(fabbricaliste);
    }
    ~DidascalieElenchi() override { QAccessible::removeFactory(fabbricaliste); }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::Show) return false;
        auto* elenco = qobject_cast<QAbstractItemView*>(oggetto);
        if (!elenco || !elenco->accessibleName().isEmpty()) return false;
        const QString nome = didascaliadi(elenco);
        if (!nome.isEmpty()) elenco->setAccessibleName(nome);
        return false;
    }
};

} // namespace

QObject* installadidascalieelenchi(QApplication& app) {
    auto* filtro = new DidascalieElenchi(&app);
    app.installEventFilter(filtro);
    return filtro;
}
