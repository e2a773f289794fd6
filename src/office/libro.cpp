/*
 * Paints a strip of coloured tabs and keeps the face below it in step with the current tab and
 * position. The page buttons and outside callers go through impostaposizione, while a click on a
 * tab arrives through the strip's currentChanged. Both paths refresh the buttons and the face and
 * emit cambiata last, once posizione_ is settled; impostando_ keeps them from both answering the
 * same change. Tab colours live in the strip and the cover colour in Libro, and aggiornafaccia
 * picks between them.
 */
#include "office/libro.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionTab>
#include <QToolButton>
#include <QVBoxLayout>

LinguetteLibro::LinguetteLibro(QWidget* parent) : QTabBar(parent) {
    setDrawBase(false);
    setExpanding(false);
}

void LinguetteLibro::impostacolore(int linguetta, const QColor& colore) {
    if (linguetta < 0) return;
    // The list grows on demand: a first colour for tab 3 makes four entries, and 0 to 2 stay
    // invalid, which paintEvent draws in the palette's button colour.
    if (static_cast<size_t>(linguetta) >= colori_.size()) colori_.resize(linguetta + 1);
    colori_[linguetta] = colore;
    update();
}

QColor LinguetteLibro::colore(int linguetta) const {
    if (linguetta < 0 || static_cast<size_t>(linguetta) >= colori_.size()) return {};
    return colori_[linguetta];
}

void LinguetteLibro::paintEvent(QPaintEvent*) {
    QPainter pittore(this);
    for (int i = 0; i < count(); ++i) {
        // The current tab stands a little higher, joined to the face below it.
        const QRect r = tabRect(i).adjusted(1, i == currentIndex() ? 0 : 3, -1, 0);
        const QColor sfondo = colore(i).isValid() ? colore(i) : palette().button().color();
        pittore.fillRect(r, sfondo);
        pittore.setPen(palette().mid().color());
        // With a one-pixel pen drawRect reaches one pixel past the rectangle's right and bottom,
        // so it is shrunk to keep the outline inside the filled area.
        pittore.drawRect(r.adjusted(0, 0, -1, -1));
        pittore.setPen(tabTextColor(i).isValid() ? tabTextColor(i)
                                                 : palette().buttonText().color());
        QFont carattere = font();
        carattere.setBold(i == currentIndex());
        pittore.setFont(carattere);
        pittore.drawText(r, Qt::AlignCenter, tabText(i));
    }
}

Libro::Libro(int linguette, bool pagine, QWidget* parent) : QWidget(parent), pagine_(pagine) {
    linguette_ = new LinguetteLibro(this);
    linguette_->setObjectName(QStringLiteral("linguette"));
    // The first tab added becomes current and fires currentChanged. The connection is made further
    // down, so building the book emits no cambiata.
    for (int i = 0; i < linguette; ++i)
        linguette_->addTab(QString());
    faccia_ = new QWidget(this);
    faccia_->setObjectName(QStringLiteral("faccia"));
    faccia_->setAutoFillBackground(true);

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    colonna->addWidget(linguette_);
    colonna->addWidget(faccia_, 1);
    if (pagine_) {
        posizione_ = 1;
        indietro_ = new QToolButton(this);
        indietro_->setObjectName(QStringLiteral("indietro"));
        indietro_->setText(QStringLiteral("◀"));
        indietro_->setToolTip(QStringLiteral("Pagina precedente"));
        indietro_->setAccessibleName(indietro_->toolTip());
        avanti_ = new QToolButton(this);
        avanti_->setObjectName(QStringLiteral("avanti"));
        avanti_->setText(QStringLiteral("▶"));
        avanti_->setToolTip(QStringLiteral("Pagina successiva"));
        avanti_->setAccessibleName(avanti_->toolTip());
        auto* bottoni = new QHBoxLayout;
        bottoni->addWidget(indietro_);
        bottoni->addStretch();
        bottoni->addWidget(avanti_);
        colonna->addLayout(bottoni);
        connect(indietro_, &QToolButton::clicked, this,
                [this] { impostaposizione(linguetta(), posizione_ - 1); });
        connect(avanti_, &QToolButton::clicked, this,
                [this] { impostaposizione(linguetta(), posizione_ + 1); });
        aggiornabottoni();
    }
    // Reached when the strip itself changes tab, as on a click. A change begun by impostaposizione
    // is left to that method, which knows the position wanted.
    connect(linguette_, &QTabBar::currentChanged, this, [this](int nuova) {
        if (impostando_) return;
        // A section opens at its first page.
        if (pagine_) posizione_ = 1;
        aggiornabottoni();
        aggiornafaccia();
        emit cambiata(nuova, posizione_);
    });
}

void Libro::impostadidascalia(int linguetta, const QString& testo) {
    linguette_->setTabText(linguetta, testo);
}

void Libro::impostacolore(int linguetta, const QColor& colore) {
    linguette_->impostacolore(linguetta, colore);
    aggiornafaccia();
}

void Libro::impostacoloreetichetta(int linguetta, const QColor& colore) {
    // Skipping an invalid colour also means that one set earlier stays; this call cannot clear it.
    if (colore.isValid()) linguette_->setTabTextColor(linguetta, colore);
}

void Libro::impostacopertina(const QColor& colore) {
    copertina_ = colore;
    aggiornafaccia();
}

int Libro::linguetta() const {
    return linguette_->currentIndex();
}

void Libro::impostaposizione(int linguetta, int posizione) {
    if (linguetta < 0 || linguetta >= linguette_->count()) return;
    // Without pages the position is pinned to 0, so only a change of tab can get past the next
    // test.
    posizione = pagine_ ? std::clamp(posizione, 0, ultimaposizione) : 0;
    if (linguetta == this->linguetta() && posizione == posizione_) return;
    // setCurrentIndex fires currentChanged before it returns. Unguarded, a move from tab 0 to tab
    // 2 at position 7 would first announce (2, 1) and then (2, 7).
    impostando_ = true;
    linguette_->setCurrentIndex(linguetta);
    impostando_ = false;
    posizione_ = posizione;
    aggiornabottoni();
    aggiornafaccia();
    emit cambiata(linguetta, posizione_);
}

void Libro::aggiornabottoni() {
    // Without pages the two buttons are never created and their pointers stay null.
    if (!pagine_) return;
    indietro_->setEnabled(posizione_ > 0);
    avanti_->setEnabled(posizione_ < ultimaposizione);
}

void Libro::aggiornafaccia() {
    // The notebook's pages lie on its cover; a card is its tab's colour.
    const QColor colore = pagine_ ? copertina_ : linguette_->colore(linguetta());
    QPalette tavolozza = faccia_->palette();
    tavolozza.setColor(QPalette::Window, colore.isValid() ? colore : palette().window().color());
    faccia_->setPalette(tavolozza);
}
