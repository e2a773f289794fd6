/*
 * Builds the entry form for a new line of the chart of accounts and passes what was typed to
 * registravocepc. The two kind buttons each have a slot that shows the fields of their kind, hides
 * the others and empties the description. registra collects the widgets' values into a NuovaVocePc
 * and clears the description only when the entry was stored. The list of mastri is read once at
 * construction, and registra then extends it by hand.
 */
#include "tables/RPC.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "tables/pianoconti.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

RPC::RPC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RPC"));
    setWindowTitle(QStringLiteral("Registrazione piano dei conti"));

    const auto nomina = [](QWidget* w, const char* nome) {
        w->setObjectName(QString::fromLatin1(nome));
        return w;
    };
    Option1 = new QRadioButton(QStringLiteral("Mastro (riepilogo conti)"), this);
    Option2 = new QRadioButton(QStringLiteral("Conto"), this);
    frame2 = new QFrame(this);
    Option5 = new QRadioButton(QStringLiteral("Costi"), frame2);
    Option6 = new QRadioButton(QStringLiteral("Ricavi"), frame2);
    Label2 = new QLabel(QStringLiteral("Riferimento quadro RE"), this);
    List2 = new QListWidget(this);
    Label7 = new QLabel(QStringLiteral("Mastro (conto di riepilogo) associato"), this);
    List1 = new QListWidget(this);
    Label1 = new QLabel(QStringLiteral("Descrizione:"), this);
    text1 = new QLineEdit(this);
    command1 = new QPushButton(QStringLiteral("&Registra"), this);
    Command3 = new QPushButton(QStringLiteral("&Annulla"), this);
    nomina(Option1, "Option1");
    nomina(Option2, "Option2");
    nomina(frame2, "frame2");
    nomina(Option5, "Option5");
    nomina(Option6, "Option6");
    nomina(Label2, "Label2");
    nomina(List2, "List2");
    nomina(Label7, "Label7");
    nomina(List1, "List1");
    nomina(Label1, "Label1");
    nomina(text1, "text1");
    nomina(command1, "command1");
    nomina(Command3, "Command3");
    Label1->setBuddy(text1);
    Label2->setBuddy(List2);
    Label7->setBuddy(List1);
    // The boxes of VARPC and anpc have the same limit of 30 characters, so a name entered here can
    // be typed there in full.
    text1->setMaxLength(30);
    installamenumodifica(text1);

    // The kind and the mark are two groups of options.
    auto* genere = new QButtonGroup(this);
    genere->addButton(Option1);
    genere->addButton(Option2);
    auto* segno = new QButtonGroup(this);
    segno->addButton(Option5);
    segno->addButton(Option6);
    // Kept in a member because sceltaconto has to switch the exclusivity of this group off for a
    // moment.
    segno_ = segno;

    auto* riquadro = new QHBoxLayout(frame2);
    riquadro->addWidget(Option5);
    riquadro->addWidget(Option6);
    auto* griglia = new QGridLayout(this);
    griglia->addWidget(Option1, 0, 0);
    griglia->addWidget(Option2, 0, 1);
    griglia->addWidget(frame2, 1, 0, 1, 2);
    griglia->addWidget(Label2, 2, 0, 1, 2);
    griglia->addWidget(List2, 3, 0, 1, 2);
    griglia->addWidget(Label7, 4, 0, 1, 2);
    griglia->addWidget(List1, 5, 0, 1, 2);
    griglia->addWidget(Label1, 6, 0, 1, 2);
    griglia->addWidget(text1, 7, 0, 1, 2);
    griglia->addWidget(command1, 8, 0);
    griglia->addWidget(Command3, 8, 1);
    resize(520, 560);

    installaguida(this, QStringLiteral("RPC"));
    preparafinestra(this);

    connect(Option1, &QRadioButton::clicked, this, &RPC::sceltamastro);
    connect(Option2, &QRadioButton::clicked, this, &RPC::sceltaconto);
    connect(command1, &QPushButton::clicked, this, &RPC::registra);
    pulsantechiusura(Command3, this);

    // setChecked does not emit clicked, so the slot has to be called by hand to match the visible
    // fields to the initial choice.
    Option2->setChecked(true);
    sceltaconto();
    List1->addItems(nomimastri());
    List2->addItems(righequadrore());
}

void RPC::sceltamastro() {
    // Showing the frame would not bring back buttons that were hidden one by one, so each is shown
    // as well.
    frame2->show();
    Option5->show();
    Option6->show();
    // A mastro starts as Costi: sceltaconto leaves both marks off, and one of them has to be set.
    Option5->setChecked(true);
    Label7->hide();
    List1->hide();
    text1->clear();
    List2->show();
    Label2->show();
}

void RPC::sceltaconto() {
    frame2->hide();
    Option5->hide();
    Option6->hide();
    // An exclusive group refuses to uncheck its checked button. Without this pause, choosing
    // Ricavi for a mastro and then switching to Conto would leave Option6 checked, and registra
    // would set voce.ricavi.
    segno_->setExclusive(false);
    Option5->setChecked(false);
    Option6->setChecked(false);
    segno_->setExclusive(true);
    Label7->show();
    List1->show();
    text1->clear();
    List2->hide();
    Label2->hide();
}

void RPC::registra() {
    NuovaVocePc voce;
    voce.mastro = Option1->isChecked();
    voce.descrizione = text1->text();
    voce.ricavi = Option6->isChecked();
    // Keyboard focus can make a row current without selecting it, so both states are tested. With
    // no selected row the field keeps its default.
    if (QListWidgetItem* riga = List2->currentItem(); riga && riga->isSelected())
        voce.quadro = codicequadrore(riga->text());
    if (QListWidgetItem* mastro = List1->currentItem(); mastro && mastro->isSelected())
        voce.nomemastro = mastro->text();
    const RisultatoVocePc risultato = registravocepc(voce);
    // On any other result the text and the selections stay, so the user can correct them and try
    // again.
    if (risultato.esito != EsitoVocePc::Registrata) return;
    // The new mastro can be picked for an account at once, without reading the list again. It goes
    // to the end, without outer blanks, and must be added before the box is emptied.
    if (voce.mastro) List1->addItem(text1->text().trimmed());
    text1->clear();
    text1->setFocus();
}
