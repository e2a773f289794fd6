#include "withholding/ELAPRIK.h"

#include "common/controlli.h"
#include "common/insiemefile.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "withholding/certificazione.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

ELAPRIK::ELAPRIK(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ELAPRIK"));
    setWindowTitle(QStringLiteral("Apri comunicazione"));
    List1 = crealista(this, "List1");
    command51 = creapulsante(this, "command51", QStringLiteral("OK"));
    command52 = creapulsante(this, "command52", QStringLiteral("Annulla"));
    auto* g = new QGridLayout(this);
    g->addWidget(List1, 0, 0);
    g->addLayout(rigapulsanti({command51, command52}), 1, 0);
    installaguida(this, QStringLiteral("ELAPRIK"));
    preparafinestra(this, AltoFinestra::Meta);

    // The folder "Apri" reads, whatever the working year; a new certification whose save was
    // killed after its commit is finished first, to be listed; where it cannot be, it is listed
    // all the same, and read through its temporaries.
    QStringList nomi;
    for (const QString& primo : insiemisospesi(cartellasalvataggicu()))
        if (primo.endsWith(QStringLiteral(".cug"))) {
            const BloccoInsieme finita(filecertificazione(primo.chopped(4)));
            if (QFile::exists(finita.file(0))) nomi.append(primo.chopped(4));
        }
    for (const QString& nome :
         QDir(cartellasalvataggicu()).entryList({QStringLiteral("*.cug")}, QDir::Files))
        if (!nomi.contains(nome.chopped(4))) nomi.append(nome.chopped(4));
    nomi.sort();
    for (const QString& nome : nomi)
        List1->addItem(nome);
    if (List1->count() > 0) List1->setCurrentRow(0);

    connect(command51, &QPushButton::clicked, this, &ELAPRIK::scegli);
    connect(List1, &QListWidget::itemDoubleClicked, this, &ELAPRIK::scegli);
    connect(command52, &QPushButton::clicked, this, [this] {
        valorepassato.clear();
        reject();
    });
}

void ELAPRIK::scegli() {
    const QListWidgetItem* voce = List1->currentItem();
    valorepassato = voce ? voce->text() : QString();
    accept();
}
