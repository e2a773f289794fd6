/*
 * Restores archives from a backup zip chosen by the user. The path can be typed or picked with
 * sfoglia, and both ways end in text1, the only place conferma reads it from. conferma passes the
 * path and the state of Check1 to effettuaripristino, which reports its progress to the bar, and
 * the outcome then decides whether the window closes.
 */
#include "company/BACK2.h"

#include "common/controlli.h"
#include "common/dialoghi.h"
#include "company/archivimanutenzione.h"
#include "company/preparafinestra.h"
#include "company/ripristino.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

BACK2::BACK2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BACK2"));
    installaguida(this, QStringLiteral("BACK2"));
    setWindowTitle(QStringLiteral("Ripristino archivi (effettuare l'operazione dal server)"));

    text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    Label1 = creaetichetta(this, "Label1", QStringLiteral("Unità e nome file di backup"), text1);
    Command1 = creapulsante(this, "Command1", QStringLiteral("&Sfoglia"), false);
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // The caption is long: it wraps in a label of its own that names the box.
    const QString didascalia = QStringLiteral(
        "Ripristina dati elenco aziende: questa funzione effettua il ripristino anche dei file "
        "delle scelte iniziali relativi a tutte le aziende aperte nel programma. Tale funzione "
        "non deve essere selezionata se sono state create o cancellate altre aziende dopo aver "
        "eseguito la copia di backup. Per ulteriori informazioni consultare il manuale d'uso.");
    // The box itself has no text, so without this a screen reader would announce a check box with
    // no meaning.
    Check1->setAccessibleName(didascalia);
    Label3 = new QLabel(didascalia, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setBuddy(Check1);
    // Ticked from the start, so the company list is restored too unless the user unticks it. As
    // the caption warns, it has to be unticked when companies were created or deleted after the
    // backup.
    Check1->setChecked(true);
    Label2 = new QLabel(
        QStringLiteral("Attenzione: gli archivi saranno sostituiti con quelli di backup"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    command2 = creapulsante(this, "command2", QStringLiteral("OK"), false);
    Command3 = creapulsante(this, "Command3", QStringLiteral("&Annulla"), false);

    auto* percorso = new QHBoxLayout;
    percorso->addWidget(Label1);
    // The stretch gives all the extra width to the path, leaving the label and the button at their
    // own size.
    percorso->addWidget(text1, 1);
    percorso->addWidget(Command1);
    auto* pulsanti = rigapulsanti({command2, Command3});
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(percorso);
    auto* elenco = new QHBoxLayout;
    elenco->addWidget(Check1, 0, Qt::AlignTop);
    elenco->addWidget(Label3, 1);
    principale->addLayout(elenco);
    principale->addWidget(Label2);
    principale->addWidget(ProgressBar1);
    principale->addLayout(pulsanti);

    connect(Command1, &QPushButton::clicked, this, &BACK2::sfoglia);
    connect(command2, &QPushButton::clicked, this, &BACK2::conferma);
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    preparafinestra(this, AltoFinestra::Meta);
}

// A cancelled choice gives an empty text and leaves the path already in the box untouched.
void BACK2::sfoglia() {
    const QString scelto =
        dialoghi().apri(this, {QString(), QString(), QStringLiteral("Backup(*.zip)"), QString()});
    if (!scelto.isEmpty()) text1->setText(scelto);
}

// A missing path moves the focus to its box, and an unconfirmed restore leaves the window as it
// was, ready for another try.
void BACK2::conferma() {
    const EsitoRipristino esito = effettuaripristino(text1->text(), Check1->isChecked(),
                                                     [this](int p) { ProgressBar1->setValue(p); });
    switch (esito) {
    case EsitoRipristino::PercorsoMancante:
        text1->setFocus();
        return;
    case EsitoRipristino::NonConfermato:
        return;
    case EsitoRipristino::Effettuato:
    case EsitoRipristino::Fallito:
        // Success and failure both close the window as accepted, so the dialog's result does not
        // tell the caller whether the archives were restored.
        accept();
        return;
    }
}
