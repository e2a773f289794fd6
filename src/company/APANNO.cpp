/*
 * Asks for confirmation in a small dialog before the next accounting year is opened. The
 * constructor builds the texts and the two buttons, and OK leads to conferma, which hands the work
 * to aprinuovoanno and closes the window unless the user backed out. The window passes no data on:
 * the year it shows is for reading only.
 */
#include "company/APANNO.h"

#include "common/controlli.h"
#include "common/date.h"
#include "common/shared.h"
#include "company/nuovoanno.h"
#include "company/preparafinestra.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

APANNO::APANNO(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("APANNO"));
    installaguida(this, QStringLiteral("APANNO"));
    setWindowTitle(QStringLiteral("Apertura archivi nuovo anno"));

    Label1 = new QLabel(QStringLiteral("Nuovo anno contabile ") + annosuccessivo(annolavoro), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont grassetto = Label1->font();
    grassetto.setBold(true);
    Label1->setFont(grassetto);
    Label2 = new QLabel(
        QStringLiteral("ATTENZIONE: con l'apertura degli archivi del nuovo anno contabile, "
                       "saranno trasferito anche le scadenze non incassate/pagate dei clienti e "
                       "fornitori. Non effettuare l'operazione se si dovranno registrare ancora "
                       "fatture nell'anno contabile attuale."),
        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    // A wrapping label has no natural width of its own; this minimum keeps the long warning from
    // being squeezed into a tall, narrow column.
    Label2->setMinimumWidth(fontMetrics().averageCharWidth() * 60);

    command1 = creapulsante(this, "command1", QStringLiteral("OK"), false);
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"), false);

    auto* pulsanti = rigapulsanti({command1, Command2});
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Label1);
    colonna->addWidget(Label2);
    colonna->addLayout(pulsanti);

    connect(command1, &QPushButton::clicked, this, &APANNO::conferma);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    adjustSize();
    preparafinestra(this, AltoFinestra::Meta);
}

void APANNO::conferma() {
    // A No to the confirmation leaves the window open for another try.
    if (aprinuovoanno() == EsitoNuovoAnno::Annullato) return;
    // Every outcome but Annullato arrives here, so an accepted dialog does not by itself tell the
    // caller that the year was opened.
    accept();
}
