/*
 * Runs the two windows that print depreciable assets, as cards and as a list. Each constructor
 * builds and wires its controls; the OK button then turns their state into a choice structure,
 * gets the lines from the archive and hands the pages to stampapagine. In the card window the
 * enabling methods depend on each other: abilita ends in regolacheck3, and both go through
 * regolacheck4 whenever they clear Check4.
 */
#include "assets/beni.h"
#include "assets/caselle.h"
#include "assets/finestrebeni.h"
#include "assets/stampebeni.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/guida.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "printing/rapporto.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

STABENE::STABENE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("STABENE"));
    setWindowTitle(QStringLiteral("Stampa schede beni ammortizzabili"));
    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, this, "Option1", QStringLiteral("Singolo bene"));
    Option2 = creaopzione(gruppo, this, "Option2", QStringLiteral(" "));
    Option3 = creaopzione(gruppo, this, "Option3", QStringLiteral("Tutti i beni"));
    // The button itself shows a blank because the labels Categoria and Classe stand beside it; the
    // accessible name gives assistive tools something to read.
    Option2->setAccessibleName(QStringLiteral("Categoria e classe"));
    text17 = creacasella(this, "text17", 30);
    text17->setAccessibleName(QStringLiteral("Bene ammortizzabile"));
    text2 = creacasella(this, "text2", 30);
    text3 = creacasella(this, "text3", 30);
    Check4 = creaspunta(this, "Check4", QStringLiteral("Numerazione fogli dal n.:"));
    text10 = creanumero(this, "text10", 5, 0, true);
    text10->setAccessibleName(QStringLiteral("Numerazione fogli dal n."));
    text10->setText(QStringLiteral("1"));
    Check5 = creaspunta(this, "Check5",
                        QStringLiteral("Stampa: ") + annolavoro + QStringLiteral("/numero"));
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di stampa"));
    Check3 = creaspunta(this, "Check3", QStringLiteral("Intestazione azienda completa"));
    Check3->setChecked(true);
    Check40 = creaspunta(this, "Check40", QStringLiteral("Stampa riga di note di ogni anno"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* g = new QGridLayout;
    g->addWidget(Option1, 0, 0);
    g->addWidget(text17, 0, 1, 1, 3);
    g->addWidget(Option2, 1, 0);
    Label2 = aggiungiriga(g, 1, "Label2", QStringLiteral("Categoria:"), text2, 1);
    Label3 = aggiungiriga(g, 2, "Label3", QStringLiteral("Classe:"), text3, 1);
    g->addWidget(Option3, 3, 0);
    g->addWidget(Check4, 4, 0);
    g->addWidget(text10, 4, 1);
    g->addWidget(Check5, 4, 2);
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addLayout(g);
    for (QCheckBox* c : {Check1, Check3, Check40})
        disposizione->addWidget(c);
    disposizione->addLayout(rigapulsanti({command1, Command2}));
    installaguida(this, QStringLiteral("STABENE"));
    installamenumodifica(this);
    preparafinestra(this);

    installaricercabene(text17);
    // Runs when the focus leaves text17. An empty box is accepted here, so the user can move on to
    // another option; stampa makes its own check. Both an absent asset and a failed read send the
    // focus back, but the beep is for the absent one.
    suuscita(text17, [this] {
        puliscistato();
        if (text17->text().isEmpty()) return;
        // A failed read is told as the disk's error.
        if (const EsitoRicerca bene = trovabene(text17->text()); !bene.trovata()) {
            if (bene.assente()) QApplication::beep();
            rimettifuoco(text17);
        }
    });
    for (QRadioButton* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::clicked, this, &STABENE::abilita);
    connect(Check3, &QCheckBox::clicked, this, &STABENE::regolacheck3);
    connect(Check4, &QCheckBox::clicked, this, &STABENE::regolacheck4);
    connect(command1, &QPushButton::clicked, this, &STABENE::stampa);
    pulsantechiusura(Command2, this);
    // setChecked does not emit clicked, so the connections above stay silent and the two calls
    // after it bring the controls into their starting state. They touch most of the widgets and so
    // must follow their creation.
    Option1->setChecked(true);
    abilita();
    regolacheck4();
}

void STABENE::abilita() {
    const bool singolo = Option1->isChecked();
    const bool categoria = Option2->isChecked();
    text17->setEnabled(singolo);
    // The casts give the braced list a single element type, which the compiler could not deduce
    // from a mix of boxes and labels.
    for (QWidget* w : {static_cast<QWidget*>(text2), static_cast<QWidget*>(text3),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3)})
        w->setEnabled(categoria);
    if (Option3->isChecked()) {
        Check4->setEnabled(true);
        Check5->setEnabled(true);
    } else {
        Check4->setChecked(false);
        Check4->setEnabled(false);
        Check5->setEnabled(false);
        regolacheck4();
    }
    regolacheck3();
}

