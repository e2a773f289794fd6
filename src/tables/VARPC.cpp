/*
 * Changes the name of a chart entry and, for a mastro, its RE line. Leaving text7 runs leggivoce,
 * which looks the entry up, keeps it in scelta_ and fills the other fields. registra then sends
 * scelta_ with the new values to variavocepc, so the lookup has to come before the save. Once a
 * change is finished, scelta_ and the fields are reset for the next entry.
 */
#include "tables/VARPC.h"

#include "common/allauscita.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "tables/casellanome.h"
#include "tables/finestre.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

VARPC::VARPC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VARPC"));
    setWindowTitle(QStringLiteral("Variazione conti"));

    Label2x = new QLabel(QStringLiteral("Mastro/Conto"), this);
    text7 = new QLineEdit(this);
    Label1 = new QLabel(QStringLiteral("Descrizione:"), this);
    text1 = new QLineEdit(this);
    Label2 = new QLabel(QStringLiteral("Riferimento quadro RE"), this);
    List2 = new QListWidget(this);
    command1 = new QPushButton(QStringLiteral("&Registra"), this);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Label2x->setObjectName(QStringLiteral("Label2x"));
    text7->setObjectName(QStringLiteral("text7"));
    Label1->setObjectName(QStringLiteral("Label1"));
    text1->setObjectName(QStringLiteral("text1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    List2->setObjectName(QStringLiteral("List2"));
    command1->setObjectName(QStringLiteral("command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Label2x->setBuddy(text7);
    Label1->setBuddy(text1);
    Label2->setBuddy(List2);
    text7->setMaxLength(30);
    text1->setMaxLength(30);
    installamenumodifica(text1);
    installamenumodifica(text7);

    auto* griglia = new QGridLayout(this);
    griglia->addWidget(Label2x, 0, 0, 1, 2);
    griglia->addWidget(text7, 1, 0, 1, 2);
    griglia->addWidget(Label1, 2, 0, 1, 2);
    griglia->addWidget(text1, 3, 0, 1, 2);
    griglia->addWidget(Label2, 4, 0, 1, 2);
    griglia->addWidget(List2, 5, 0, 1, 2);
    griglia->addWidget(command1, 6, 0);
    griglia->addWidget(Command2, 6, 1);
    resize(520, 460);

    installaguida(this, QStringLiteral("VARPC"));
    preparafinestra(this);
    List2->addItems(righequadrore());

    casella7 = new CasellaNome(text7, GenereNome::MastriConti);
    // Entering the box starts a new choice, so the old new-name text goes. CasellaNome does not
    // emit entrata when the focus returns from a lookup or a message, so text1 survives those.
    connect(casella7, &CasellaNome::entrata, text1, &QLineEdit::clear);
    // Immediate validation is not switched on for this box, so a name picked with F5 is also
    // looked up only when the focus leaves.
    connect(casella7, &CasellaNome::uscita, this, &VARPC::leggivoce);
    tabelle::installaselezioneintera(text1);
    connect(command1, &QPushButton::clicked, this, &VARPC::registra);
    pulsantechiusura(Command2, this);
}

void VARPC::leggivoce() {
    // An empty box can be left without a beep.
    if (text7->text().isEmpty()) return;
    const std::optional<VocePcScelta> voce = leggivocedavariare(text7->text());
    if (!voce) {
        QApplication::beep();
        // Back once the focus change in progress is over.
        rimettifuoco(text7);
        return;
    }
    scelta_ = *voce;
    // The type "m" marks a mastro; the RE list is shown for mastri and hidden for the other
    // entries.
    const bool mastro = voce->tipo == QLatin1String("m");
    List2->setVisible(mastro);
    Label2->setVisible(mastro);
    for (int riga = 0; riga < List2->count(); ++riga) {
        // Rows are matched by the code drawn from their text, the same conversion registra uses.
        // setCurrentRow also selects the row, which registra requires.
        if (codicequadrore(List2->item(riga)->text()) == voce->quadro) {
            List2->setCurrentRow(riga);
            break;
        }
    }
    text1->setText(voce->nome);
}

void VARPC::registra() {
    // Without a selected row the code passed on is an empty string.
    const QString quadro = List2->currentItem() && List2->currentItem()->isSelected()
                               ? codicequadrore(List2->currentItem()->text())
                               : QString();
    const EsitoVariazionePc esito = variavocepc(scelta_, text1->text(), quadro);
    switch (esito) {
    // The fields stay filled and the cursor goes to the new name, ready for another attempt.
    case EsitoVariazionePc::Rifiutata:
        text1->setFocus();
        return;
    // Moving the focus into text7 emits entrata, which also empties text1.
    case EsitoVariazionePc::NessunaVoce:
        QApplication::beep();
        text7->setFocus();
        return;
    case EsitoVariazionePc::NonConfermata:
        return;
    // Changed or not, the work on this entry is finished, so both results go on to empty the form.
    case EsitoVariazionePc::Variata:
    case EsitoVariazionePc::NonVariata:
        break;
    }
    // The entry must be chosen again before another change is saved.
    scelta_ = VocePcScelta{};
    text1->clear();
    text7->clear();
    List2->clearSelection();
    // clearSelection leaves the current row in place; this removes it too, so the next entry
    // starts with no row from the last one.
    List2->setCurrentItem(nullptr);
    text7->setFocus();
}

void VARPC::closeEvent(QCloseEvent* evento) {
    // The F5 hint may still be in the status line, and CasellaNome does nothing once its window is
    // closing, so it is cleared here.
    puliscistato();
    QWidget::closeEvent(evento);
}
