/*
 * Lets the user choose the order of the printed chart and whether to see a preview, then hands
 * both choices and the window title to stampapianoconti. The window keeps no state besides its
 * widgets.
 */
#include "tables/STPC.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "tables/stampapc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

STPC::STPC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("STPC"));
    setWindowTitle(QStringLiteral("Stampa Piano dei Conti"));
    Option1 = new QRadioButton(QStringLiteral("Alfabetico"), this);
    Option2 = new QRadioButton(QStringLiteral("Per mastro"), this);
    Check3 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
    command1 = new QPushButton(QStringLiteral("OK"), this);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setObjectName(QStringLiteral("Option2"));
    Check3->setObjectName(QStringLiteral("Check3"));
    command1->setObjectName(QStringLiteral("command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* griglia = new QGridLayout(this);
    griglia->addWidget(Option1, 0, 0);
    griglia->addWidget(Option2, 1, 0);
    griglia->addWidget(Check3, 2, 0, 1, 2);
    griglia->addWidget(command1, 3, 0);
    griglia->addWidget(Command2, 3, 1);
    // Radio buttons with the same parent exclude each other by default, so no button group is
    // needed. One of the two is always checked from here on, and Option1 alone tells the order:
    // false means by mastro.
    Option2->setChecked(true);

    installaguida(this, QStringLiteral("STPC"));
    preparafinestra(this);
    // The choices are read at the moment of the click, not when the window is built.
    connect(command1, &QPushButton::clicked, this,
            [this] { stampapianoconti(windowTitle(), Option1->isChecked(), Check3->isChecked()); });
    pulsantechiusura(Command2, this);
}
