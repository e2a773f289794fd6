/*
 * Lets the user pick a company other than the current one and one of its years, then hands both to
 * cancellaarchivi, which checks them, asks for the confirmations and deletes. The company list is
 * filled once, on construction, while the year list is rebuilt at each change of company. After OK
 * the window closes on a complete or partial deletion; a refusal leaves it open with the choices
 * in place.
 */
#include "company/cancella.h"

#include "common/controlli.h"
#include "common/errori.h"
#include "common/shared.h"
#include "company/archivimanutenzione.h"
#include "company/cancellazione.h"
#include "company/preparafinestra.h"
#include "engine/vmx.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

cancella::cancella(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("cancella"));
    installaguida(this, QStringLiteral("cancella"));
    setWindowTitle(QStringLiteral("Cancellazione archivi"));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumContentsLength(40);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setMinimumContentsLength(6);
    Label1 = creaetichetta(this, "Label1", QStringLiteral("Azienda"), Combo1);
    Label2 = creaetichetta(this, "Label2", QStringLiteral("Anno di lavoro"), Combo2);
    command1 = creapulsante(this, "command1", QStringLiteral("OK"), false);
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"), false);

    auto* griglia = new QGridLayout;
    griglia->addWidget(Label1, 0, 0);
    griglia->addWidget(Combo1, 0, 1);
    griglia->addWidget(Label2, 1, 0);
    griglia->addWidget(Combo2, 1, 1, Qt::AlignLeft);
    auto* pulsanti = rigapulsanti({command1, Command2});
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(griglia);
    principale->addLayout(pulsanti);

    std::vector<AziendaElencata> aziende;
    statoarchivio = elencaaziende(aziende);
    erroriarchivio(OpLettura, 3, 444);
    for (const auto& a : aziende)
        if (a.codice != codiceazienda) Combo1->addItem(a.ragionesociale, a.codice);
    // Adding the first item to an empty combo box selects it, so the selection is cleared and the
    // user has to name the company. The signals are connected further down, so this reset does not
    // run sceltaazienda.
    Combo1->setCurrentIndex(-1);
    rileggiaziendacorrente();

    connect(Combo1, &QComboBox::currentIndexChanged, this, &cancella::sceltaazienda);
    connect(command1, &QPushButton::clicked, this, &cancella::conferma);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    preparafinestra(this, AltoFinestra::Meta);
}

void cancella::sceltaazienda() {
    Combo2->clear();
    if (Combo1->currentIndex() < 0) return;
    Combo2->addItems(anniazienda(Combo1->currentData().toString()));
    // No year is proposed either: if none is picked, the text passed on is empty and
    // cancellaarchivi answers AnnoMancante.
    Combo2->setCurrentIndex(-1);
}

void cancella::conferma() {
    const QString codice =
        Combo1->currentIndex() < 0 ? QString() : Combo1->currentData().toString();
    // Incompleta closes the window too, since the deletion has already run and the lists may no
    // longer match the disk.
    switch (cancellaarchivi(codice, Combo1->currentText(), Combo2->currentText())) {
    case EsitoCancellazione::Cancellata:
    case EsitoCancellazione::Incompleta:
        accept();
        return;
    default:
        return;
    }
}
