/*
 * Lets the user pick a rental type and hands the answer back through two shared variables,
 * valorepassato and chiavetrovata, written just before the dialog ends. A caller reads them once
 * it has closed, and must clear them before opening it, or the close box would leave an earlier
 * answer standing.
 */
#include "vatlist/ELENCO2X.h"

#include "common/controlli.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "vatlist/datielenco.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

ELENCO2X::ELENCO2X(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ELENCO2X"));
    setWindowTitle(QStringLiteral("Selezione tipo noleggio"));
    Combo1 = creacombo(this, "Combo1", tipinoleggio());
    // The first item of tipinoleggio() is empty, so confirming at once answers "si" with an empty
    // valorepassato.
    Combo1->setCurrentIndex(0);
    command1 = creapulsante(this, "command1", QStringLiteral("&Inserisci"));
    command2 = creapulsante(this, "command2", QStringLiteral("&Annulla"));
    auto* g = new QGridLayout(this);
    aggiungiriga(g, 0, "Label1", QStringLiteral("Noleggio:"), Combo1);
    g->addLayout(rigapulsanti({command1, command2}), 1, 0, 1, 2);
    preparafinestra(this, AltoFinestra::Meta);
    connect(command1, &QPushButton::clicked, this, [this] {
        valorepassato = Combo1->currentText();
        chiavetrovata = QStringLiteral("si");
        accept();
    });
    connect(command2, &QPushButton::clicked, this, [this] {
        valorepassato.clear();
        chiavetrovata = QStringLiteral("no");
        reject();
    });
}

void ELENCO2X::keyPressEvent(QKeyEvent* evento) {
    // No Esc: only the two buttons and the close box end the dialog.
    if (evento->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(evento);
}