void STABENE::regolacheck3() {
    if (Check3->isChecked()) {
        Check4->setEnabled(true);
    } else {
        // Without the full company heading no numbering is offered. Clearing Check4 from code
        // emits no clicked, hence the direct call to regolacheck4, which shuts text10 and clears
        // Check5.
        Check4->setChecked(false);
        Check4->setEnabled(false);
        regolacheck4();
    }
}

// Makes text10 and Check5 follow Check4. Check5 is also unticked when numbering goes off, so a
// tick left from before does not linger under a disabled box.
void STABENE::regolacheck4() {
    const bool numerate = Check4->isChecked();
    text10->setEnabled(numerate);
    text10->setStyleSheet(numerate ? QString() : QStringLiteral("background-color: #E0E0E0"));
    Check5->setEnabled(numerate);
    if (!numerate) Check5->setChecked(false);
}

void STABENE::stampa() {
    if (Check4->isChecked() && valorenumero(text10) == 0.0) {
        messaggio(QStringLiteral("Il numero di pagina iniziale non può essere zero"), 48,
                  QStringLiteral("Errore"));
        return;
    }
    SceltaSchede scelta;
    scelta.opzioni.intestazionecompleta = Check3->isChecked();
    scelta.opzioni.noteriga = Check40->isChecked();
    // The fields filled depend on the mode; the others keep the defaults of SceltaSchede. The
    // first two modes do not look at Check4, since schedebeni makes their cards without numbers.
    if (Option1->isChecked()) {
        scelta.modo = ModoSchede::Singolo;
        scelta.descrizione = text17->text();
        if (scelta.descrizione.isEmpty()) return;
    } else if (Option2->isChecked()) {
        scelta.modo = ModoSchede::CategoriaClasse;
        scelta.categoria = text2->text();
        scelta.classe = text3->text();
    } else {
        scelta.modo = ModoSchede::Tutti;
        scelta.primonumero = static_cast<int>(valorenumero(text10));
        // Left unticked, numbering stays at Nessuna. With 5 in text10 and both boxes ticked, the
        // first card gets the working year and 5, the second the year and 6.
        if (Check4->isChecked())
            scelta.opzioni.numerazione =
                Check5->isChecked() ? NumerazioneScheda::AnnoNumero : NumerazioneScheda::Numero;
    }
    std::vector<QStringList> schede = schedebeni(scelta);
    // A single asset that gave no card stops here with a beep; the other two modes go on to print
    // even when nothing qualified.
    if (scelta.modo == ModoSchede::Singolo && schede.empty()) {
        QApplication::beep();
        return;
    }
    if (schede.empty()) schede.emplace_back(); // an empty document all the same
    // A card of many years may run over its sheet: the surface carries it on.
    stampapagine(windowTitle(), schede, Check1->isChecked(), std::nullopt, Fogli::ConBordo);
}

ELENBENE::ELENBENE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ELENBENE"));
    setWindowTitle(QStringLiteral("Stampa elenco beni ammortizzabili"));
    text2 = creacasella(this, "text2", 30);
    text3 = creacasella(this, "text3", 30);
    auto* g = new QGridLayout;
    aggiungiriga(g, 0, "Label2", QStringLiteral("Categoria"), text2);
    aggiungiriga(g, 1, "Label3", QStringLiteral("Classe"), text3);
    Check2 = creaspunta(this, "Check2", QStringLiteral("Anche beni dimessi"));
    Check4 = creaspunta(this, "Check4", QStringLiteral("Stampa note"));
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di stampa"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addLayout(g);
    for (QCheckBox* c : {Check2, Check4, Check1})
        disposizione->addWidget(c);
    disposizione->addLayout(rigapulsanti({command1, Command2}));
    installaguida(this, QStringLiteral("ELENBENE"));
    installamenumodifica(this);
    preparafinestra(this);
    connect(command1, &QPushButton::clicked, this, &ELENBENE::stampa);
    pulsantechiusura(Command2, this);
}

void ELENBENE::stampa() {
    // Filled by position, in the order of the fields of SceltaElenco. Swapping the two ticks would
    // still compile and exchange their effects.
    SceltaElenco scelta{text2->text(), text3->text(), Check2->isChecked(), Check4->isChecked()};
    std::vector<QStringList> pagine;
    {
        // The block ends the life of clessidra before stampapagine runs, so it spans the reading
        // and the paging alone; pagine is declared outside to outlive it.
        Clessidra clessidra;
        // Read once: a sheet that cannot hold righepagina lines gets its pages laid out again.
        const GruppiRapporto righe = righeelenco(scelta);
        const SchemaRapporto schema = schemaelenco();
        pagine = pagineadatte([&](int n) { return righe.pagine(schema, n); }, righepagina);
    }
    stampapagine(windowTitle(), pagine, Check1->isChecked());
}
