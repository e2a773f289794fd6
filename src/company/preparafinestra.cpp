#include "company/preparafinestra.h"

#include "common/archivi.h"

#include <QGuiApplication>
#include <QScreen>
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
    const QScreen* schermo =
        finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    if (!schermo) return;
    const QRect area = schermo->geometry();
    const QSize misura =
        finestra->isVisible() ? finestra->frameGeometry().size() : finestra->size();
    const int sparso = area.height() - misura.height();
    const int sinistra = (area.width() - misura.width()) / 2;
    const int cima = alto == AltoFinestra::Meta ? sparso / 2 : sparso / 8;
    finestra->move(area.x() + sinistra, area.y() + cima);
}
