/*
 * Records by hand a collection from a customer or a payment to a supplier, with its cash or bank
 * movement. The user names the party, whose open due dates fill List1; clicking one proposes the
 * invoice's data, and registra checks the boxes and passes everything to registracassa in one
 * RegistrazioneCassa. Party and account each live in two boxes, the visible name and a hidden
 * code, and registra requires both. Entering the party box wipes the previous entry's data, so the
 * party comes first and the due date after it. cliente_ chooses the texts, the kind codes and the
 * extra amounts throughout.
 */
#include "cashbook/manuale.h"

#include "cashbook/finestrecassa.h"
#include "cashbook/registro.h"
#include "cashbook/scadenzeaperte.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "tables/casellanome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

void avvisa(const QString& testo) {
    messaggio(testo, 48, QString());
}

// A box that is not shown, used to hold the code belonging to the name in the visible box beside
// it. It is emptied and read like the others.
QLineEdit* nascosta(QWidget* finestra, const char* nome) {
    QLineEdit* c = creacasella(finestra, nome, 5);
    c->setVisible(false);
    return c;
}

} // namespace

// Builds either window from one layout. The boxes for expenses, pension fund and withholding are
// created for a customer only, so code that goes through them must test for null.
RegistrazioneManuale::RegistrazioneManuale(bool cliente, QWidget* parent)
    : QWidget(parent), cliente_(cliente) {
    setObjectName(cliente ? QStringLiteral("PAGINC") : QStringLiteral("PAGMAN"));
    setWindowTitle(cliente ? QStringLiteral("Registrazione manuale incasso")
                           : QStringLiteral("Registrazione manuale pagamento"));
    text1 = creacasella(this, "text1", 30);
    Text1xx = nascosta(this, "Text1xx");
    List1 = crealista(this, "List1", 86);
    Label2 = creaetichetta(this, "Label2",
                           QStringLiteral("N. fatt.         Data fatt.        Importo  Scadenza "),
                           List1);
    // The heading is spaced out with blanks, which stay in line with the rows only in a fixed
    // font.
    Label2->setFont(caratterefisso());
    Check1 = creaspunta(
        this, "Check1",
        cliente ? QStringLiteral("Selezione da scadenza (oppure inserire i dati richiesti). Se la "
                                 "scadenza è stata selezionata sarà considerata come incassata "
                                 "nello scadenzario")
                : QStringLiteral("Selezione da scadenza (oppure inserire i dati richiesti). Se la "
                                 "scadenza è stata selezionata sarà considerata come pagata nello "
                                 "scadenzario"));
    text2 = creadata(this, "text2");
    text4 = creanumero(this, "text4", 11, 2, true);
    // A customer's invoice number is numeric, while a supplier's is free text, since it may hold
    // letters or slashes as in 12/A.
    Text2F = cliente ? creanumero(this, "Text2F", 9) : creacasella(this, "Text2F", 20);
    text3 = creadata(this, "text3");
    xxTotImp = creanumero(this, "xxTotImp", 11, 2, true);
    xxTotIva = creanumero(this, "xxTotIva", 11, 2, true);
    if (cliente) {
        xxSpese = creanumero(this, "xxSpese", 11, 2, true);
        xxPrev = creanumero(this, "xxPrev", 11, 2, true);
        xxRA = creanumero(this, "xxRA", 11, 2, true);
    }
    for (QLineEdit* c : {text4, xxTotImp, xxTotIva, xxSpese, xxPrev, xxRA})
        if (c) installaformatoimporto(c);
    // The object name differs in its first letter between the two windows, and Qt compares object
    // names by case: a search by name must use the right one.
    text10 = creacasella(this, cliente ? "text10" : "Text10", 30);
    Text10xx = nascosta(this, "Text10xx");
    text5 = creacasella(this, "text5", 50);
    // The member has the same name as the namespace. Before :: only namespaces and types are
    // looked up, so cassa::SceltaCassa still means the namespace. Without the "Non previsto"
    // choice, each registration here carries a movement.
    cassa = new cassa::SceltaCassa(this);
    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* g = new QGridLayout(this);
    aggiungiriga(g, 0, "Label1", cliente ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"),
                 text1, 0, 3);
    g->addWidget(Check1, 1, 0, 1, 4);
    g->addWidget(Label2, 2, 0, 1, 4);
    g->addWidget(List1, 3, 0, 1, 4);
    aggiungiriga(g, 4, "Label3",
                 cliente ? QStringLiteral("Data incasso:") : QStringLiteral("Data pagamento:"),
                 text2);
    aggiungiriga(g, 4, "Label5", QStringLiteral("Importo netto:"), xxTotImp, 2);
    aggiungiriga(g, 5, "Label4", QStringLiteral("Numero fattura:"), Text2F);
    aggiungiriga(g, 5, "Label6", QStringLiteral("Importo iva:"), xxTotIva, 2);
    aggiungiriga(g, 6, "Label7", QStringLiteral("Data fattura:"), text3);
    aggiungiriga(g, 7, "Label8",
                 cliente ? QStringLiteral("Importo incassato:") : QStringLiteral("Importo pagato:"),
                 text4);
    if (cliente) {
        aggiungiriga(g, 6, "Label13", QStringLiteral("Importo spese:"), xxSpese, 2);
        aggiungiriga(g, 7, "Label14", QStringLiteral("Importo cassa prev.:"), xxPrev, 2);
        aggiungiriga(g, 8, "Label15", QStringLiteral("Importo rit.acconto:"), xxRA, 2);
    }
    aggiungiriga(g, 9, "Label10",
                 cliente ? QStringLiteral("Conto ricavi (importo netto)")
                         : QStringLiteral("Conto costo (importo netto)"),
                 text10, 0, 3);
    // Takes rows 10 and 11, so the buttons go on row 12.
    cassa->disponi(g, 10, text5, "Label11");
    g->addLayout(rigapulsanti({command1, Command2}), 12, 0, 1, 4);

    installaguida(this, objectName());
    for (QLineEdit* c : {text1, text2, text3, text4, text5, text10, Text2F, xxTotImp, xxTotIva})
        installamenumodifica(c);
    for (QLineEdit* c : {xxSpese, xxPrev, xxRA})
        if (c) installamenumodifica(c);
    preparafinestra(this);
    text2->setText(dataodierna);

    // The name box reports when it is entered and when it is left: the first wipes the old data,
    // the second looks up the code and loads the due dates.
    casella1 = new CasellaNome(text1, cliente ? GenereNome::Clienti : GenereNome::Fornitori);
    connect(casella1, &CasellaNome::entrata, this, &RegistrazioneManuale::entrataparte);
    connect(casella1, &CasellaNome::uscita, this, &RegistrazioneManuale::controllaparte);
    casella10 = new CasellaNome(text10, GenereNome::Conti);
    connect(casella10, &CasellaNome::uscita, this, &RegistrazioneManuale::controllaconto);
    // itemClicked comes also from a click on the row already current, so clicking again restores
    // the proposed values after a change by hand.
    connect(List1, &QListWidget::itemClicked, this, &RegistrazioneManuale::sceltascadenza);
    cassa::installadatapagamento(text2);
    cassa::installadatavalida(text3);
    connect(command1, &QPushButton::clicked, this, &RegistrazioneManuale::registra);
    pulsantechiusura(Command2, this);
}

