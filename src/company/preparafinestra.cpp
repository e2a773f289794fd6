/*
 * Places windows on their screen and colours them by the background style in letturaparam, which
 * must be read beforehand. The picture comes from a function that impostasfondofinestre stores and
 * preparafinestra calls for each window; until one is stored, windows are only placed.
 */
#include "company/preparafinestra.h"

#include "common/archivi.h"
#include "common/collocazione.h"
#include "common/rec_param.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace {

std::function<QPixmap()> fornitoresfondo;

} // namespace

void impostasfondofinestre(std::function<QPixmap()> fornitore) {
    fornitoresfondo = std::move(fornitore);
}

void preparafinestra(QWidget* finestra, AltoFinestra alto) {
    if (letturaparam.pg_stile_sfondo > 0 && fornitoresfondo) {
        const QPixmap sfondo = fornitoresfondo();
        if (!sfondo.isNull()) {
            QPalette tavolozza = finestra->palette();
            tavolozza.setBrush(QPalette::Window, QBrush(sfondo));
            finestra->setPalette(tavolozza);
            finestra->setAutoFillBackground(true);
        }
    }
    posizionafinestra(finestra, alto);
}

void posizionafinestra(QWidget* finestra, AltoFinestra alto) {
    const QScreen* schermo =
        finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    if (!schermo) return;
    const QRect area = schermo->geometry();
    // A hidden window may have no frame yet, so its size is taken without title bar and borders.
    const QSize misura =
        finestra->isVisible() ? finestra->frameGeometry().size() : finestra->size();
    const int sparso = area.height() - misura.height();
    const int sinistra = (area.width() - misura.width()) / 2;
    // With 400 spare pixels the top falls at 200 or at 50; a window much taller than the screen
    // starts above it.
    const int cima = alto == AltoFinestra::Meta ? sparso / 2 : sparso / 8;
    // The screen's origin is added because a second monitor need not start at 0,0.
    finestra->move(area.x() + sinistra, area.y() + cima);
    // Shown as a modal window it is placed as every other one, once its size is known.
    collocamodale(finestra);
}

void spostainaltoasinistra(QWidget* finestra) {
    // Runs from the event loop, after the caller returns; with finestra as context, it is dropped
    // if the window is destroyed first.
    QTimer::singleShot(0, finestra, [finestra] {
        if (QWidget* cornice = finestra->parentWidget()) cornice->move(0, 0);
    });
}

QColor coloreschede(int stile) {
    static const QColor colori[] = {{215, 240, 247}, {195, 229, 247}, {224, 224, 224}};
    // Style 1 is at index 0; the invalid colour makes coloraschede leave the control alone.
    return stile >= 1 && stile <= 3 ? colori[stile - 1] : QColor();
}

void coloraschede(QTabWidget* schede) {
    const QColor colore = coloreschede(letturaparam.pg_stile_sfondo);
    if (!colore.isValid()) return;
    QPalette tavolozza = schede->palette();
    tavolozza.setColor(QPalette::Window, colore);
    schede->setPalette(tavolozza);
    schede->setAutoFillBackground(true);
}
