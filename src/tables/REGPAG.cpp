/*
 * Shows the payment terms in a list and turns the form's controls into a term and back. On
 * insertion scelte gathers the controls and inseriscipagamento receives them with the description;
 * on a click in the list mostra reads the term and sets the controls from it. Array positions
 * carry the meaning of the radio buttons in both directions, so the order of rate, salto and
 * giorno must agree with the numbers stored. avista and abilitatutto decide which controls are
 * enabled, and esclusivo keeps at most one of the three month rules ticked.
 */
#include "tables/REGPAG.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "tables/finestre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Runs parallel to the giorno buttons: 0 is the invoice date, 30 the end of the month. scelte and
// mostra both index it by button, so the two must change together.
constexpr std::array<int, 5> giorni{0, 10, 15, 20, 30};

// Takes over buttons made without a parent: the box becomes their owner and also owns the button
// group that keeps one choice at a time.
template <std::size_t N>
QGroupBox* gruppo(QWidget* genitore, const std::array<QRadioButton*, N>& opzioni) {
    auto* riquadro = new QGroupBox(genitore);
    auto* colonna = new QVBoxLayout(riquadro);
    auto* esclusivi = new QButtonGroup(riquadro);
    for (QRadioButton* opzione : opzioni) {
        opzione->setParent(riquadro);
        colonna->addWidget(opzione);
        esclusivi->addButton(opzione);
    }
    return riquadro;
}

// The button has no owner until gruppo adopts it, so each one made here must be passed there.
QRadioButton* opzione(const QString& testo, const char* nome) {
    auto* o = new QRadioButton(testo);
    o->setObjectName(QString::fromLatin1(nome));
    return o;
}

QCheckBox* casella(QWidget* genitore, const QString& testo, const char* nome) {
    auto* c = new QCheckBox(testo, genitore);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

} // namespace

