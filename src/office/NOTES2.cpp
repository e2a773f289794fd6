/*
 * Shows one card of rich text at a time, with the current tab as the only link between the pane
 * and its stored note. Changing tab loads the card through caricascheda, and each text change
 * stores it through registrascheda. The last tab is kept in ultimaschedanote, from which the next
 * window starts.
 */
#include "office/NOTES2.h"

#include "common/archivi.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/parametri.h"
#include "office/libro.h"
#include "office/note.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QPointer<NOTES2> finestra;

// The palette alone does not make a child widget paint its background; setAutoFillBackground does.
void coloresfondo(QWidget* w, const QColor& colore) {
    QPalette tavolozza = w->palette();
    tavolozza.setColor(QPalette::Window, colore);
    w->setPalette(tavolozza);
    w->setAutoFillBackground(true);
}

} // namespace

NOTES2* NOTES2::aperto() {
    return finestra.data();
}

NOTES2::NOTES2(QWidget* parent) : FinestraNote("NOTES2", schedenotecards, false, parent) {
    RichTextBox1 = creariquadro("RichTextBox1", 3);
    auto* faccia = new QVBoxLayout(vaTabPro1->faccia());
    faccia->setContentsMargins(10, 10, 10, 10);
    faccia->addWidget(RichTextBox1);
    (new QVBoxLayout(this))->addWidget(vaTabPro1);
    resize(725, 228);
    coloresfondo(this, Qt::white);
    // Its top stands lower than most windows'.
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        const QRect area = schermo->geometry();
        // Dividing by 1.7 instead of 2 lowers the window: at 228 high on a screen of 1080, its top
        // is at 501, not 426.
        move(area.x() + (area.width() - width()) / 2,
             area.y() + static_cast<int>((area.height() - height()) / 1.7));
    }

    leggiparametrinote();
    applicaparametri();
    // With any other value the window keeps the white set above.
    if (letturaparam.pg_test_immagine_sfondo == 0) {
        coloresfondo(this, coloreparametro(letturaparam.pg_colore_sfondo));
        coloresfondo(vaTabPro1, coloreparametro(letturaparam.pg_colore_sfondo));
    }
    apriarchivio();
    finestra = this;

    // Set before cambiata is connected, so the card is loaded once, by the call below. The clamp
    // keeps the tab in range: with eight cards, 9 becomes 7.
    vaTabPro1->impostaposizione(std::clamp<int>(ultimaschedanote, 0, schedenotecards - 1), 0);
    connect(vaTabPro1, &Libro::cambiata, this, [this] { caricascheda(); });
    connect(RichTextBox1, &QTextEdit::textChanged, this, [this] { registrascheda(); });
    caricascheda();
}

NOTES2::~NOTES2() {
    // Called while the object is still a NOTES2: from the base destructor, a virtual call could no
    // longer reach this class's chiusura.
    chiudi();
}

void NOTES2::applicaparametri() {
    applicalinguette(letturaparnot.pn_colore_notecards, letturaparnot.pn_etichetta_notecards,
                     letturaparnot.pn_coloreetichetta_notecards);
}

void NOTES2::caricascheda() {
    RichTextBox1->setHtml(caricanota(handlenote(), chiavescheda(vaTabPro1->linguetta())));
}

void NOTES2::registrascheda() {
    registranota(handlenote(), chiavescheda(vaTabPro1->linguetta()), RichTextBox1->toHtml());
}

void NOTES2::chiusura() {
    ultimaschedanote = static_cast<int16_t>(vaTabPro1->linguetta());
}
