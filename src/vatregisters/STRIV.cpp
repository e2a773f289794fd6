/*
 * Sets up the sales register window with two choices of its own and passes them, with the base
 * class's options, to stamparegistrovendite when printing.
 */
#include "vatregisters/STRIV.h"

#include "common/controlli.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

STRIV::STRIV(QWidget* parent)
    : FinestraRegistro("STRIV", QStringLiteral("Stampa registro iva vendite"), parent) {
    Check9 = creaspunta(this, "Check9", QStringLiteral("Stampa numero fattura/anno"));
    Check15 = creaspunta(this, "Check15", QStringLiteral("Registro sezionale separato "));
    Check5->setEnabled(false);
    auto* extra = new QGridLayout;
    extra->addWidget(Check9, 0, 0);
    extra->addWidget(Check15, 0, 1);
    completa(extra);
    mostraprogresso(QStringLiteral("regiv1"), 805);
    mesecorrente();
    // Check15 switches the progress shown between regiv1 and regiv2. The constructor shows regiv1
    // itself, as the signal comes only with a change.
    connect(Check15, &QCheckBox::toggled, this, [this](bool on) {
        mostraprogresso(on ? QStringLiteral("regiv2") : QStringLiteral("regiv1"), 0);
    });
}

void STRIV::stampa(bool periodo) {
    OpzioniRegistro o = opzioni();
    o.periodo = periodo;
    o.numeroanno = Check9->isChecked();
    o.sezionale = Check15->isChecked();
    o.nomestampa = windowTitle();
    stamparegistrovendite(o, Check2->isChecked(), Check1->isChecked());
}
