/*
 * Edits four register fields of the current company: name, address, city and VAT number. The
 * constructor builds and lays out the form, then fills it from leggidatiazienda and keeps the
 * loaded name in nomecaricato. OK passes the texts of the boxes together with that loaded name to
 * salvadatiazienda, whose answer decides whether the window closes. The other button closes the
 * window without saving.
 */
#include "company/REGDATI.h"

#include "common/allauscita.h"
#include "common/codicefiscale.h"
#include "common/controlli.h"
#include "common/stato.h"
#include "company/datiaziendali.h"
#include "company/preparafinestra.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

REGDATI::REGDATI(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGDATI"));
    installaguida(this, QStringLiteral("REGDATI"));
    setWindowTitle(QStringLiteral("Variazione dati aziendali"));

    // The name is the register's key of 40 characters.
    text1 = creacasella(this, "text1", 40);
    text2 = creacasella(this, "text2", 40);
    text3 = creacasella(this, "text3", 40);
    text4 = creacasella(this, "text4", 16);
    Label1 = creaetichetta(this, "Label1", QStringLiteral("Ragione sociale:"), text1);
    Label2 = creaetichetta(this, "Label2", QStringLiteral("Indirizzo:"), text2);
    Label3 = creaetichetta(this, "Label3", QStringLiteral("Città:"), text3);
    Label4 = creaetichetta(this, "Label4", QStringLiteral("Partita iva:"), text4);

    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* griglia = new QGridLayout;
    QLabel* const etichette[] = {Label1, Label2, Label3, Label4};
    QLineEdit* const caselle[] = {text1, text2, text3, text4};
    for (int i = 0; i < 4; ++i) {
        griglia->addWidget(etichette[i], i, 0);
        griglia->addWidget(caselle[i], i, 1);
    }
    // Room for the 40 characters given to the widest boxes, plus two.
    griglia->setColumnMinimumWidth(1, fontMetrics().averageCharWidth() * 42);
    auto* pulsanti = rigapulsanti({command1, Command2});
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addLayout(pulsanti);

    // The company's own number is checked as the cards check theirs: a warning, nothing stopped.
    allauscita(text4, [this] { controllacodicelasciato(text4->text()); });
    connect(command1, &QPushButton::clicked, this, &REGDATI::salva);
    connect(Command2, &QPushButton::clicked, this, &REGDATI::chiudi);

    adjustSize();
    preparafinestra(this);
    const DatiAzienda dati = leggidatiazienda();
    text1->setText(dati.ragionesociale);
    text2->setText(dati.indirizzo);
    text3->setText(dati.citta);
    text4->setText(dati.partitaiva);
    // Kept as loaded, whatever is typed afterwards, so that salva can hand over both the old and
    // the new name when the company is renamed.
    nomecaricato = dati.ragionesociale;
}

void REGDATI::salva() {
    const DatiAzienda dati{text1->text(), text2->text(), text3->text(), text4->text()};
    // Only a completed save closes the window; every other outcome leaves it open with the typed
    // texts still in the boxes.
    switch (salvadatiazienda(dati, nomecaricato)) {
    case EsitoDatiAzienda::Salvati:
        chiudi();
        return;
    // The cursor goes back to the name, the field that has to be filled before OK can succeed.
    case EsitoDatiAzienda::RagioneSocialeMancante:
        text1->setFocus();
        return;
    case EsitoDatiAzienda::GiaRegistrata:
    case EsitoDatiAzienda::NonSalvati:
        return;
    }
}

void REGDATI::chiudi() {
    chiudifinestrafiglia(this);
}
