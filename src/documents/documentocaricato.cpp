/*
 * Fills the document on screen from a stored record, a schema or a chosen proforma. The choosers
 * are modal windows that answer through shared variables, which are reset before exec() and tested
 * after it. A stored record is shown with its own figures, whereas a schema empties the lines and
 * has the sums worked out again.
 */
#include "documents/documentocaricato.h"

#include "common/archivi.h"
#include "common/controlli.h"
#include "common/money.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "documents/CARPROF.h"
#include "documents/REGSCHE2.h"
#include "documents/VISSH2.h"
#include "documents/documentovideo.h"
#include "documents/trovadocumento.h"
#include "printing/codici.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

QString importo(double valore) {
    return GrigliaVendita::testoimporto(Importo::dadouble(valore));
}

// A percentage of 0 is shown as an empty box.
QString percentuale(double valore) {
    return valore == 0.0 ? QString() : testocasella(valore);
}

} // namespace

bool caricaclientedocumento(DocumentoVideo& v, const QString& codice) {
    RecPc cliente;
    const bool noto = clientedocumento(codice, cliente);
    v.text3->setText(noto ? cliente.descrizione : QString());
    v.Label10->setText(noto ? cliente.descrizione2 : QString());
    v.Label11->setText(noto ? cliente.indirizzo : QString());
    v.Label12->setText(noto ? cliente.cap + QLatin1Char(' ') + cliente.citta : QString());
    v.LabelEmail->clear();
    // Must follow the filling of text3, whose text it remembers. Without it the next check of the
    // same client would take it as new and put default accounts over the loaded rows.
    v.ricordacliente();
    return noto;
}

void caricarighedocumento(DocumentoVideo& v, const RecXx& d) {
    for (int n = 1; n <= lineedocumento; ++n) {
        const auto i = static_cast<size_t>(n);
        v.Des[i]->setText(d.righe_descrizione[i]);
        // setText does not emit textEdited, so filling the amounts does not start sommarighe and
        // the stored rows are not recomputed line by line.
        v.Importo[i]->setText(importo(d.righe_importo[i]));
        v.ComboX[i]->setCurrentIndex(d.righe_tipo[i] == QLatin1String("1") ? 1 : 0);
        // The same rule as when an amount is left: the kind box shows only beside an amount other
        // than 0.
        v.ComboX[i]->setVisible(d.righe_importo[i] != 0.0);
    }
    GrigliaVendita& g = *v.righe;
    const QString conti[] = {d.conto0, d.conto1, d.conto2, d.conto3, d.conto4};
    const double imponibili[] = {d.imponibile0, d.imponibile1, d.imponibile2, d.imponibile3,
                                 d.imponibile4};
    const QString codici[] = {d.codice_iva0, d.codice_iva1, d.codice_iva2, d.codice_iva3,
                              d.codice_iva4};
    const double iva[] = {d.iva0, d.iva1, d.iva2, d.iva3, d.iva4};
    for (size_t k = 0; k < righeimporti; ++k) {
        g.controp[k]->setText(conti[k]);
        g.imponibile[k]->setText(importo(imponibili[k]));
        g.codiva[k]->setText(codici[k]);
        g.importoiva[k]->setText(importo(iva[k]));
    }
    g.PercPrev[RigaCassa1]->setText(percentuale(d.percentuale_cassa2));
    g.PercPrev[RigaCassa2]->setText(percentuale(d.percentuale_cassa3));
    g.PercRA[RigaRitenuta]->setText(percentuale(d.percentuale_ritenuta));
    g.importoPrev[RigaCassa1]->setText(importo(d.importo_cassa2));
    g.importoPrev[RigaCassa2]->setText(importo(d.importo_cassa3));
    g.importoRA[RigaRitenuta]->setText(importo(d.importo_ritenuta));
    g.basicaricate();
    v.text6->setText(importo(d.totale_documento));
    // The VAT total follows the rows loaded; the total stays as stored.
    v.xxTotIva->setText(GrigliaVendita::testoimporto(ivadocumento(d)));
}

void caricalineeschema(DocumentoVideo& v, const QStringList& righe) {
    for (int n = 1; n <= lineedocumento; ++n) {
        const auto i = static_cast<size_t>(n);
        v.Des[i]->clear();
        v.Importo[i]->clear();
        v.ComboX[i]->setCurrentIndex(0);
        v.ComboX[i]->hide();
    }
    // Called while the amounts are empty, so the fees and expenses rows lose the sums of the
    // earlier lines. The descriptions written next do not enter the sums.
    v.sommarighe();
    // The list counts from 0 and the boxes from 1. A schema of 60 lines fills the 50 boxes and the
    // other ten are dropped.
    for (int n = 1; n <= righe.size() && n <= lineedocumento; ++n)
        v.Des[static_cast<size_t>(n)]->setText(righe[n - 1]);
}

void caricaschemadocumento(DocumentoVideo& v, QWidget* finestra) {
    // VISSH2 sets this to 1 on OK alone, so a value left from an earlier choice would make a
    // cancelled window look confirmed.
    schemascelto = 0;
    chiavericerca.clear();
    VISSH2 scelta(finestra);
    scelta.exec();
    if (schemascelto == 0) return;
    caricalineeschema(v, leggischema(chiavericerca));
}

void caricaproformadocumento(DocumentoVideo& v, QWidget* finestra) {
    valorepassato.clear();
    CARPROF scelta(finestra);
    scelta.exec();
    if (valorepassato.isEmpty()) return;
    // A copy, because letturaxx is shared and another read could replace it before the lines are
    // loaded.
    const RecXx proforma = letturaxx;
    // The result is not tested: when the client is no longer found its box stays empty, and the
    // lines and rows are loaded all the same.
    caricaclientedocumento(v, proforma.cliente);
    caricarighedocumento(v, proforma);
}
