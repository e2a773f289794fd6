/*
 * Builds the print window for due-date schedules and passes the user's choices to one of eight
 * print functions. The constructor lays out the controls, sets the starting choices and then
 * connects the signals that keep the party box and the paid and unpaid options in step with the
 * kind and scope chosen. The start date is checked when its box is left, the end date when the OK
 * button runs stampa. That method packs the boxes into one RichiestaStampa and picks the print
 * from the options checked.
 */
#include "duedates/STSCAD.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "duedates/VISSCA.h"
#include "duedates/caselledate.h"
#include "duedates/stampascadenze.h"
#include "tables/casellanome.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

STSCAD::STSCAD(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("STSCAD"));
    setWindowTitle(QStringLiteral("Stampa scadenzario"));

    auto* tipi = creariquadro(this, "Frame1", QString());
    // Each frame has its own button group, so a choice of kind, of scope and of payment state can
    // stand at the same time.
    auto* gruppo1 = new QButtonGroup(this);
    Option1 = creaopzione(gruppo1, tipi, "Option1", QStringLiteral("Clienti"));
    Option3 = creaopzione(gruppo1, tipi, "Option3", QStringLiteral("Fornitori"));
    auto* ambito = creariquadro(this, "Frame2", QString());
    auto* gruppo2 = new QButtonGroup(this);
    Option6 = creaopzione(gruppo2, ambito, "Option6", QStringLiteral("Generale"));
    Option7 = creaopzione(gruppo2, ambito, "Option7", QStringLiteral("Singolo cliente"));
    text10 = creacasella(ambito, "text10", 30);
    text10->setFont(caratterefisso());
    ambito->layout()->addWidget(text10);
    text10->setAccessibleName(QStringLiteral("Singolo cliente"));
    auto* selezione = creariquadro(this, "Frame3", QString());
    auto* gruppo3 = new QButtonGroup(this);
    Option2 = creaopzione(gruppo3, selezione, "Option2", QStringLiteral("Tutte"));
    Option4 = creaopzione(gruppo3, selezione, "Option4", QStringLiteral("Non pagate"));
    Option5 = creaopzione(gruppo3, selezione, "Option5", QStringLiteral("Pagate"));
    // These three must agree with the rest of the starting state: the label of Option7 and the
    // genus given to casella10 below are both those of clients.
    Option1->setChecked(true);
    Option6->setChecked(true);
    Option2->setChecked(true);

    text1 = creadata(this, "text1");
    text2 = creadata(this, "text2");
    text1->setFont(caratterefisso());
    text2->setFont(caratterefisso());
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di stampa"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* griglia = new QGridLayout(this);
    griglia->addWidget(tipi, 0, 0, 1, 2);
    griglia->addWidget(ambito, 0, 2);
    griglia->addWidget(selezione, 0, 3);
    Label1 = aggiungiriga(griglia, 1, "Label1", QStringLiteral("Dalla scadenza:"), text1);
    Label2 = aggiungiriga(griglia, 2, "Label2", QStringLiteral("Alla scadenza:"), text2);
    griglia->addWidget(Check1, 3, 0, 1, 2);
    griglia->addLayout(rigapulsanti({command1, Command2}), 4, 0, 1, 4);
    installamenumodifica(text1);
    installamenumodifica(text2);

    setTabOrder(text1, text2);
    setTabOrder(text2, Option1);
    setTabOrder(Option1, Option3);
    setTabOrder(Option3, Option6);
    setTabOrder(Option6, Option7);
    setTabOrder(Option7, Option2);
    setTabOrder(Option2, Option4);
    setTabOrder(Option4, Option5);
    setTabOrder(Option5, text10);
    setTabOrder(text10, Check1);
    setTabOrder(Check1, command1);
    setTabOrder(command1, Command2);

    installaguida(this, QStringLiteral("STSCAD"));
    preparafinestra(this);

    casella10 = new CasellaNome(text10, GenereNome::Clienti);
    // The box becomes the parent of its CasellaDataScadenza, so neither object is deleted here.
    // text2 gets no leaving check, which is why stampa checks it.
    auto* data1 = new CasellaDataScadenza(text1, true);
    data1->impostauscita([this] { datainiziale(text1); });
    new CasellaDataScadenza(text2, true);

    // clicked comes from the user's action and not from setChecked. The typed name is dropped
    // because it belongs to the other kind of party, and casella10 must be switched along with the
    // label.
    connect(Option1, &QRadioButton::clicked, this, [this] {
        Option7->setText(QStringLiteral("Singolo cliente"));
        text10->setAccessibleName(Option7->text());
        casella10->impostagenere(GenereNome::Clienti);
        text10->clear();
    });
    connect(Option3, &QRadioButton::clicked, this, [this] {
        Option7->setText(QStringLiteral("Singolo fornitore"));
        text10->setAccessibleName(Option7->text());
        casella10->impostagenere(GenereNome::Fornitori);
        text10->clear();
    });
    connect(Option6, &QRadioButton::clicked, this, [this] {
        Option4->setEnabled(true);
        Option5->setEnabled(true);
        text10->clear();
    });
    // The print of a single party takes no payment filter, so the choice goes back to Option2
    // before the other two can mislead. Option6 enables them again and empties the party's name.
    connect(Option7, &QRadioButton::clicked, this, [this] {
        Option4->setEnabled(false);
        Option5->setEnabled(false);
        Option2->setChecked(true);
    });
    connect(command1, &QPushButton::clicked, this, &STSCAD::stampa);
    pulsantechiusura(Command2, this);
    text1->setFocus();
}

void STSCAD::stampa() {
    QString fine = testodatabox(text2);
    if (!controlladata(fine)) {
        text2->setFocus();
        return;
    }
    // The fields are filled by position: start date, end date, party, preview, title. Their order
    // here must follow that of RichiestaStampa.
    const RichiestaStampa richiesta{testodatabox(text1), testodatabox(text2), text10->text(),
                                    Check1->isChecked(), windowTitle()};
    // The dates are compared with the year first, since the text as shown would order by day:
    // 31/01/2026 would seem later than 01/02/2026. Equal dates pass and give a range of one day.
    if (dataaaaammggbreve(richiesta.allascadenza) < dataaaaammggbreve(richiesta.dallascadenza)) {
        messaggio(QStringLiteral("La data finale è minore della data iniziale"), 48, QString());
        text2->setFocus();
        return;
    }
    const bool clienti = Option1->isChecked();
    // The single party is decided first and returns, so the payment options below count for the
    // general prints only.
    if (Option7->isChecked()) {
        clienti ? stampasingolocliente(richiesta) : stampasingolofornitore(richiesta);
        return;
    }
    if (Option4->isChecked())
        clienti ? stampascadenzeclientinonpagate(richiesta)
                : stampascadenzefornitorinonpagate(richiesta);
    else if (Option5->isChecked())
        clienti ? stampascadenzeclientipagate(richiesta) : stampascadenzefornitoripagate(richiesta);
    else
        clienti ? stampascadenzeclienti(richiesta) : stampascadenzefornitori(richiesta);
}
