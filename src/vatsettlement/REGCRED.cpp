/*
 * Lets the user write a VAT balance by hand, in two windows that share one path: the amount is
 * checked by importorifiutato, then stored by scrivielementosi. REGCRED has a fixed target, while
 * varsi derives it from the period chosen and asks for confirmation first. Each window closes
 * itself after a successful save, so a failure leaves the typed amount in place.
 */
#include "vatsettlement/REGCRED.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "vatsettlement/liquidazione.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

REGCRED::REGCRED(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGCRED"));
    setWindowTitle(QStringLiteral("Registrazione credito Iva anno precedente"));
    text1 = creanumero(this, "text1", 6, 2, true);
    installaformatoimporto(text1);
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    auto* griglia = new QGridLayout(this);
    Label1 = aggiungiriga(griglia, 0, "Label1", QStringLiteral("Importo:"), text1);
    griglia->addLayout(rigapulsanti({command1, Command2}), 1, 0, 1, 2);
    installamenumodifica(text1);
    installaguida(this, QStringLiteral("REGCRED"));
    preparafinestra(this);
    connect(command1, &QPushButton::clicked, this, &REGCRED::registra);
    // REGCRED is a plain QWidget with no reject() to connect to, unlike varsi below, so its cancel
    // button goes through the shared closing helper.
    pulsantechiusura(Command2, this);
}

void REGCRED::registra() {
    // A refused amount ends the method before anything is written, and the window stays open for a
    // correction.
    if (importorifiutato(this)) return;
    // A failed save keeps the window with the amount typed.
    if (scrivielementosi(13, valorenumero(text1), 446, 448)) chiudifinestrafiglia(this);
}

varsi::varsi(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("varsi"));
    setWindowTitle(QStringLiteral("Variazione saldo liquidazione iva"));
    // The period controls must exist before disponiperiodo lays them out and before Option1 and
    // sceglioggi set the starting period.
    creaperiodo(this);
    text1 = creanumero(this, "text1", 8, 2, true);
    installaformatoimporto(text1);
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    auto* griglia = new QGridLayout(this);
    disponiperiodo(griglia, 0);
    Label1 = aggiungiriga(griglia, 1, "Label1", QStringLiteral("Nuovo saldo:"), text1, 0, 2);
    griglia->addLayout(rigapulsanti({command1, Command2}), 2, 0, 1, 5);
    installamenumodifica(text1);
    installaguida(this, QStringLiteral("varsi"));
    preparafinestra(this, AltoFinestra::Meta);
    Option1->setChecked(true);
    sceglioggi();
    connect(command1, &QPushButton::clicked, this, &varsi::registra);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void varsi::registra() {
    if (importorifiutato(this)) return;
    // Any answer other than RispostaSi leaves both the stored balance and the dialog as they were.
    if (messaggio(QStringLiteral("Variare il saldo iva con il valore inserito?"), 292,
                  QStringLiteral("Attenzione")) != RispostaSi)
        return;
    // Just the period matters here: leggiperiodo fills it in and elementoperiodo turns it into the
    // element to overwrite. The other fields keep their initial values.
    SceltaLiquidazione scelta;
    leggiperiodo(scelta);
    // The new amount replaces the balance rather than being added to it; accept() runs only when
    // the write reports success.
    if (scrivielementosi(elementoperiodo(scelta), valorenumero(text1), 994, 1000)) accept();
}

// Accepting the event here keeps Esc from reaching QDialog, which would reject the dialog; the
// other keys keep their usual effect.
void varsi::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape)
        evento->accept();
    else
        QDialog::keyPressEvent(evento);
}
