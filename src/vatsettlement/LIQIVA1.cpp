/*
 * Builds the dialog of the yearly settlement and hands its choices to eseguiliquidazione, the same
 * routine the periodic windows call. Pressing OK gathers the controls afresh through scelta() and
 * opzioni(), so nothing is cached between one run and the next. There are no period controls here:
 * the period is fixed to the whole year.
 */
#include "vatsettlement/LIQIVA1.h"

#include "common/controlli.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "vatsettlement/periodo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LIQIVA1::LIQIVA1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LIQIVA1"));
    setWindowTitle(QStringLiteral("Liquidazione Iva annuale"));
    // The year is read once, while the dialog is being built; a later change of annolavoro would
    // not reach this caption.
    Label1 = new QLabel(QStringLiteral("Dati riepilogativi iva ") + annolavoro, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Check3 = creaspunta(this, "Check3", QStringLiteral("Intestazione azienda"));
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di stampa"));
    Check6 = creaspunta(this, "Check6", QStringLiteral("Totali arrotondati ad un Euro"));
    Check20 = creaspunta(this, "Check20", QStringLiteral("Stampa anche descrizione codici"));
    Check7 = creaspunta(this, "Check7", QStringLiteral("Pro-rata:  %"));
    text900 = creaprorata(this, Check7);
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* griglia = new QGridLayout(this);
    griglia->addWidget(Label1, 0, 0, 1, 2);
    griglia->addWidget(Check3, 1, 0, 1, 2);
    griglia->addWidget(Check1, 2, 0, 1, 2);
    griglia->addWidget(Check6, 3, 0, 1, 2);
    griglia->addWidget(Check20, 4, 0, 1, 2);
    griglia->addWidget(Check7, 5, 0);
    griglia->addWidget(text900, 5, 1);
    griglia->addLayout(rigapulsanti({command1, Command2}), 6, 0, 1, 2);
    Check3->setChecked(true);

    installaguida(this, QStringLiteral("LIQIVA1"));
    preparafinestra(this, AltoFinestra::Meta);
    // The handler does not close the dialog itself, so the options stay as they are and can be
    // adjusted for another run.
    connect(command1, &QPushButton::clicked, this,
            [this] { eseguiliquidazione(scelta(), opzioni()); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Sets the fields this dialog has controls for; interest, its rate and the definitive flag keep
// the values SceltaLiquidazione starts with.
SceltaLiquidazione LIQIVA1::scelta() const {
    SceltaLiquidazione s;
    s.periodo = PeriodoIva::Anno;
    s.arrotondaeuro = Check6->isChecked();
    s.prorata = Check7->isChecked();
    // The percentage is passed even when Check7 is clear; the flag in prorata tells whether the
    // user asked for it.
    s.percentualeprorata = valorenumero(text900);
    return s;
}

// The two note lines are left untouched, as this dialog has no boxes for them.
OpzioniStampaLiquidazione LIQIVA1::opzioni() const {
    OpzioniStampaLiquidazione o;
    o.intestazione = Check3->isChecked();
    o.descrizioni = Check20->isChecked();
    o.anteprima = Check1->isChecked();
    o.nomestampa = windowTitle();
    return o;
}

// QDialog would answer Esc with reject(), so the key is accepted here and goes no further. Every
// other key still goes to QDialog, which keeps Enter working on the default button.
void LIQIVA1::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape)
        evento->accept();
    else
        QDialog::keyPressEvent(evento);
}
