/*
 * Holds the shared menus and opens them from the right button of the controls given to it. osserva
 * puts a FiltroPopup on a control; at a context menu event the filter calls its function, which
 * goes through mostramenu to the current MenuPopup, and a chosen entry leaves as the vocescelta
 * signal with its key. Menus have to be added before their entries, and until a MenuPopup exists
 * the opening functions do nothing. eseguimodifica is a separate path that applies an edit command
 * directly to a control.
 */
#include "common/menupopup.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// The last MenuPopup constructed. It is a guarded pointer and owns nothing.
QPointer<MenuPopup> controllo;

// Shows a shared menu on the right button of the controls it watches, in place of their own.
class FiltroPopup : public QObject {
public:
    FiltroPopup(QObject* genitore, void (*mostra)()) : QObject(genitore), mostra_(mostra) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::ContextMenu) return QObject::eventFilter(oggetto, evento);
        mostra_();
        // Answering true stops the event here, so the control never opens its own menu.
        return true;
    }

private:
    void (*mostra_)();
};

void osserva(QWidget* w, void (*mostra)()) {
    // The mark allows one filter per control and the first one wins: a box given mostramenunote
    // keeps it when installamenumodifica later passes over the whole window.
    if (w->property("menupopup").toBool()) return;
    w->setProperty("menupopup", true);
    // The filter is a child of the control and goes away with it.
    auto* filtro = new FiltroPopup(w, mostra);
    w->installEventFilter(filtro);
    // Scroll areas get the mouse on their viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        area->viewport()->installEventFilter(filtro);
}

bool casella(QWidget* w) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
        qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
        return true;
    const auto* lista = qobject_cast<QComboBox*>(w);
    // A list that is not editable has no text to cut or paste, so it keeps its own behaviour.
    return lista && lista->isEditable();
}

void mostramenu(const QString& nome) {
    if (!controllo) return;
    // The control is given the focus with the popup reason before the menu opens, so that a
    // command chosen there still finds it through controllofocus.
    if (QWidget* w = controllofocus()) w->setFocus(Qt::PopupFocusReason);
    controllo->mostra(nome, QCursor::pos());
}

QLineEdit* rigadi(QWidget* w) {
    if (auto* riga = qobject_cast<QLineEdit*>(w)) return riga;
    if (auto* lista = qobject_cast<QComboBox*>(w)) return lista->lineEdit();
    // A number box keeps its line editor protected, so it is looked up among the children.
    if (qobject_cast<QAbstractSpinBox*>(w)) return w->findChild<QLineEdit*>();
    return nullptr;
}

// The selected text of a text document as plain text: paragraphs become line ends.
QString testopiano(const QTextCursor& cursore) {
    // Qt marks paragraphs with U+2029 and line breaks inside them with U+2028; with both replaced,
    // paragraphs "a" and "b" are copied as "a", a line end and "b".
    QString testo = cursore.selectedText();
    testo.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    testo.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return testo;
}

void negliappunti(const QString& testo) {
    QClipboard* appunti = QGuiApplication::clipboard();
    // The old content goes even when testo is empty, so Copy without a selection leaves no earlier
    // text to paste.
    appunti->clear();
    appunti->setText(testo);
}

void modificariga(QLineEdit* riga, Modifica comando) {
    // A password never goes to the clipboard, where any program could read it.
    const bool segreto = riga->echoMode() != QLineEdit::Normal;
    switch (comando) {
    case Modifica::Taglia:
        if (!segreto) negliappunti(riga->selectedText());
        // Inserting an empty string deletes the selection. In a password box Cut therefore removes
        // the text without copying it, and in a read-only box it copies without removing.
        if (!riga->isReadOnly()) riga->insert(QString());
        break;
    case Modifica::Copia:
        if (!segreto) negliappunti(riga->selectedText());
        break;
    case Modifica::Incolla: {
        const QString testo = QGuiApplication::clipboard()->text();
        // A clipboard without text, such as one holding an image, gives an empty string; inserting
        // that would delete the selection, so it is skipped.
        if (!testo.isEmpty() && !riga->isReadOnly()) riga->insert(testo);
        break;
    }
    case Modifica::SelezionaTutto:
        riga->selectAll();
        break;
    }
}

