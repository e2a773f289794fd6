/*
 * Gives the notes windows their tab book, text panes, tab colours, dragging and orderly closing.
 * Derived classes create panes with creariquadro and open the archive with apriarchivio. One event
 * filter serves both the tab strip, for dragging, and the viewports of the panes, for right
 * clicks. The close event and the destructor both go through chiudi, which does its work once.
 */
#include "office/finestranote.h"

#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/shared.h"
#include "company/parametri.h"
#include "office/libro.h"
#include "office/note.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTimer>

FinestraNote::FinestraNote(const char* nome, int linguette, bool pagine, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(QStringLiteral("Notes"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    vaTabPro1 = new Libro(linguette, pagine, this);
    vaTabPro1->setObjectName(QStringLiteral("vaTabPro1"));
    vaTabPro1->linguette()->installEventFilter(this);
    installaguida(this, objectName());
    installaesc(this);
    // The main window frames its child windows; these have none.
    QTimer::singleShot(0, this, [this] {
        // Deferred to the event loop because a window gets its QMdiSubWindow only after it has
        // been constructed. Under any other parent the cast gives null and nothing changes.
        if (auto* cornice = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            cornice->setWindowFlags(Qt::FramelessWindowHint);
            // setWindowFlags hides the widget, so the frame must be shown again.
            cornice->show();
        }
    });
}

// The derived part is already gone here, so chiudi reaches only the base's empty chiusura.
FinestraNote::~FinestraNote() {
    chiudi();
}

QTextEdit* FinestraNote::creariquadro(const char* nome, int numero) {
    auto* r = new QTextEdit(vaTabPro1->faccia());
    r->setObjectName(QString::fromLatin1(nome));
    r->setAcceptRichText(true);
    r->setAccessibleName(QStringLiteral("Pagina"));
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSizeF(9.75);
    r->document()->setDefaultFont(carattere);
    // The number travels with the pane as a property; eventFilter reads it back and also uses its
    // presence to recognise a notes pane.
    r->setProperty("riquadronote", numero);
    // A text edit receives its mouse events on the viewport, so a filter on the edit itself would
    // miss them.
    r->viewport()->installEventFilter(this);
    installatabulazione(r);
    installamenupopup(r, mostramenunote);
    return r;
}

void FinestraNote::applicalinguette(const std::array<int32_t, 11>& colori,
                                    const std::array<QString, 11>& etichette,
                                    const std::array<int16_t, 11>& colorietichetta) {
    // The arrays end at element 10, so tabs after the tenth keep what they had.
    for (int t = 0; t < vaTabPro1->linguette()->count() && t + 1 < 11; ++t) {
        vaTabPro1->impostadidascalia(t, etichette[t + 1]);
        vaTabPro1->impostacolore(t, coloreparametro(colori[t + 1]));
        if (const auto colore = coloreetichetta(colorietichetta[t + 1]))
            vaTabPro1->impostacoloreetichetta(t, coloreparametro(static_cast<int32_t>(*colore)));
    }
}

void FinestraNote::apriarchivio() {
    hnn_ = aprinote();
}

// The flag is set first, so a close followed by destruction releases the handle once. hnn_ keeps
// its old number afterwards, and a chiusura override must not use it.
void FinestraNote::chiudi() {
    if (chiuso_) return;
    chiuso_ = true;
    for (QTextEdit* r : findChildren<QTextEdit*>())
        r->disconnect(this);
    chiudinote(hnn_);
    chiusura();
}

void FinestraNote::closeEvent(QCloseEvent* evento) {
    chiudi();
    QWidget::closeEvent(evento);
}

bool FinestraNote::eventFilter(QObject* oggetto, QEvent* evento) {
    const auto tipo = evento->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(oggetto, evento);
    auto* mouse = static_cast<QMouseEvent*>(evento);
    if (oggetto == vaTabPro1->linguette() && mouse->button() == Qt::LeftButton) {
        if (tipo == QEvent::MouseButtonPress && !trascinamento_) {
            trascinamento_ = true;
            premuto_ = mouse->globalPosition().toPoint();
        } else if (tipo == QEvent::MouseButtonRelease && trascinamento_) {
            trascinamento_ = false;
            QWidget* finestra =
                qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
            // The window moves once, on release, by the distance between the two global positions,
            // and never past the top or left edge. Pressed at (500, 300) and released at (420,
            // 310), a window at (50, 40) would go to (-30, 50) and is put at (0, 50).
            const QPoint nuova = finestra->pos() + (mouse->globalPosition().toPoint() - premuto_);
            finestra->move(std::max(nuova.x(), 0), std::max(nuova.y(), 0));
        }
        // Not consumed, so the strip still gets the click and can change tab.
        return false;
    }
    if (tipo == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
        if (auto* r = qobject_cast<QTextEdit*>(oggetto->parent());
            r && r->viewport() == oggetto && r->property("riquadronote").isValid()) {
            riquadronote = static_cast<int16_t>(r->property("riquadronote").toInt());
            r->setFocus(Qt::MouseFocusReason);
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}
