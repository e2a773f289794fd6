/*
 * Lists the saved certifications found in their folder, sorted by name, and lets the user pick
 * one. The constructor does the reading, so the caller must look at errore() before showing the
 * dialog. The choice travels back through the shared valorepassato, not through the dialog's
 * result code.
 */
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

    // The folder "Apri" reads, whatever the working year. Entries match as the folder's
    // listing of "*.cug" always did, whatever the case.
    static const QRegularExpression cug(QStringLiteral("^(.+)\\.cug$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // A failed read gives no value and is replaced by an empty list, with the reason left in
    // errore_ for the caller.
    QStringList nomi = insiemisalvati(
                           cartellasalvataggicu(), cug,
                           [](const QString& nome) { return filecertificazione(nome); }, errore_)
                           .value_or(QStringList());
    nomi.sort();
    for (const QString& nome : nomi)
        List1->addItem(nome);
    // The first name is preselected, so pressing OK at once opens that one.
    if (List1->count() > 0) List1->setCurrentRow(0);

    connect(command51, &QPushButton::clicked, this, &ELAPRIK::scegli);
    connect(List1, &QListWidget::itemDoubleClicked, this, &ELAPRIK::scegli);
    connect(command52, &QPushButton::clicked, this, [this] {
        valorepassato.clear();
        reject();
    });
}

// Serves both OK and a double click. With an empty list there is no current item, and the answer
// is an empty text, which the caller treats as no choice.
void ELAPRIK::scegli() {
    const QListWidgetItem* voce = List1->currentItem();
    valorepassato = voce ? voce->text() : QString();
    accept();
}
