/*
 * Sets up the purchase register window and, when printing, adds its own choice to the base class's
 * options before calling stamparegistroacquisti.
 */
#include "vatregisters/STRIA.h"

#include "common/controlli.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

STRIA::STRIA(QWidget* parent)
    : FinestraRegistro("STRIA", QStringLiteral("Stampa registro iva acquisti"), parent) {
    Check7 = creaspunta(this, "Check7", QStringLiteral("Stampa totali in pagina separata"));
    Check7->setChecked(true);
    // The grid gets its box before completa receives it along with the rest of the window.
    auto* extra = new QGridLayout;
    extra->addWidget(Check7, 0, 0);
    completa(extra);
    mostraprogresso(QStringLiteral("regia1"), 835);
    mesecorrente();
}

void STRIA::stampa(bool periodo) {
    OpzioniRegistro o = opzioni();
    o.periodo = periodo;
    o.totaliseparati = Check7->isChecked();
    o.nomestampa = windowTitle();
    stamparegistroacquisti(o, Check2->isChecked(), Check1->isChecked());
}
