/*
 * Lists the movements of a date range in a grid, or prints them. The two date boxes drive both
 * windows: leggiintervallo turns them into the pair of dates that the reading or printing call
 * receives. On screen there is no button, and leaving the second date runs mostra; the print
 * window waits for OK.
 */
#include "bank/VISMOVCA.h"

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
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

VISMOVCA::VISMOVCA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISMOVCA"));
    setWindowTitle(QStringLiteral("Movimenti cassa"));
    auto* g = new QGridLayout(this);
    Text1 = creadata(this, "Text1");
    Text2 = creadata(this, "Text2");
    Grid1 = creagrigliamovimenti(this, true);
    aggiungiriga(g, 0, "Label1", QStringLiteral("&Dalla data:"), Text1);
    aggiungiriga(g, 1, "Label2", QStringLiteral("&Alla data:"), Text2);
    g->addWidget(Grid1, 2, 0, 1, 2);
    resize(980, 420);
    installadatabanca(Text1, true, [] { return dataodierna; });
    // The supplier is called when the box is left blank, so it repeats the first date as it stands
    // then: 05/03/2024 and nothing gives that one day. The fill comes before mostra, which reads
    // both boxes.
    installadatabanca(
        Text2, true, [this] { return testodatabanca(Text1); }, [this] { mostra(); });
    installaguida(this, QStringLiteral("VISMOVCA"));
    installaesc(this);
    preparafinestra(this);
}

void VISMOVCA::mostra() {
    QString dal, al;
    // false leaves the focus alone on a bad date, since mostra is run by the second box losing the
    // focus.
    if (!leggiintervallo(Text1, Text2, false, dal, al)) return;
    Clessidra clessidra;
    // true has to match the flag given to creagrigliamovimenti, which decides whether the sixth
    // column exists.
    riempigrigliamovimenti(Grid1, movimentiperdata(dal, al), true);
    Grid1->setFocus();
}

STAMOVCA::STAMOVCA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("STAMOVCA"));
    setWindowTitle(QStringLiteral("Stampa movimenti cassa"));
    auto* g = new QGridLayout(this);
    Text1 = creadata(this, "Text1");
    Text2 = creadata(this, "Text2");
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di &stampa"));
    Check2 = creaspunta(this, "Check2", QStringLiteral("Stampa anche &riferimento"));
    Command1 = creapulsante(this, "Command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    aggiungiriga(g, 0, "Label1", QStringLiteral("&Dalla data:"), Text1);
    aggiungiriga(g, 1, "Label2", QStringLiteral("A&lla data:"), Text2);
    g->addWidget(Check1, 2, 0, 1, 2);
    g->addWidget(Check2, 3, 0, 1, 2);
    g->addLayout(rigapulsanti({Command1, Command2}), 4, 0, 1, 2);
    for (QLineEdit* c : {Text1, Text2})
        installadatabanca(c, true, [] { return dataodierna; });
    installaguida(this, QStringLiteral("STAMOVCA"));
    preparafinestra(this);
    connect(Command1, &QPushButton::clicked, this, &STAMOVCA::stampa);
    pulsantechiusura(Command2, this);
}

void STAMOVCA::stampa() {
    QString dal, al;
    // Here true sends the focus back to the refused date, and nothing is printed.
    if (!leggiintervallo(Text1, Text2, true, dal, al)) return;
    stampamovimenticassa(windowTitle(), dal, al, Check2->isChecked(), Check1->isChecked());
}
