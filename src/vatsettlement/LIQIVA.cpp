/*
 * Ties the period options of the two settlement windows to the interest controls that the base
 * class builds. In both, choosing Option1 sets the rate to 0 and locks it, while Option2 opens the
 * way to interest. The handlers are connected before Option1 is ticked, so the starting choice
 * passes through them too.
 */
#include "vatsettlement/LIQIVA.h"

#include "company/preparafinestra.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

LIQIVA::LIQIVA(QWidget* parent) : FinestraLiquidazione(QStringLiteral("LIQIVA"), false, parent) {
    // The interest is for quarterly payers only.
    connect(Option1, &QRadioButton::toggled, this, [this](bool scelta) {
        if (!scelta) return;
        Check5->setChecked(false);
        Check5->setEnabled(false);
        // Clearing a ticked Check5 has already done this through its own handler; these two lines
        // serve the case where it was clear, since toggled is emitted only on a change.
        text600->setText(QStringLiteral("0"));
        abilitacasella(text600, false);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool scelta) {
        if (scelta) Check5->setEnabled(true);
    });
    connect(Check5, &QCheckBox::toggled, this, [this](bool spuntata) {
        // Enabling comes first because proponitasso skips a disabled box: in the other order a
        // rate of 0 would stay 0 instead of becoming 1,00.
        abilitacasella(text600, spuntata);
        if (spuntata)
            proponitasso();
        else
            text600->setText(QStringLiteral("0"));
    });
    abilitacasella(text600, false);
    text600->setText(QStringLiteral("0"));
    preparafinestra(this);
    sceglioggi();
    Option1->setChecked(true);
}

LIQIVAXX::LIQIVAXX(QWidget* parent)
    : FinestraLiquidazione(QStringLiteral("LIQIVAXX"), true, parent) {
    connect(Option1, &QRadioButton::toggled, this, [this](bool scelta) {
        if (!scelta) return;
        Frame3->setEnabled(false);
        Frame2->setEnabled(true);
        Check5->setEnabled(false); // it keeps its tick
        // With the tick kept, scelta() still reports interest as chosen, but at a rate of 0.
        text600->setText(QStringLiteral("0"));
        abilitacasella(text600, false, false);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool scelta) {
        if (!scelta) return;
        Frame3->setEnabled(true);
        Frame2->setEnabled(false);
        Check5->setEnabled(true);
        // The box opens whether or not Check5 is ticked; a tick kept from before makes
        // proponitasso turn the 0 back into 1,00.
        abilitacasella(text600, true, false);
        proponitasso();
    });
    connect(Check5, &QCheckBox::toggled, this, [this](bool spuntata) {
        // Unticking leaves the rate as typed, so ticking again finds it unchanged unless it is 0.
        if (spuntata) proponitasso();
    });
    text600->setText(QStringLiteral("0"));
    posizionafinestra(this);
    Option1->setChecked(true);
    Frame3->setEnabled(false);
    sceglioggi();
}
