/*
 * A modal chooser of document schemas: choosing a name previews its lines, and OK hands the name
 * back through the shared variables schemascelto and chiavericerca. The window does not reset them
 * itself, so the caller must set schemascelto to 0 before exec() and test it afterwards.
 */
#include "documents/VISSH2.h"

#include "common/controlli.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "documents/REGSCHE2.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

VISSH2::VISSH2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VISSH2"));
    auto* g = new QGridLayout(this);
    combo1 = creacombo(this, "combo1", nomischemi());
    // Starts with nothing chosen. The signal is connected further down, so this line does not call
    // mostraschema.
    combo1->setCurrentIndex(-1);
    List1 = crealista(this, "List1");
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    g->addWidget(creaetichetta(this, "Label1", QStringLiteral("Nome schema documento"), combo1), 0,
                 0);
    g->addWidget(combo1, 1, 0);
    g->addWidget(creaetichetta(this, "Label2", QStringLiteral("Descrizione "), List1), 2, 0);
    g->addWidget(List1, 3, 0);
    g->addLayout(rigapulsanti({command1, Command2}), 4, 0);
    resize(560, 400);
    installaguida(this, QStringLiteral("VISSH2"));
    preparafinestra(this, AltoFinestra::Meta);
    connect(combo1, &QComboBox::currentIndexChanged, this, &VISSH2::mostraschema);
    connect(command1, &QPushButton::clicked, this, &VISSH2::conferma);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void VISSH2::mostraschema() {
    const QString nome = combo1->currentText();
    if (nome.isEmpty()) return;
    List1->clear();
    List1->addItems(leggischema(nome));
}

void VISSH2::conferma() {
    const QString nome = combo1->currentText();
    // Without a choice OK beeps and the window stays open, the shared variables untouched.
    if (nome.isEmpty()) {
        QApplication::beep();
        return;
    }
    // Both are written before accept(), so they are ready when the caller's exec() returns.
    schemascelto = 1;
    chiavericerca = nome;
    accept();
}
