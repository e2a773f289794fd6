/*
 * Lets the user pick one issued document and delete it. A search that succeeds fills three things
 * together: the client's name, the key in the hidden Label4 and the record in selezionato_. The
 * deletion works from the key and the record, so a search must have succeeded first. A change of
 * kind or series empties all three, so that a document found under the old choice is not the one
 * removed.
 */
#include "documents/ANNDOC.h"

#include "common/archivi.h"
#include "common/controlli.h"
#include "company/preparafinestra.h"
#include "documents/rimozionedocumento.h"
#include "documents/trovadocumento.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ANNDOC::ANNDOC(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANNDOC"));
    setWindowTitle(QStringLiteral("Annullamento documento"));
    auto* g = new QGridLayout(this);
    scelta = new SceltaDocumento(this, g, 0);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->hide();
    command1 = creapulsante(this, "command1", QStringLiteral("&Elimina"), false);
    command2 = creapulsante(this, "command2", QStringLiteral("&Annulla"), false);
    g->addWidget(creaetichetta(this, "Label2", QStringLiteral("Cliente"), nullptr), 2, 0);
    g->addWidget(Label3, 2, 1, 1, 3);
    g->addLayout(rigapulsanti({command1, command2}), 3, 0, 1, 4);
    resize(600, 180);
    installaguida(this, QStringLiteral("ANNDOC"));
    preparafinestra(this, AltoFinestra::Meta);

    connect(scelta, &SceltaDocumento::tipocambiato, this, &ANNDOC::deseleziona);
    connect(scelta, &SceltaDocumento::seriecambiata, this, &ANNDOC::deseleziona);
    allauscitadocumento(scelta->text3, [this] { cerca(); });
    connect(command1, &QPushButton::clicked, this, &ANNDOC::elimina);
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);
}

void ANNDOC::deseleziona() {
    Label3->clear();
    Label4->clear();
    selezionato_ = RecXx{};
}

void ANNDOC::cerca() {
    // With no number the earlier selection stays; elimina refuses number 0 by itself.
    if (scelta->numero() == 0) return;
    deseleziona();
    const QString chiave = scelta->cercaemostra(Label3);
    if (chiave.isEmpty()) return;
    // The document stays selected also when its client is gone from the chart.
    Label4->setText(chiave);
    // A copy of the shared read buffer, so that later reads leave the selection unchanged.
    selezionato_ = letturaxx;
}

void ANNDOC::elimina() {
    if (scelta->numero() == 0) {
        QApplication::beep();
        return;
    }
    // A nonzero number without a selected document ends here, with no beep.
    if (Label4->text().isEmpty()) return;
    // A proforma has no registration to remove along with it.
    const bool registrata = scelta->tipo() != TipoDocumento::Proforma;
    const auto revisione = registrazionedocumento(selezionato_, Label4->text(), registrata);
    if (!revisione) return;
    if (!confermarimozione(QStringLiteral("Annullare il documento?"), *revisione)) return;
    // On failure the number and the selection stay, so the user can try again.
    if (!rimuovidocumento(Label4->text(), *revisione)) return;
    scelta->text3->clear();
    deseleziona();
    scelta->text3->setFocus();
}
