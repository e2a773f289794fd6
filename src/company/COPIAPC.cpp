/*
 * Collects the choices for copying from the current company into another one and passes them to
 * copiaarchivi. Picking a company reloads the list of years, so the year shown belongs to the
 * company shown. OK packs both combos and the three ticks into a SceltaCopia, and one particular
 * outcome keeps the dialog open. OK and Annulla both end in done, which rereads the company before
 * closing.
 */
#include "company/COPIAPC.h"

#include "common/controlli.h"
#include "company/copiaarchivi.h"
#include "company/preparafinestra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

COPIAPC::COPIAPC(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("COPIAPC"));
    installaguida(this, QStringLiteral("COPIAPC"));
    setWindowTitle(QStringLiteral("Copia archivi"));

    Label3 = new QLabel(QStringLiteral("Copia archivi dall'azienda corrente"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Only names of the register can be chosen, so the copy goes to the company named.
    Combo1 = creacombo(this, "Combo1");
    Combo1->setMinimumContentsLength(40);
    Label1 = creaetichetta(this, "Label1", QStringLiteral("All'azienda"), Combo1);
    Combo2 = creacombo(this, "Combo2");
    Label2 = creaetichetta(this, "Label2", QStringLiteral("Anno di lavoro"), Combo2);
    Check4 = creaspunta(this, "Check4", QStringLiteral("Piano dei conti"));
    Check1 = creaspunta(this, "Check1", QStringLiteral("Clienti"));
    Check2 = creaspunta(this, "Check2", QStringLiteral("Fornitori"));
    for (QCheckBox* c : {Check4, Check1, Check2})
        c->setChecked(true);

    command1 = creapulsante(this, "command1", QStringLiteral("OK"), false);
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"), false);

    auto* griglia = new QGridLayout;
    griglia->addWidget(Label3, 0, 0, 1, 2);
    griglia->addWidget(Label1, 1, 0);
    griglia->addWidget(Combo1, 1, 1);
    griglia->addWidget(Label2, 2, 0);
    griglia->addWidget(Combo2, 2, 1, Qt::AlignLeft);
    griglia->addWidget(Check4, 3, 1);
    griglia->addWidget(Check1, 4, 1);
    griglia->addWidget(Check2, 5, 1);
    auto* pulsanti = rigapulsanti({command1, Command2});
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addLayout(pulsanti);

    connect(Combo1, &QComboBox::currentIndexChanged, this, &COPIAPC::sceltaazienda);
    // Switching Check4 off greys the other two boxes but keeps their ticks, so they come back
    // unchanged. All three start ticked, which matches the enabled state before this handler has
    // run.
    connect(Check4, &QCheckBox::toggled, this, [this](bool spuntato) {
        Check1->setEnabled(spuntato);
        Check2->setEnabled(spuntato);
    });
    connect(command1, &QPushButton::clicked, this, &COPIAPC::copia);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    adjustSize();
    preparafinestra(this, AltoFinestra::Meta);
    {
        // Filling an empty combo selects its first entry, which would run sceltaazienda for a
        // company nobody picked. With signals blocked and the index put back to -1, the window
        // opens with no company and no years.
        const QSignalBlocker fermo(Combo1);
        Combo1->addItems(aziendecopia());
        Combo1->setCurrentIndex(-1);
    }
}

void COPIAPC::sceltaazienda() {
    // With no company selected the text is empty, and the years already listed stay.
    if (Combo1->currentText().isEmpty()) return;
    Combo2->clear();
    const QStringList anni = annicopia(Combo1->currentText());
    Combo2->addItems(anni);
    // The preferred year is a position in anni, so the combo must hold the same list in the same
    // order.
    Combo2->setCurrentIndex(annocopiapreferito(anni));
}

void COPIAPC::copia() {
    const SceltaCopia scelta{Combo1->currentText(), Combo2->currentText(), Check4->isChecked(),
                             Check1->isChecked(), Check2->isChecked()};
    // ArchiviNonPresenti leaves the dialog open for another choice; other outcomes close it as
    // accepted.
    if (copiaarchivi(scelta) == EsitoCopia::ArchiviNonPresenti) return;
    accept();
}

// accept and reject both pass through here, so the reread also happens after a cancel.
void COPIAPC::done(int risultato) {
    rileggiaziendacopia();
    QDialog::done(risultato);
}