// Clears the invoice, its amounts and the account with its code, and leaves the party, the payment
// date and the cash choice. The description goes only for a customer: sceltascadenza writes a new
// one just for that side, and a supplier's, set by controllaparte, has to survive the choice of a
// due date.
void RegistrazioneManuale::puliscidati() {
    for (QLineEdit* c : {text4, Text2F, xxTotImp, xxTotIva, text10, Text10xx})
        c->clear();
    text3->clear();
    for (QLineEdit* c : {xxSpese, xxPrev, xxRA})
        if (c) c->clear();
    if (cliente_) text5->clear();
}

// The code is emptied while the name stays visible, so the old code cannot be registered under a
// new name: registra refuses until controllaparte has accepted the name.
void RegistrazioneManuale::entrataparte() {
    puliscidati();
    List1->clear();
    Text1xx->clear();
}

void RegistrazioneManuale::controllaparte() {
    const QString codice =
        cassa::accettavoce(text1, cliente_ ? QStringLiteral("c") : QStringLiteral("f"));
    // An empty or refused name stops here; after entrataparte that means no code and no due dates.
    if (codice.isEmpty()) return;
    Text1xx->setText(codice);
    text5->setText(cliente_ ? QStringLiteral("Incasso ")
                            : QStringLiteral("Pagamento ") + text1->text().trimmed());
    Clessidra clessidra;
    // Needed because registra calls this method again without entrataparte: the rows would
    // otherwise be listed twice.
    List1->clear();
    for (const ScadenzaAperta& s : scadenzeaperte(cliente_, codice, cliente_ ? 15 : 21))
        List1->addItem(s.riga);
}

