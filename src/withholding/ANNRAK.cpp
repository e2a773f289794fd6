/*
 * Lists the withholding registrations from a given date and deletes the selected one after a
 * confirmation. Leaving the date box checks the date and refills the list, and a deletion goes
 * through the same path to refresh it. Each row carries its record's key, which is what the
 * deletion uses.
 */
#include "withholding/ANNRAK.h"

#include "common/allauscita.h"
#include "common/controlli.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "withholding/caselle.h"
#include "withholding/ritenute.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

ANNRAK::ANNRAK(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANNRAK"));
    setWindowTitle(QStringLiteral("Annullamento registrazione ritenuta d'acconto"));

    text1 = creadata(this, "text1");
    List1 = crealista(this, "List1", 105);
    Label2 = creaetichetta(
        this, "Label2",
        QStringLiteral("Data       Fornitore                         Imponibile     Ritenuta "),
        List1);
    Label2->setFont(caratterefisso());
    command1 = creapulsante(this, "command1", QStringLiteral("&Elimina"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* g = new QGridLayout(this);
    aggiungiriga(g, 0, "Label1", QStringLiteral("Dalla data:"), text1);
    g->addWidget(Label2, 1, 0, 1, 3);
    g->addWidget(List1, 2, 0, 1, 3);
    g->addLayout(rigapulsanti({command1, Command2}), 3, 0, 1, 3);
    g->setColumnStretch(2, 1);

    installaguida(this, QStringLiteral("ANNRAK"));
    installamenumodifica(text1);
    text1->setText(primogiornoanno);
    preparafinestra(this, AltoFinestra::Meta);

    allauscita(text1, [this] { uscitadata(); });
    connect(command1, &QPushButton::clicked, this, &ANNRAK::elimina);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void ANNRAK::uscitadata() {
    // The :: reaches the free function that the member of the same name hides. A refused date
    // leaves the old rows in place.
    if (::uscitadata(text1, false)) elencaritenute();
}

void ANNRAK::elencaritenute() {
    Clessidra clessidra;
    List1->clear();
    for (const RitenutaRegistrata& r : ::elencaritenute(dataaaaammgg(testodataritenuta(text1)))) {
        auto* riga = new QListWidgetItem(rigaannullamento(r), List1);
        // The key travels with the row, so deleting doesn't depend on the displayed text or on the
        // row's position.
        riga->setData(Qt::UserRole, r.chiave);
    }
}

void ANNRAK::elimina() {
    QListWidgetItem* scelta = List1->currentItem();
    // A current item may exist without being selected, so both are tested; otherwise a row not
    // highlighted could be deleted.
    if (!scelta || !scelta->isSelected()) return;
    if (messaggio(QStringLiteral("Cancellare la registrazione selezionata?"), 292,
                  QStringLiteral("Attenzione")) != RispostaSi)
        return;
    cancellaritenuta(scelta->data(Qt::UserRole).toString());
    // Reads the list again from the archive, so the deleted row goes.
    uscitadata();
    Command2->setFocus();
}
