/*
 * Shows the lines of righesituazione in a list, filled once in the constructor and not refreshed
 * while the window stays open.
 */
#include "bank/SITCC.h"

#include "bank/conti.h"
#include "common/controlli.h"
#include "company/preparafinestra.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

SITCC::SITCC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SITCC"));
    setWindowTitle(QStringLiteral("Situazione conti correnti e cassa contante"));
    List1 = crealista(this, "List1", 45);
    // In the fixed-pitch font, 37 spaces put the heading from column 38 on, over the list's
    // balances.
    Label1 = creaetichetta(this, "Label1", QString(37, QLatin1Char(' ')) + QStringLiteral("Saldo"),
                           List1);
    Label1->setFont(caratterefisso());
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Label1);
    colonna->addWidget(List1);
    List1->addItems(righesituazione());
    installaguida(this, QStringLiteral("SITCC"));
    installaesc(this);
    preparafinestra(this);
}
