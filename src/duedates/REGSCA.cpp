/*
 * Builds the entry window for a single due date and carries what is typed to its registration.
 * dati() gathers the boxes into a DatiScadenza, registra() has it checked by controllascadenza and
 * stored by registrascadenza, and casella() turns the field named by a refusal into the box to
 * focus. The client or supplier option decides which number box is shown and which kind of name
 * casella1 works with. The party and the dates are also checked as their boxes are left, ahead of
 * any save.
 */
#include "duedates/REGSCA.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "duedates/caselledate.h"
#include "tables/casellanome.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The date check on leaving a date box: a refused date keeps the focus in it.
void controllauscita(QLineEdit* casella) {
    QString data = testodatabox(casella);
    if (!controlladata(data)) rimettifuoco(casella);
}

} // namespace

REGSCA::REGSCA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGSCA"));
    setWindowTitle(QStringLiteral("Registrazione scadenzario"));

    auto* tipi = creariquadro(this, "Frame1", QString());
    // One button group per frame keeps the two choices independent: picking Option4 leaves Option1
    // or Option2 as it was.
    auto* gruppo1 = new QButtonGroup(this);
    Option1 = creaopzione(gruppo1, tipi, "Option1", QStringLiteral("Clienti"));
    Option2 = creaopzione(gruppo1, tipi, "Option2", QStringLiteral("Fornitori"));
    auto* pagamenti = creariquadro(this, "Frame2", QString());
    auto* gruppo2 = new QButtonGroup(this);
    Option3 = creaopzione(gruppo2, pagamenti, "Option3", QStringLiteral("Rimesse dirette"));
    Option4 = creaopzione(gruppo2, pagamenti, "Option4", QStringLiteral("Ricevute bancarie"));
    // Both defaults are set before cambiatipo is connected: it uses casella1, which is created
    // only further down.
    Option1->setChecked(true);
    Option3->setChecked(true);

    text1 = creacasella(this, "text1", 30);
    Text2F = creacasella(this, "Text2F", 20);
    text2 = creanumero(this, "text2", 6);
    text3 = creadata(this, "text3");
    text4 = creanumero(this, "text4", 6, 2, true);
    installaformatoimporto(text4);
    text5 = creadata(this, "text5");
    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* griglia = new QGridLayout(this);
    griglia->addWidget(tipi, 0, 0, 1, 2);
    griglia->addWidget(pagamenti, 0, 2, 1, 2);
    Label1 = aggiungiriga(griglia, 1, "Label1", QStringLiteral("Cliente:"), text1, 0, 3);
    Label2 = aggiungiriga(griglia, 2, "Label2", QStringLiteral("Numero fatt.:"), text2);
    // Text2F goes on the row of text2, since cambiatipo shows just one of the two at a time.
    griglia->addWidget(Text2F, 2, 1);
    Label3 = aggiungiriga(griglia, 3, "Label3", QStringLiteral("Data fattura:"), text3);
    Label4 = aggiungiriga(griglia, 4, "Label4", QStringLiteral("Importo:"), text4);
    Label5 = aggiungiriga(griglia, 5, "Label5", QStringLiteral("Scadenza:"), text5);
    griglia->addLayout(rigapulsanti({command1, Command2}), 6, 0, 1, 4);
    // Hidden by hand to match the initial Option1, because cambiatipo runs only on a later change.
    Text2F->hide();

    for (QLineEdit* c : {text1, text2, Text2F, text3, text4, text5})
        installamenumodifica(c);
    // Both number boxes are in the chain: Qt passes over a hidden widget when tabbing, so one
    // order serves clients and suppliers.
    setTabOrder(text1, Text2F);
    setTabOrder(Text2F, text2);
    setTabOrder(text2, text3);
    setTabOrder(text3, text4);
    setTabOrder(text4, text5);
    setTabOrder(text5, command1);
    setTabOrder(command1, Command2);
    setTabOrder(Command2, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Option3);
    setTabOrder(Option3, Option4);

    installaguida(this, QStringLiteral("REGSCA"));
    preparafinestra(this);

    casella1 = new CasellaNome(text1, GenereNome::Clienti);
    connect(casella1, &CasellaNome::uscita, this, &REGSCA::controllaconto);
    auto* data3 = new CasellaDataScadenza(text3, true);
    data3->impostauscita([this] { controllauscita(text3); });
    auto* data5 = new CasellaDataScadenza(text5, true, true);
    data5->impostauscita([this] { controllauscita(text5); });
    // Option1 alone is enough: in an exclusive pair it toggles at each change, whichever button
    // was clicked.
    connect(Option1, &QRadioButton::toggled, this, &REGSCA::cambiatipo);
    connect(command1, &QPushButton::clicked, this, &REGSCA::registra);
    pulsantechiusura(Command2, this);
    text1->setFocus();
}

