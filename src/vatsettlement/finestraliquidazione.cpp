/*
 * Builds the controls shared by the settlement windows and turns them into the two structures that
 * eseguiliquidazione takes: what to compute, from scelta(), and how to print it, from opzioni().
 * The derived constructors run after this one, so they can connect handlers to controls that
 * already exist. They decide when the interest rate is open to typing and call proponitasso to
 * offer a starting value.
 */
#include "vatsettlement/finestraliquidazione.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/stato.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The name serves both as object name and as the key given to installaguida, so each derived
// window has its own. The alternativa flag affects nothing here except how creaperiodo builds the
// period controls.
FinestraLiquidazione::FinestraLiquidazione(const QString& nome, bool alternativa, QWidget* parent)
    : QWidget(parent) {
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Liquidazione Iva"));

    creaperiodo(this, alternativa);

    Check1 = creaspunta(this, "Check1", QStringLiteral("Definitiva"));
    Check4 = creaspunta(this, "Check4", QStringLiteral("Intestaz. azienda"));
    Check3 = creaspunta(this, "Check3", QStringLiteral("Antepr. di stampa"));
    Check6 = creaspunta(this, "Check6", QStringLiteral("Totali arrotondati ad un Euro"));
    Check20 = creaspunta(this, "Check20", QStringLiteral("Stampa anche descrizione codici"));
    Check7 = creaspunta(this, "Check7", QStringLiteral("Pro-rata:  %"));
    text900 = creaprorata(this, Check7);
    Check5 = creaspunta(this, "Check5", QStringLiteral("Interessi versamento trimestrale:"));
    text600 = creanumero(this, "text600", 2, 2);
    // The box has no label of its own, as the tick box beside it acts as caption; its text is lent
    // as the accessible name. Text2 needs the same help because Label1 is paired with Text1.
    text600->setAccessibleName(Check5->text());
    Text1 = creacasella(this, "Text1", 90);
    Text2 = creacasella(this, "Text2", 90);
    Text2->setAccessibleName(QStringLiteral("Note: seconda riga"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    for (QLineEdit* c : {text600, Text1, Text2})
        installamenumodifica(c);

    auto* griglia = new QGridLayout(this);
    disponiperiodo(griglia, 0);
    griglia->addWidget(Check1, 1, 0);
    griglia->addWidget(Check4, 1, 1);
    griglia->addWidget(Check3, 1, 2);
    griglia->addWidget(Check6, 2, 0, 1, 2);
    griglia->addWidget(Check20, 2, 2, 1, 2);
    griglia->addWidget(Check7, 3, 0);
    griglia->addWidget(text900, 3, 1);
    griglia->addWidget(Check5, 4, 0, 1, 2);
    griglia->addWidget(text600, 4, 2);
    Label1 = aggiungiriga(griglia, 5, "Label1", QStringLiteral("Note:"), Text1, 0, 4);
    griglia->addWidget(Text2, 6, 1, 1, 4);
    griglia->addLayout(rigapulsanti({command1, Command2}), 7, 0, 1, 5);

    Check4->setChecked(true);
    // The lost-focus step: the rate is what was typed, within its limit.
    connect(text600, &QLineEdit::editingFinished, this, [this] {
        // Typing 99,5 gives 99, while 99 itself stays. The signal comes when the user leaves the
        // box or presses Enter, not when code calls setText, so a rate set by the window does not
        // pass through here.
        if (valorenumero(text600) > 99.0) text600->setText(QStringLiteral("99"));
    });
    connect(command1, &QPushButton::clicked, this, &FinestraLiquidazione::conferma);
    pulsantechiusura(Command2, this);
    installaguida(this, nome);
}

// Offers 1,00 only if interest is ticked, the box is enabled and the rate is 0. A rate of 4,5
// already typed is therefore kept, and callers must enable the box before calling.
void FinestraLiquidazione::proponitasso() {
    if (Check5->isChecked() && text600->isEnabled() && valorenumero(text600) == 0.0)
        text600->setText(QStringLiteral("1,00"));
}

// Reads the controls at the moment of the call and changes none of them. Both percentages are
// passed whether or not their tick is set, so the flags prorata and interessi must be looked at
// along with them.
SceltaLiquidazione FinestraLiquidazione::scelta() const {
    SceltaLiquidazione s;
    leggiperiodo(s);
    s.arrotondaeuro = Check6->isChecked();
    s.prorata = Check7->isChecked();
    s.percentualeprorata = valorenumero(text900);
    s.interessi = Check5->isChecked();
    s.tassointeressi = valorenumero(text600);
    s.definitiva = Check1->isChecked();
    return s;
}

OpzioniStampaLiquidazione FinestraLiquidazione::opzioni() const {
    OpzioniStampaLiquidazione o;
    o.intestazione = Check4->isChecked();
    o.descrizioni = Check20->isChecked();
    o.anteprima = Check3->isChecked();
    o.nota1 = Text1->text();
    o.nota2 = Text2->text();
    // The print job takes the window's title, which is the same for both derived windows.
    o.nomestampa = windowTitle();
    return o;
}

// Takes a fresh reading at each press of OK. The method does not close the window, so the choices
// remain for a further run, for instance a preview first and then the same period with
// "Definitiva" ticked.
void FinestraLiquidazione::conferma() {
    eseguiliquidazione(scelta(), opzioni());
}
