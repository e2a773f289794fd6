/*
 * Prints an issued document again, or previews it, after it is chosen by kind, series and number.
 * Leaving the number box shows the date and client found, as a check for the user; the two labels
 * carry no data to the print, which looks the document up again by itself. A change in the choice
 * empties them, so they do not describe another document.
 */
#include "documents/RISTDOC2.h"

#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "documents/stampadocumento.h"
#include "documents/trovadocumento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

RISTDOC2::RISTDOC2(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RISTDOC2"));
    setWindowTitle(QStringLiteral("Ristampa documento"));
    auto* g = new QGridLayout(this);
    scelta = new SceltaDocumento(this, g, 0);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QStringList copie;
    // The entries are plain numbers because stampa() turns the chosen text back into the count of
    // copies.
    for (int n = 1; n <= 9; ++n)
        copie << QString::number(n);
    Combo2 = creacombo(this, "Combo2", copie);
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di stampa"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    g->addWidget(creaetichetta(this, "Label2", QStringLiteral("Data:"), nullptr), 2, 0);
    g->addWidget(Label3, 2, 1);
    g->addWidget(creaetichetta(this, "Label4", QStringLiteral("Cliente:"), nullptr), 3, 0);
    g->addWidget(Label5, 3, 1, 1, 3);
    aggiungiriga(g, 4, "Label6", QStringLiteral("N. copie"), Combo2);
    g->addWidget(Check1, 4, 2);
    g->addLayout(rigapulsanti({command1, Command2}), 5, 0, 1, 4);
    resize(600, 220);
    installaguida(this, QStringLiteral("RISTDOC2"));
    preparafinestra(this);

    connect(scelta, &SceltaDocumento::tipocambiato, this, &RISTDOC2::svuota);
    // A change of series drops the number as well, while a change of kind empties only the two
    // labels.
    connect(scelta, &SceltaDocumento::seriecambiata, this, [this] {
        scelta->text3->clear();
        svuota();
    });
    allentratadocumento(scelta->text3, [this] { svuota(); });
    allauscitadocumento(scelta->text3, [this] { cerca(); });
    connect(command1, &QPushButton::clicked, this, &RISTDOC2::stampa);
    pulsantechiusura(Command2, this);
}

void RISTDOC2::svuota() {
    Label3->clear();
    Label5->clear();
}

void RISTDOC2::cerca() {
    if (scelta->numero() == 0) return;
    // Emptied before the search, so a number without a document does not keep the previous client
    // and date on screen.
    svuota();
    scelta->cercaemostra(Label5, Label3);
}

void RISTDOC2::stampa() {
    if (scelta->numero() == 0) return;
    // Searched again and not taken from the last cerca(): the kind may have changed since, with
    // the number still in its box.
    const QString chiave = scelta->trova();
    // A number without a document hands nothing to print.
    if (chiave.isEmpty()) return;
    stampadocumento(chiave, tipostampa(scelta->tipo()), Combo2->currentText().toInt(),
                    Check1->isChecked());
}