REGPAG::REGPAG(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGPAG"));
    setWindowTitle(QStringLiteral("Registrazione condizioni pagamento"));

    Label1 = new QLabel(QStringLiteral("Descrizione"), this);
    text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("text1"));
    Label1->setBuddy(text1);
    installamenumodifica(text1);
    tabelle::installaselezioneintera(text1);

    tipord = opzione(QStringLiteral("Rimessa diretta"), "tipord");
    tiporb = opzione(QStringLiteral("Ricevuta bancaria"), "tiporb");
    rate = {opzione(QStringLiteral("a vista"), "rate0"), opzione(QStringLiteral("1"), "rate1"),
            opzione(QStringLiteral("2"), "rate2"), opzione(QStringLiteral("3"), "rate3"),
            opzione(QStringLiteral("4"), "rate4")};
    // Position n stands for (n + 1) * 30 days, and scelte stores n + 1.
    salto = {opzione(QStringLiteral("30 gg."), "salto30"),
             opzione(QStringLiteral("60 gg."), "salto60"),
             opzione(QStringLiteral("90 gg."), "salto90"),
             opzione(QStringLiteral("120 gg."), "salto120"),
             opzione(QStringLiteral("150 gg."), "salto150")};
    // Same order as giorni.
    giorno = {opzione(QStringLiteral("data fattura"), "giornodf"),
              opzione(QStringLiteral("al 10"), "giorno10"),
              opzione(QStringLiteral("al 15"), "giorno15"),
              opzione(QStringLiteral("al 20"), "giorno20"),
              opzione(QStringLiteral("fine mese"), "giornofm")};
    Check1 = casella(this, QStringLiteral("Agosto a fine mese"), "Check1");
    Check4 = casella(this, QStringLiteral("Agosto e Dicembre al 15 successivo"), "Check4");
    Check2 = casella(this, QStringLiteral("Salta mese Agosto"), "Check2");
    Check3 = casella(this, QStringLiteral("Solo descrizione senza registrazione"), "Check3");
    auto* scadenzario = new QLabel(QStringLiteral(" nello scadenzario"), this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    command1 = new QPushButton(QStringLiteral("&Inserisci"), this);
    Command2 = new QPushButton(QStringLiteral("&Elimina"), this);
    Command3 = new QPushButton(QStringLiteral("&Annulla"), this);
    command1->setObjectName(QStringLiteral("command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3->setObjectName(QStringLiteral("Command3"));

    auto* griglia = new QGridLayout(this);
    griglia->addWidget(Label1, 0, 0, 1, 4);
    griglia->addWidget(text1, 1, 0, 1, 4);
    griglia->addWidget(gruppo(this, std::array<QRadioButton*, 2>{tipord, tiporb}), 2, 0);
    griglia->addWidget(gruppo(this, rate), 2, 1);
    griglia->addWidget(gruppo(this, salto), 2, 2);
    griglia->addWidget(gruppo(this, giorno), 2, 3);
    griglia->addWidget(Check1, 3, 0, 1, 4);
    griglia->addWidget(Check4, 4, 0, 1, 4);
    griglia->addWidget(Check2, 5, 0, 1, 4);
    // The caption goes on in the label, which reads as the box's own text.
    auto* solodescrizione = new QHBoxLayout;
    solodescrizione->setSpacing(0);
    solodescrizione->addWidget(Check3);
    solodescrizione->addWidget(scadenzario);
    solodescrizione->addStretch(1);
    griglia->addLayout(solodescrizione, 6, 0, 1, 4);
    griglia->addWidget(List1, 7, 0, 1, 4);
    griglia->addWidget(command1, 8, 0);
    griglia->addWidget(Command2, 8, 1);
    griglia->addWidget(Command3, 8, 3);
    resize(560, 560);

    installaguida(this, QStringLiteral("REGPAG"));
    preparafinestra(this);

    // Set before the signals are connected, so no handler runs for the defaults: direct
    // remittance, one instalment, 30 days, invoice date.
    tipord->setChecked(true);
    rate[1]->setChecked(true);
    salto[0]->setChecked(true);
    giorno[0]->setChecked(true);

    // A change of choice makes two buttons emit toggled, the one left and the one taken; only the
    // latter counts.
    connect(rate[0], &QRadioButton::toggled, this, [this](bool scelto) {
        if (scelto) avista(true);
    });
    for (int n = 1; n < 5; ++n)
        connect(rate[n], &QRadioButton::toggled, this, [this](bool scelto) {
            if (scelto) avista(false);
        });
    // Unticking the others emits toggled(false), which is ignored here, so the handlers do not
    // chase each other.
    for (QCheckBox* c : {Check1, Check2, Check4})
        connect(c, &QCheckBox::toggled, this, [this, c](bool spuntato) {
            if (spuntato) esclusivo(c);
        });
    connect(Check3, &QCheckBox::toggled, this, [this](bool spuntato) {
        abilitatutto(!spuntato);
        if (spuntato) text1->setFocus();
    });
    connect(List1, &QListWidget::itemClicked, this, &REGPAG::mostra);
    connect(command1, &QPushButton::clicked, this, &REGPAG::inserisci);
    connect(Command2, &QPushButton::clicked, this, &REGPAG::elimina);
    pulsantechiusura(Command3, this);

    riempilista();
}

// With "90 gg." and "fine mese" checked, salto[2] gives 3 and giorno[4] gives 30. Disabled buttons
// are read too, since only their checked state counts.
SceltePagamento REGPAG::scelte() const {
    SceltePagamento s;
    s.ricevutabancaria = tiporb->isChecked();
    for (int n = 0; n < 5; ++n) {
        if (rate[n]->isChecked()) s.rate = n;
        if (salto[n]->isChecked()) s.salto = n + 1;
        if (giorno[n]->isChecked()) s.giorno = giorni[n];
    }
    s.agostofinemese = Check1->isChecked();
    s.agostodicembre15 = Check4->isChecked();
    s.saltaagosto = Check2->isChecked();
    s.solodescrizione = Check3->isChecked();
    return s;
}

void REGPAG::riempilista() {
    List1->clear();
    List1->addItems(elencopagamenti());
}

// Payment at sight has no interval and no fixed day. The choice moves to the invoice date, the one
// day button left enabled, before the others are disabled; the checked interval stays checked.
void REGPAG::avista(bool scelta) {
    for (QRadioButton* o : salto)
        o->setEnabled(!scelta);
    if (scelta) giorno[0]->setChecked(true);
    for (int n = 1; n < 5; ++n)
        giorno[n]->setEnabled(!scelta);
}

// Check3 is not among these controls, so the user can still untick it and get the others back.
void REGPAG::abilitatutto(bool abilitato) {
    for (QWidget* w : std::initializer_list<QWidget*>{Check1, Check2, Check4, tipord, tiporb})
        w->setEnabled(abilitato);
    for (const auto* gruppo : {&rate, &salto, &giorno})
        for (QRadioButton* o : *gruppo)
            o->setEnabled(abilitato);
}

// Having none of the three ticked is allowed, which a button group would not permit by default.
void REGPAG::esclusivo(QCheckBox* scelto) {
    for (QCheckBox* c : {Check1, Check2, Check4})
        if (c != scelto) c->setChecked(false);
}

void REGPAG::mostra() {
    QListWidgetItem* riga = List1->currentItem();
    if (!riga) return;
    // The description goes into the box even when the term cannot be read; the other controls then
    // stay as they were.
    const std::optional<RecCpag> termine = leggipagamento(riga->text());
    text1->setText(riga->text());
    if (!termine) return;
    // An empty type marks a term that is only a description.
    Check3->setChecked(termine->pag_tipo.isEmpty());
    // Called directly as well, because Check3 emits toggled only when its state changes.
    abilitatutto(!termine->pag_tipo.isEmpty());
    if (termine->pag_tipo == QLatin1String("rd")) tipord->setChecked(true);
    if (termine->pag_tipo == QLatin1String("rb")) tiporb->setChecked(true);
    // The range tests guard the array positions; a stored value outside them leaves the previous
    // choice. Intervals count from 1, so 3 checks salto[2], "90 gg.".
    if (termine->pag_rate >= 0 && termine->pag_rate <= 4) rate[termine->pag_rate]->setChecked(true);
    if (termine->pag_salto >= 1 && termine->pag_salto <= 5)
        salto[termine->pag_salto - 1]->setChecked(true);
    for (int n = 0; n < 5; ++n)
        if (termine->pag_scadenza == giorni[n]) giorno[n]->setChecked(true);
    // One field serves two boxes, 1 for Check1 and 2 for Check4, so at most one of them gets
    // ticked.
    Check1->setChecked(termine->pag_agosto_fm == 1);
    Check4->setChecked(termine->pag_agosto_fm == 2);
    Check2->setChecked(termine->pag_agosto_salta == 1);
    // abilitatutto has just enabled the interval and day buttons, and rate[0] emits nothing if it
    // was already checked, so the at-sight state is applied again here. For a description-only
    // term the call is left out, as avista(false) would enable those buttons.
    if (!termine->pag_tipo.isEmpty()) avista(rate[0]->isChecked());
}

// After any other result the text stays in the box for another try. The new row goes at the end of
// the list, which is read again only by riempilista.
void REGPAG::inserisci() {
    if (inseriscipagamento(text1->text(), scelte()) == EsitoPagamento::Fatto) {
        List1->addItem(text1->text());
        text1->clear();
    }
    text1->setFocus();
}

void REGPAG::elimina() {
    QListWidgetItem* riga = List1->currentItem();
    // A list can have a current row that is not selected; it does not count, and the description
    // passed on is then empty.
    const QString descrizione = riga && riga->isSelected() ? riga->text() : QString();
    // A refusal keeps both the list and the text; after other results the list is read again from
    // the archive.
    if (eliminapagamento(descrizione) == EsitoPagamento::Rifiutato) return;
    riempilista();
    text1->clear();
}