// Both number boxes are copied whatever the kind, so a number typed before switching still travels
// in its own field, with tipo beside it.
DatiScadenza REGSCA::dati() const {
    DatiScadenza d;
    d.tipo = Option1->isChecked() ? TipoScadenza::Clienti : TipoScadenza::Fornitori;
    d.conto = text1->text();
    d.numerocliente = valorenumero(text2);
    d.numerofornitore = Text2F->text();
    d.datafattura = testodatabox(text3);
    d.importo = text4->text();
    d.scadenza = testodatabox(text5);
    d.ricevutebancarie = Option4->isChecked();
    return d;
}

void REGSCA::cambiatipo() {
    const bool cliente = Option1->isChecked();
    Label1->setText(cliente ? QStringLiteral("Cliente:") : QStringLiteral("Fornitore:"));
    text2->setVisible(cliente);
    Text2F->setVisible(!cliente);
    // The buddy also gives a box its accessible label, so it has to follow the box now shown.
    Label2->setBuddy(cliente ? text2 : Text2F);
    casella1->impostagenere(cliente ? GenereNome::Clienti : GenereNome::Fornitori);
}

void REGSCA::controllaconto() {
    // The option is read at each exit, so the name is checked against the kind chosen at that
    // moment.
    controllanomeparte(text1,
                       Option1->isChecked() ? TipoScadenza::Clienti : TipoScadenza::Fornitori);
}

QLineEdit* REGSCA::casella(CampoScadenza campo) const {
    switch (campo) {
    case CampoScadenza::Conto:
        return text1;
    case CampoScadenza::Numero:
        return text2;
    case CampoScadenza::DataFattura:
        return text3;
    case CampoScadenza::Importo:
        return text4;
    case CampoScadenza::Scadenza:
        return text5;
    }
    // Reached only by a value outside the cases above; the party's box, first in the window, then
    // takes the focus.
    return text1;
}

void REGSCA::registra() {
    // A true answer ends the save before the boxes are gathered.
    if (importorifiutato(this)) return;
    const DatiScadenza d = dati();
    if (const auto rifiuto = controllascadenza(d)) {
        // A refusal with an empty message is told by a beep alone. Either way the focus goes to
        // the refused field, nothing is registered and the boxes keep their text.
        if (rifiuto->messaggio.isEmpty())
            QApplication::beep();
        else
            messaggio(rifiuto->messaggio, 48, QString());
        casella(rifiuto->campo)->setFocus();
        return;
    }
    // A failed save was reported; the boxes keep what was typed.
    if (registrascadenza(d).isEmpty()) return;
    // Only the text boxes are emptied: the kind and payment options stay as chosen for the next
    // due date.
    for (QLineEdit* c : {text1, text2, Text2F, text3, text4, text5})
        c->clear();
    text1->setFocus();
}

void REGSCA::closeEvent(QCloseEvent* evento) {
    // Done in the close event so that it also runs when the window is closed from its frame.
    puliscistato();
    QWidget::closeEvent(evento);
}