void RegistrazioneManuale::controllaconto() {
    const QString codice = cassa::accettavoce(text10, QStringLiteral("cc"));
    // The code is written only for an accepted name of kind "cc".
    if (!codice.isEmpty()) Text10xx->setText(codice);
}

void RegistrazioneManuale::sceltascadenza() {
    // Cleared first, so if the due date cannot be read the boxes stay empty and do not keep the
    // values of the one chosen before.
    puliscidati();
    QListWidgetItem* scelta = List1->currentItem();
    if (!scelta) return;
    const QString riga = scelta->text();
    // The key is taken from the row's text, as nothing else is stored in the item: a change in how
    // the rows are laid out must be matched in chiaverigascadenza.
    const QString chiave = chiaverigascadenza(riga);
    const auto scadenza = leggiscadenza(cliente_, chiave);
    if (!scadenza) return;
    // Amount, number and invoice date come from the due date itself and are filled even when no
    // split can be proposed below.
    text4->setText(testoimportocasella(scadenza->importo));
    // A customer's number is cut to its leading digits to suit the numeric box; a supplier's is
    // copied whole.
    Text2F->setText(cliente_ ? QString::number(numeroiniziale(scadenza->numero))
                             : scadenza->numero);
    text3->setText(dataconbarre(dataggmmaaaa(scadenza->datafattura)));
    // The description is cut from the row by position: the first 6 characters, trimmed, and the 10
    // from position 17, counted from 0. It depends on the row's layout as the key does.
    if (cliente_)
        text5->setText(QStringLiteral("Incasso fattura ") + riga.left(6).trimmed() + u' ' +
                       riga.mid(17, 10));
    // The split is proposed only for a due date that covers the whole invoice.
    const FatturaScadenza fattura =
        controllascadenza(cliente_, chiave, Importo::dadouble(scadenza->importo));
    // For the other outcomes the net amount, the VAT and the account stay blank for the user to
    // fill in.
    if (fattura.esito != ControlloFattura::Intera) return;
    const RecPp& v = fattura.voce;
    xxTotImp->setText(testoimportocasella(v.importo_netto));
    xxTotIva->setText(testoimportocasella(v.iva));
    if (cliente_) {
        xxSpese->setText(testoimportocasella(v.spese));
        xxPrev->setText(testoimportocasella(v.cassa_previdenza));
        xxRA->setText(testoimportocasella(v.ritenuta));
    }
    // The code comes from the invoice, so its name is looked up. If none is found both boxes stay
    // empty, which keeps name and code a pair and makes registra ask for the account.
    const QString nome = nomepercodice(fattura.contoregistrazione);
    if (!nome.isEmpty()) {
        text10->setText(nome);
        Text10xx->setText(fattura.contoregistrazione);
    }
}

