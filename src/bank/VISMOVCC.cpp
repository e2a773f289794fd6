/*
 * Shows or prints the movements of one account chosen by its description. Both windows load
 * conti_, fill the combo from it, and later use codicescelto to get the code back from the text,
 * so the vector must not change after the combo is filled. The grid window asks for no dates;
 * printing also needs two valid ones.
 */
#include "bank/VISMOVCC.h"

#include "bank/caselle.h"
#include "bank/movimentibanca.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

VISMOVCC::VISMOVCC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISMOVCC"));
    setWindowTitle(QStringLiteral("Movimenti conto corrente/cassa contante"));
    auto* colonna = new QVBoxLayout(this);
    Combo1 = creacomboconti(this, "Combo1");
    // false leaves out the Riferimento column; mostra passes the same value when filling, and the
    // two must agree.
    Grid1 = creagrigliamovimenti(this, false);
    colonna->addWidget(
        creaetichetta(this, "Label1", QStringLiteral("&Conto corrente/cassa contante"), Combo1));
    colonna->addWidget(Combo1);
    colonna->addWidget(Grid1);
    resize(700, 420);
    installaguida(this, QStringLiteral("VISMOVCC"));
    installaesc(this);
    preparafinestra(this);
    conti_ = elencoconti(true);
    riempicomboconti(Combo1, conti_);
    // activated answers the user's choice, not changes made by code, so filling the combo above
    // loads no movements.
    connect(Combo1, &QComboBox::activated, this, &VISMOVCC::mostra);
}

void VISMOVCC::mostra() {
    if (Combo1->currentText().isEmpty()) return;
    const QString codice = codicescelto(Combo1, conti_);
    Clessidra clessidra;
    // Typed text that matches no account has no code; the grid is then emptied, so it does not go
    // on showing the previous account under a new name.
    riempigrigliamovimenti(Grid1,
                           codice.isEmpty() ? std::vector<RigaMovimento>{}
                                            : movimenticonto(codice, QString(), QString()),
                           false);
    Grid1->setFocus();
}

STAMOVCC::STAMOVCC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("STAMOVCC"));
    setWindowTitle(QStringLiteral("Stampa movimenti c/c e cassa contante"));
    auto* g = new QGridLayout(this);
    Combo1 = creacomboconti(this, "Combo1");
    Text1 = creadata(this, "Text1");
    Text2 = creadata(this, "Text2");
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di &stampa"));
    Command1 = creapulsante(this, "Command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    g->addWidget(
        creaetichetta(this, "Label1", QStringLiteral("&Conto corrente/cassa contante"), Combo1), 0,
        0, 1, 2);
    g->addWidget(Combo1, 1, 0, 1, 2);
    aggiungiriga(g, 2, "Label2", QStringLiteral("&Dalla data:"), Text1);
    aggiungiriga(g, 3, "Label3", QStringLiteral("A&lla data:"), Text2);
    g->addWidget(Check1, 4, 0, 1, 2);
    g->addLayout(rigapulsanti({Command1, Command2}), 5, 0, 1, 2);
    // Each blank box becomes dataodierna on its own; there is no action on leaving, and the dates
    // are checked when OK is pressed.
    for (QLineEdit* c : {Text1, Text2})
        installadatabanca(c, true, [] { return dataodierna; });
    installaguida(this, QStringLiteral("STAMOVCC"));
    preparafinestra(this);
    conti_ = elencoconti(true);
    riempicomboconti(Combo1, conti_);
    connect(Command1, &QPushButton::clicked, this, &STAMOVCC::stampa);
    pulsantechiusura(Command2, this);
}

void STAMOVCC::stampa() {
    // An empty combo is dropped without a message, before the dates are looked at.
    if (Combo1->currentText().isEmpty()) return;
    QString dal, al;
    if (!leggiintervallo(Text1, Text2, true, dal, al)) return;
    // A text that is no entry of the list has no code and no movements: the heading alone.
    stampamovimenticonto(windowTitle(), Combo1->currentText(), codicescelto(Combo1, conti_), dal,
                         al, Check1->isChecked());
}
