/*
 * Looks up a proforma by its number and hands it to the caller through shared variables. The
 * search runs when the number box is left, or from OK if the number typed is not the one last
 * found. The record in proforma_ counts only while trovato_ equals the number typed, and OK closes
 * the window on that condition alone.
 */
#include "documents/CARPROF.h"

#include "common/archivi.h"
#include "common/controlli.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "documents/trovadocumento.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CARPROF::CARPROF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CARPROF"));
    setWindowTitle(QStringLiteral("Carica fattura/nota proforma"));
    auto* g = new QGridLayout(this);
    text3 = creanumero(this, "text3", 5);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"), false);
    command2 = creapulsante(this, "command2", QStringLiteral("&Annulla"), false);
    aggiungiriga(g, 0, "Label1", QStringLiteral("Numero:"), text3);
    g->addWidget(creaetichetta(this, "Label2", QStringLiteral("Cliente"), nullptr), 1, 0);
    g->addWidget(Label3, 1, 1);
    g->addLayout(rigapulsanti({command1, command2}), 2, 0, 1, 2);
    resize(480, 150);
    installaguida(this, QStringLiteral("CARPROF"));
    preparafinestra(this, AltoFinestra::Meta);
    allauscitadocumento(text3, [this] { cerca(); });
    connect(command1, &QPushButton::clicked, this, &CARPROF::conferma);
    connect(command2, &QPushButton::clicked, this, &CARPROF::rinuncia);
}

void CARPROF::cerca() {
    const int numero = text3->text().toInt();
    if (numero == 0) return;
    // Cleared before the search, so that after a failure no earlier number can match in conferma.
    trovato_ = 0;
    if (trovadocumento(TipoDocumento::Proforma, numero, false).isEmpty()) {
        QApplication::beep();
        text3->setFocus();
        return;
    }
    trovato_ = numero;
    proforma_ = letturaxx;
    mostraclientedocumento(proforma_.cliente, Label3, text3);
}

void CARPROF::conferma() {
    const int numero = text3->text().toInt();
    // With 12 found and 15 now typed, the search runs again; if it fails, trovato_ is 0 and the
    // window stays open.
    if (numero != 0 && numero != trovato_) cerca();
    if (numero == 0 || numero != trovato_) {
        QApplication::beep();
        return;
    }
    // The proforma goes to the issue window in the read buffer, as the search read it.
    letturaxx = proforma_;
    // Set after any search, since searches write here too: 12 is passed as "00012".
    valorepassato = testonumerodocumento(numero, false);
    accept();
}

void CARPROF::rinuncia() {
    reject();
}

// Accepting does not pass through here, so the number set by conferma survives.
void CARPROF::reject() {
    valorepassato.clear();
    QDialog::reject();
}
