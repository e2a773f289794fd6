/*
 * Shrinks windows that do not fit the space around them and lets their content scroll.
 * adattadialogo measures a dialog against its parent's window and the screen, adattacornice a
 * child window's frame against the viewport of its area. Both work out the wanted size first and,
 * when it is too large, call rendiscorrevole, drop the window's minimum and resize. adattacornice
 * then widens the frame for its title, with larghezzatitolo, and moves it inside the area.
 */
#include "mainwindow/spazio.h"

#include "common/controlli.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QVBoxLayout>
#include <algorithm>

void rendiscorrevole(QWidget* finestra) {
    // The controls move into the scrolled page, which forgets the one given the focus.
    const QPointer<QWidget> fuoco = finestra->focusWidget();
    auto* contenuto = new QWidget;
    contenuto->setObjectName(QStringLiteral("contenuto"));
    if (QLayout* disposizione = finestra->layout()) {
        // Qt lets a widget take over another's layout, moving the laid-out widgets with it.
        contenuto->setLayout(disposizione);
    } else {
        // Without a layout the page must cover the window's area and any child placed beyond it: a
        // 400 by 300 window with a child reaching 500 across gives a page at least 500 by 300.
        QRect occupato(QPoint(0, 0), finestra->size());
        for (QWidget* figlio : finestra->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (figlio->isWindow()) continue;
            occupato = occupato.united(figlio->geometry());
            // setParent hides a widget, so those that were not hidden are shown again.
            const bool visibile = !figlio->isHidden();
            figlio->setParent(contenuto);
            if (visibile) figlio->show();
        }
        contenuto->setMinimumSize(occupato.size());
    }
    QScrollArea* scorrimento = creascorrimento(finestra, "scorrimento", contenuto);
    // The old layout has left with the content, so the window can take a new one; Qt refuses a
    // second layout on a widget that still has its own.
    auto* colonna = new QVBoxLayout(finestra);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(scorrimento);
    scorrimento->show();
    if (fuoco && finestra->isAncestorOf(fuoco)) fuoco->setFocus();
}

void adattadialogo(QWidget* dialogo) {
    const QWidget* principale =
        dialogo->parentWidget() ? dialogo->parentWidget()->window() : nullptr;
    if (!principale || !dialogo->layout()) return;
    // The dialog's own frame is taken as large as the main window's; neither leaves the screen.
    const QSize cornice = principale->frameGeometry().size() - principale->size();
    // A 1000 by 700 window whose frame adds 10 by 30 leaves the dialog 990 by 670.
    QSize spazio = principale->size() - cornice;
    if (const QScreen* schermo = principale->screen())
        spazio = spazio.boundedTo(schermo->availableGeometry().size() - cornice);
    QSize voluta = dialogo->sizeHint().expandedTo(dialogo->minimumSizeHint());
    // A size the window gave itself counts as much as its layout's.
    if (dialogo->testAttribute(Qt::WA_Resized)) voluta = voluta.expandedTo(dialogo->size());
    if (voluta.width() <= spazio.width() && voluta.height() <= spazio.height()) return;
    rendiscorrevole(dialogo);
    // A minimum set earlier would stop the resize from going below it.
    dialogo->setMinimumSize(0, 0);
    dialogo->resize(voluta.boundedTo(spazio));
}

int larghezzatitolo(const QMdiSubWindow* cornice) {
    QStyleOptionTitleBar opzione;
    opzione.initFrom(cornice);
    opzione.text = cornice->windowTitle();
    opzione.titleBarFlags = cornice->windowFlags();
    opzione.subControls = QStyle::SC_All;
    QStyle* stile = cornice->style();
    opzione.rect = QRect(0, 0, cornice->width(),
                         stile->pixelMetric(QStyle::PM_TitleBarHeight, &opzione, cornice));
    const QRect etichetta =
        stile->subControlRect(QStyle::CC_TitleBar, &opzione, QStyle::SC_TitleBarLabel, cornice);
    // Styles draw the title in the title bar's font, some in bold, and elide it short of the
    // label's ends.
    QFont carattere = QApplication::font("QMdiSubWindowTitleBar");
    carattere.setBold(true);
    const int testo = QFontMetrics(carattere).horizontalAdvance(opzione.text) + 16;
    // What the label does not use belongs to the rest of the bar, and the text is added to it:
    // frame 300, label 200 and a text of 260 + 16 give 300 - 200 + 276 = 376.
    return cornice->width() - etichetta.width() + testo;
}

void adattacornice(QMdiSubWindow* cornice) {
    QMdiArea* area = cornice->mdiArea();
    QWidget* finestra = cornice->widget();
    if (!area || !finestra) return;
    const QSize spazio = area->viewport()->size();
    const QSize decorazioni = cornice->size() - finestra->size();
    const QSize minima = finestra->layout()
                             ? finestra->minimumSizeHint().expandedTo(finestra->minimumSize())
                             : finestra->childrenRect().united(finestra->rect()).size();
    if (minima.width() + decorazioni.width() > spazio.width() ||
        minima.height() + decorazioni.height() > spazio.height()) {
        const QSize voluta = cornice->size().expandedTo(minima + decorazioni);
        rendiscorrevole(finestra);
        finestra->setMinimumSize(0, 0);
        cornice->resize(voluta.boundedTo(spazio));
    } else if (cornice->width() > spazio.width() || cornice->height() > spazio.height()) {
        cornice->resize(cornice->size().boundedTo(spazio));
    }
    // The title can only widen the frame, and no further than the area.
    if (cornice->width() < spazio.width()) {
        const int titolo = std::min(larghezzatitolo(cornice), spazio.width());
        if (titolo > cornice->width()) cornice->resize(titolo, cornice->height());
    }
    // std::clamp needs an upper bound that is not below the lower one, hence the inner max for a
    // frame wider than the space.
    const int x = std::clamp(cornice->x(), 0, std::max(0, spazio.width() - cornice->width()));
    const int y = std::clamp(cornice->y(), 0, std::max(0, spazio.height() - cornice->height()));
    cornice->move(x, y);
}