// Checks, builds the register entry and its movement, and stores them with one call. Each early
// return leaves the typed data in place for correction.
void RegistrazioneManuale::registra() {
    if (importorifiutato(this)) return;
    // Rounded to the cent and held as Importo, so the zero test and both amounts of the entry use
    // the same value.
    const Importo importo = Importo::dadouble(cassa::importocasella(text4));
    const QString parte = cliente_ ? QStringLiteral("Non è stato inserito il cliente")
                                   : QStringLiteral("Non è stato inserito il fornitore");
    const QString conto = cliente_ ? QStringLiteral("Non è stato inserito il conto ricavi")
                                   : QStringLiteral("Non è stato inserito il conto");
    // A name typed but not accepted has no code: it counts as none.
    const struct {
        bool manca;
        QString testo;
    } controlli[] = {
        {importo == Importo(), QStringLiteral("Non è stato inserito l'importo")},
        {text1->text().isEmpty() || Text1xx->text().isEmpty(), parte},
        {text10->text().isEmpty() || Text10xx->text().isEmpty(), conto},
        {Text2F->text().isEmpty(), QStringLiteral("Non è stato inserito il numero fattura")},
        {testodata(text3).isEmpty(), QStringLiteral("Non è stata inserita la data fattura")},
        {cassa::importocasella(xxTotImp) == 0.0,
         QStringLiteral("Non è stato inserito l'importo netto")},
        {cassa->conto().isEmpty(), QStringLiteral("Non è stato inserito il conto corrente")},
    };
    // The conditions were all evaluated when the array was built; the order of the rows decides
    // which message comes first. One is shown at a time: with amount and party both missing, the
    // user hears of the amount.
    for (const auto& c : controlli)
        if (c.manca) {
            QApplication::beep();
            avvisa(c.testo);
            return;
        }

    RegistrazioneCassa r;
    RecPp& v = r.voce;
    // One date serves as registration date, payment date and date of the movement, so the three
    // cannot differ.
    const QString data = dataaaaammgg(testodata(text2));
    v.data_registrazione = data;
    v.data_pagamento = data;
    // Built from the same number, date and party code stored in the fields below; if one of them
    // changes here, it must change there too.
    v.ordinamento = ordinamentopp(Text2F->text(), testodata(text3), Text1xx->text());
    v.numero_documento = Text2F->text();
    v.data_documento = testodata(text3);
    v.tipo = cliente_ ? QStringLiteral("c") : QStringLiteral("f");
    v.anagrafica = Text1xx->text();
    // Set to the amount paid, like importo_pagato below: the window has no separate box for the
    // invoice's total.
    v.totale_documento = importo.adouble();
    v.importo_netto = cassa::importocasella(xxTotImp);
    v.iva = cassa::importocasella(xxTotIva);
    // A supplier's window has no such boxes, so these fields keep their initial values.
    if (cliente_) {
        v.spese = cassa::importocasella(xxSpese);
        v.cassa_previdenza = cassa::importocasella(xxPrev);
        v.ritenuta = cassa::importocasella(xxRA);
    }
    v.importo_pagato = importo.adouble();
    // A value other than 2 makes celleelenco show the party's name, looked up from anagrafica,
    // instead of a description.
    v.origine = 1;
    v.conto = Text10xx->text();
    r.cliente = cliente_;
    // A current item may exist without being selected, so both are tested. Without the tick on
    // Check1 the row has only served to fill the boxes, and no due date is passed on to be marked
    // as settled.
    QListWidgetItem* scelta = List1->currentItem();
    if (Check1->isChecked() && scelta && scelta->isSelected())
        r.scadenza = chiaverigascadenza(scelta->text());
    // Shares amount and date with the entry; the account is "99999" for cash or the chosen bank
    // account, already known not to be empty.
    r.movimento = movimentodi(cliente_, importo, cassa->conto(), data, text5->text());

    const RisultatoCassa esito = registracassa(r);
    // Leaves without a message of its own and keeps the boxes as they are.
    if (esito.esito == EsitoCassa::Errore) return;
    if (esito.esito != EsitoCassa::Registrata) {
        // The other refusals have a text of their own. controllaparte then reads the party's due
        // dates again, so the list shows their present state, and writes the default description
        // anew.
        avvisa(messaggioesito(esito.esito));
        controllaparte();
        return;
    }
    // As entering the party box does: the party, the date and the cash choice stay.
    entrataparte();
    // The name is still in the box but its code is gone, so the party is accepted afresh when the
    // box is left, which also reloads the due dates without the one just settled.
    text1->setFocus();
}
