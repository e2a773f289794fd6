/*
 * Shows a spread of two rich-text pages and stores each edit as it is made. The current tab and
 * position go through mappalibro, which answers for each pane which page to show and which to
 * store. Loading and storing both ask it afresh, so no page key is kept here. The book's cambiata
 * signal reloads both panes, and each pane's textChanged signal stores that pane alone.
 */
#include "office/NOTES.h"

#include "common/archivi.h"
#include "company/parametri.h"
#include "company/preparafinestra.h"
#include "office/libro.h"
#include "office/note.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Becomes null by itself when the window is destroyed, so aperto() never answers a dangling
// pointer.
QPointer<NOTES> finestra;

} // namespace

NOTES* NOTES::aperto() {
    return finestra.data();
}

NOTES::NOTES(QWidget* parent) : FinestraNote("NOTES", sezioninotebook, true, parent) {
    RichTextBox1 = creariquadro("RichTextBox1", 1);
    RichTextBox2 = creariquadro("RichTextBox2", 2);
    auto* pagine = new QHBoxLayout(vaTabPro1->faccia());
    pagine->setContentsMargins(12, 12, 12, 12);
    pagine->setSpacing(24); // the rings between the two pages
    pagine->addWidget(RichTextBox1);
    pagine->addWidget(RichTextBox2);
    (new QVBoxLayout(this))->addWidget(vaTabPro1);
    layout()->setContentsMargins(0, 0, 0, 0);
    resize(680, 400);
    posizionafinestra(this);

    // applicaparametri takes its values from letturaparnot without reading them itself, so the
    // parameters are read first.
    leggiparametrinote();
    applicaparametri();
    apriarchivio();
    finestra = this;

    connect(vaTabPro1, &Libro::cambiata, this, [this] { caricapagine(); });
    connect(RichTextBox1, &QTextEdit::textChanged, this, [this] { registrapagina(RichTextBox1); });
    connect(RichTextBox2, &QTextEdit::textChanged, this, [this] { registrapagina(RichTextBox2); });
    caricapagine();
}

void NOTES::applicaparametri() {
    applicalinguette(letturaparnot.pn_colore_notebook, letturaparnot.pn_etichetta_notebook,
                     letturaparnot.pn_coloreetichetta_notebook);
    vaTabPro1->impostacopertina(coloreparametro(letturaparnot.pn_colore_copertina));
}

// setHtml emits textChanged, so loading a pane also runs registrapagina. The book must already
// stand at the new position by then, because the key to store under is worked out from it again.
void NOTES::caricapagine() {
    const PosizioneLibro p = mappalibro(vaTabPro1->linguetta(), vaTabPro1->posizione());
    // Nothing typed may be lost: a pane whose page is not stored at this position is read-only,
    // one that shows no page of it is hidden.
    for (auto [riquadro, mappa] : {std::pair{RichTextBox1, p.sinistro}, {RichTextBox2, p.destro}}) {
        riquadro->setVisible(mappa.mostra.has_value());
        riquadro->setReadOnly(!mappa.registra.has_value());
        if (mappa.mostra) riquadro->setHtml(caricanota(handlenote(), *mappa.mostra));
    }
}

void NOTES::registrapagina(QTextEdit* riquadro) {
    const PosizioneLibro p = mappalibro(vaTabPro1->linguetta(), vaTabPro1->posizione());
    const auto& chiave = riquadro == RichTextBox1 ? p.sinistro.registra : p.destro.registra;
    if (chiave) registranota(handlenote(), *chiave, riquadro->toHtml());
}
