/*
 * Draws the start-up picture in code, with no image file, and shows it in a frameless window
 * centred on the primary screen. The window takes the picture's exact size, and a key press closes
 * it.
 */
#include "mainwindow/Splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPixmap immagineavvio() {
    QPixmap immagine(480, 280);
    QPainter pittore(&immagine);
    QLinearGradient sfumatura(0, 0, 0, immagine.height());
    sfumatura.setColorAt(0, QColor(31, 58, 112));
    sfumatura.setColorAt(1, QColor(74, 118, 176));
    pittore.fillRect(immagine.rect(), sfumatura);
    pittore.setPen(Qt::white);
    QFont titolo(QStringLiteral("Liberation Sans"));
    // Sizes in pixels, not points, keep the text in proportion to the fixed 480 by 280 picture at
    // any screen resolution.
    titolo.setPixelSize(48);
    titolo.setBold(true);
    pittore.setFont(titolo);
    pittore.drawText(QRect(0, 70, immagine.width(), 70), Qt::AlignCenter,
                     QStringLiteral("Tarvo 9"));
    QFont sottotitolo(QStringLiteral("Liberation Sans"));
    sottotitolo.setPixelSize(20);
    pittore.setFont(sottotitolo);
    pittore.drawText(QRect(0, 150, immagine.width(), 40), Qt::AlignCenter,
                     QStringLiteral("Contabilità Professionisti"));
    return immagine;
}

} // namespace

Splash::Splash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Splash"));
    // Closing also deletes the object, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(immagineavvio());
    auto* disposizione = new QVBoxLayout(this);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->addWidget(Picture1);
    setFixedSize(Picture1->pixmap().size());
    setFocusPolicy(Qt::StrongFocus);

    // Centring needs the size fixed above: on a 1920 by 1080 screen at 0,0 the corner is
    // (1920-480)/2 = 720 and (1080-280)/2 = 400.
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        const QRect area = schermo->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void Splash::keyPressEvent(QKeyEvent*) {
    close();
}