// A template because QTextEdit and QPlainTextEdit offer the same calls without a common base class
// that declares them.
template <typename Testo> void modificatesto(Testo* t, Modifica comando) {
    QTextCursor cursore = t->textCursor();
    switch (comando) {
    case Modifica::Taglia:
        negliappunti(testopiano(cursore));
        if (!t->isReadOnly()) {
            cursore.removeSelectedText();
            // textCursor gave a copy: the removal changes the document, but the box's own cursor
            // follows only when this one is set back.
            t->setTextCursor(cursore);
        }
        break;
    case Modifica::Copia:
        negliappunti(testopiano(cursore));
        break;
    case Modifica::Incolla: {
        const QString testo = QGuiApplication::clipboard()->text();
        if (!testo.isEmpty() && !t->isReadOnly()) t->insertPlainText(testo);
        break;
    }
    case Modifica::SelezionaTutto:
        t->selectAll();
        break;
    }
}

} // namespace

MenuPopup::MenuPopup(QWidget* proprietario) : QObject(proprietario), proprietario_(proprietario) {
    setObjectName(QStringLiteral("XPPop1"));
    controllo = this;
}

MenuPopup::~MenuPopup() {
    // An older control destroyed after a newer one was made must not detach the newer one.
    if (controllo == this) controllo = nullptr;
}

MenuPopup* MenuPopup::istanza() {
    return controllo;
}

void MenuPopup::aggiungimenu(const QString& nome) {
    // Adding a name again keeps the menu with the entries it already has.
    if (menu_.count(nome)) return;
    // The owner widget is the menu's parent and deletes it; menu_ holds plain pointers.
    auto* m = new QMenu(proprietario_);
    m->setObjectName(nome);
    menu_[nome] = m;
}

void MenuPopup::aggiungivoce(const QString& nome, const QString& didascalia,
                             const QString& chiave) {
    QMenu* m = menu(nome);
    // An entry for an unknown menu is dropped silently, as a separator is.
    if (!m) return;
    QAction* voce = m->addAction(didascalia);
    voce->setObjectName(chiave);
    voce->setData(chiave);
    // The key is captured by value, since the reference passed in does not outlive this call.
    connect(voce, &QAction::triggered, this, [this, chiave] { emit vocescelta(chiave); });
}

void MenuPopup::aggiungiseparatore(const QString& nome) {
    if (QMenu* m = menu(nome)) m->addSeparator();
}

QMenu* MenuPopup::menu(const QString& nome) const {
    const auto trovato = menu_.find(nome);
    return trovato == menu_.end() ? nullptr : trovato->second;
}

void MenuPopup::mostra(const QString& nome, const QPoint& posizione) {
    if (QMenu* m = menu(nome)) m->popup(posizione);
}

void mostramenumodifica() {
    mostramenu(QStringLiteral("PopMenu1"));
}

void mostramenunote() {
    mostramenu(QStringLiteral("PopMenu7"));
}

void mostramenufoglio() {
    mostramenu(QStringLiteral("PopMenu3"));
}

void installamenumodifica(QWidget* finestra) {
    if (!finestra) return;
    // findChildren leaves out the widget itself, so a box passed directly is tested here.
    if (casella(finestra)) osserva(finestra, mostramenumodifica);
    for (QWidget* w : finestra->findChildren<QWidget*>())
        if (casella(w)) osserva(w, mostramenumodifica);
}

void installamenupopup(QWidget* c, void (*mostra)()) {
    // There is no test for a text box here, so any control can be given a menu.
    if (c && mostra) osserva(c, mostra);
}

QWidget* controllofocus() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    // When no control has the application's focus, the active window still remembers which of its
    // children had it last.
    if (QWidget* attiva = QApplication::activeWindow()) return attiva->focusWidget();
    return nullptr;
}

void eseguimodifica(QWidget* c, Modifica comando) {
    if (!c) return;
    // Line editors come first, including those inside editable lists and number boxes. A list that
    // is not editable gives nullptr, matches neither text type below and is left alone.
    if (QLineEdit* riga = rigadi(c)) {
        modificariga(riga, comando);
    } else if (auto* ricco = qobject_cast<QTextEdit*>(c)) {
        modificatesto(ricco, comando);
    } else if (auto* piano = qobject_cast<QPlainTextEdit*>(c)) {
        modificatesto(piano, comando);
    }
}
