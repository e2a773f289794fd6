/*
 * Settles one open due date at a time, in three steps that each need the one before. Leaving the
 * name box runs controllaparte, which lists the party's due dates; choosing a line runs
 * sceltascadenza, which proposes amount and description; the register button runs registra, which
 * checks the due date against its invoice and passes entry, due date and movement to
 * registracassa. List1 and importiscadenze run in parallel, the row number of one being the index
 * of the other, so they are filled and emptied together.
 */
#include "cashbook/REGPF.h"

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
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// As long as the visible part of a line, 53 characters, and set in the fixed font so that its
// words stand over their columns: the invoice date, for one, starts at position 17 here and is cut
// from position 17 in sceltascadenza.
const QString intestazionescadenze =
    QStringLiteral("N. fatt.         Data fatt.        Importo  Scadenza ");

// A line shows the number, the dates and the amount; the registration number and the due
// date's key it ends with stay in the item, where the window reads them back.
constexpr int colonnevisibili = 53;

// Answers the whole line kept in the item, not the shortened text on show: the registration number
// and the key lie past the visible part and would be lost from it.
QString rigascadenza(const QListWidgetItem* voce) {
    return voce->data(Qt::UserRole).toString();
}

// The keys choose from the first one: the list entered has its first line current, and an arrow
// on a current line not chosen chooses it rather than passing over it.
class SceltaDaiTasti : public QObject {
public:
    using QObject::QObject;

protected:
    // The cast holds because the filter is installed on a list widget alone. False lets the list
    // handle the event as usual, true keeps the event from it.
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        auto* lista = static_cast<QListWidget*>(oggetto);
        if (lista->count() == 0) return false;
        if (evento->type() == QEvent::FocusIn) {
            // NoUpdate makes the line current without selecting it, so merely entering the list
            // proposes no amount and no description.
            if (!lista->currentItem()) lista->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            return false;
        }
        if (evento->type() != QEvent::KeyPress) return false;
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto != Qt::Key_Down && tasto != Qt::Key_Up) return false;
        const QListWidgetItem* corrente = lista->currentItem();
        // On a line already chosen the arrow is left to the list, which moves by itself. So after
        // entering, the first Down chooses row 0 and the second goes on to row 1.
        if (corrente && corrente->isSelected()) return false;
        lista->setCurrentRow(corrente ? lista->currentRow() : 0);
        return true;
    }
};

} // namespace

REGPF::REGPF(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGPF"));
    setWindowTitle(QStringLiteral("Registrazione Incassi/Pagamenti"));

    auto* parti = new QButtonGroup(this);
    Option1 = creaopzione(parti, this, "Option1", QStringLiteral("Clienti "));
    Option3 = creaopzione(parti, this, "Option3", QStringLiteral("Fornitori"));
    text1 = creacasella(this, "text1", 30);
    Label9 = creaetichetta(this, "Label9", QStringLiteral("Cliente"), text1);
    List1 = crealista(this, "List1", colonnevisibili + 2);
    Label2 = creaetichetta(this, "Label2", intestazionescadenze, List1);
    Label2->setFont(caratterefisso());
    text2 = creadata(this, "text2");
    text4 = creanumero(this, "text4", 11, 2, true);
    installaformatoimporto(text4);
    text5 = creacasella(this, "text5", 50);
    cassa = new cassa::SceltaCassa(this);
    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    // Top to bottom, each part in a grid of its own, so that the widest box of one does not
    // widen the columns of another: the window fits a screen of 1024 pixels.
    auto* colonna = new QVBoxLayout(this);
    auto* parte = new QGridLayout;
    parte->addWidget(Option1, 0, 0);
    parte->addWidget(Option3, 0, 1);
    parte->addWidget(Label9, 1, 0);
    parte->addWidget(text1, 1, 1, 1, 2);
    parte->setColumnStretch(2, 1);
    colonna->addLayout(parte);
    colonna->addWidget(Label2);
    colonna->addWidget(List1, 1);
    auto* pagamento = new QGridLayout;
    aggiungiriga(pagamento, 0, "Label3", QStringLiteral("Data pagamento:"), text2);
    aggiungiriga(pagamento, 1, "Label8", QStringLiteral("Importo pagato:"), text4);
    pagamento->setColumnStretch(2, 1);
    colonna->addLayout(pagamento);
    auto* movimento = new QGridLayout;
    cassa->disponi(movimento, 0, text5, "Label1");
    movimento->setColumnStretch(3, 1);
    colonna->addLayout(movimento);
    colonna->addLayout(rigapulsanti({command1, Command2}));

    installaguida(this, QStringLiteral("REGPF"));
    for (QLineEdit* c : {text1, text2, text4, text5})
        installamenumodifica(c);
    preparafinestra(this);

    // Checked before the toggled signals are connected: cambiaparte works on casella1, which does
    // not exist yet at this point.
    Option1->setChecked(true);
    text2->setText(dataodierna);
    pulisciscadenze();

    casella1 = new CasellaNome(text1, GenereNome::Clienti);
    // Entering the box empties the list, and leaving it fills the list again. controllaparte only
    // appends, so without this a second visit would show the due dates twice.
    connect(casella1, &CasellaNome::entrata, this, &REGPF::pulisciscadenze);
    connect(casella1, &CasellaNome::uscita, this, &REGPF::controllaparte);
    // A change of side toggles both buttons, one on and one off; acting on the one switched on
    // runs cambiaparte once.
    connect(Option1, &QRadioButton::toggled, this, [this](bool scelto) {
        if (scelto) cambiaparte(true);
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool scelto) {
        if (scelto) cambiaparte(false);
    });
    List1->installEventFilter(new SceltaDaiTasti(List1));
    connect(List1, &QListWidget::itemClicked, this, &REGPF::sceltascadenza);
    // The arrow keys and Space choose as a click does; a press of the mouse waits for its click.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (QApplication::mouseButtons() != Qt::NoButton) return;
        // Deselecting raises this signal too, as when sceltascadenza refuses a line; the test lets
        // through only a line that is really chosen.
        if (List1->currentItem() && List1->currentItem()->isSelected()) sceltascadenza();
    });
    cassa::installadatapagamento(text2);
    connect(command1, &QPushButton::clicked, this, &REGPF::registra);
    pulsantechiusura(Command2, this);
}

bool REGPF::clienti() const {
    return Option1->isChecked();
}

// The list and the name belong to the side being left and must go: registra asks clienti() again
// when it saves, and would look for a supplier's key among the clients, or the reverse.
void REGPF::cambiaparte(bool c) {
    pulisciscadenze();
    Label9->setText(c ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"));
    casella1->impostagenere(c ? GenereNome::Clienti : GenereNome::Fornitori);
    text1->clear();
}

// No due date chosen: nothing paid, as after a registration.
void REGPF::pulisciscadenze() {
    List1->clear();
    importiscadenze.clear();
    text5->clear();
    text4->setText(testoimportocasella(Importo()));
}

void REGPF::controllaparte() {
    const QString codice =
        cassa::accettavoce(text1, clienti() ? QStringLiteral("c") : QStringLiteral("f"));
    // With no accepted name the list stays as it was emptied, and registra then finds nothing
    // chosen.
    if (codice.isEmpty()) return;
    Clessidra clessidra;
    // The list was emptied when the box was entered.
    for (const ScadenzaAperta& s : scadenzeaperte(clienti(), codice, clienti() ? 15 : 13)) {
        auto* voce = new QListWidgetItem(s.riga.left(colonnevisibili), List1);
        voce->setData(Qt::UserRole, s.riga);
        importiscadenze.push_back(s.importo);
    }
}

// Row and item are both tested because the row, -1 when none is current, becomes an index into
// importiscadenze.
void REGPF::sceltascadenza() {
    const int indice = List1->currentRow();
    if (indice < 0 || !List1->currentItem()) return;
    const QString riga = rigascadenza(List1->currentItem());
    if (registrazionerigascadenza(riga).trimmed().isEmpty()) {
        messaggio(QStringLiteral("La scadenza selezionata non ha corrispondenza nel registro iva. "
                                 "La registrazione dell'incasso/pagamento deve essere effettuata "
                                 "con la funzione di registrazione manuale"),
                  48, QString());
        // The refused line is deselected and its proposals wiped, so that registra cannot go on
        // with it.
        List1->setCurrentRow(-1);
        List1->clearSelection();
        text4->setText(testoimportocasella(Importo()));
        text5->clear();
        return;
    }
    text4->setText(testoimportocasella(importiscadenze[static_cast<size_t>(indice)]));
    if (clienti())
        text5->setText(QStringLiteral("Incasso fattura ") + riga.left(6).remove(u' ') + u' ' +
                       riga.mid(17, 10));
    else
        text5->setText(QStringLiteral("Pagamento ") + text1->text().trimmed());
}

void REGPF::registra() {
    if (importorifiutato(this)) return;
    // With no due date chosen nothing can be settled here.
    QListWidgetItem* scelta = List1->currentItem();
    // A current line is not enough: entering the list makes the first one current though nobody
    // chose it.
    if (!scelta || !scelta->isSelected()) {
        messaggio(QStringLiteral("Nessuna scadenza selezionata: scegliere dall'elenco la scadenza "
                                 "da registrare."),
                  48, QString());
        List1->setFocus();
        return;
    }
    // The amount is read from the box, not from importiscadenze, and this same value goes both to
    // the check against the invoice and into the movement.
    const Importo importo = Importo::dadouble(cassa::importocasella(text4));
    // Zero is what pulisciscadenze leaves in the box; it is refused with a beep alone.
    if (importo == Importo()) {
        QApplication::beep();
        return;
    }
    const QString conto = cassa->conto();
    if (conto.isEmpty()) {
        messaggio(QStringLiteral("Non è stato inserito il conto corrente"), 48, QString());
        return;
    }
    const QString chiave = chiaverigascadenza(rigascadenza(scelta));
    const FatturaScadenza fattura = controllascadenza(clienti(), chiave, importo);
    // These two outcomes end here without a message from this window, and nothing has been written
    // yet.
    if (fattura.esito == ControlloFattura::Fallita || fattura.esito == ControlloFattura::Incerta)
        return;
    if (fattura.esito == ControlloFattura::NonTrovata) {
        messaggio(QStringLiteral("Non è stato trovata la registrazione corrispondente nel "
                                 "registro iva. La registrazione dell'incasso/pagamento deve "
                                 "essere effettuata con la funzione di registrazione manuale"),
                  48, QString());
        return;
    }
    // For instance, a due date of 500,00 on an invoice of 1.000,00 is turned away here.
    if (fattura.esito == ControlloFattura::Parziale) {
        messaggio(QStringLiteral("L'importo della scadenza non corrisponde al totale della "
                                 "fattura, è un incasso/pagamento parziale. La registrazione "
                                 "dell'incasso/pagamento deve essere effettuata con la funzione "
                                 "di registrazione manuale"),
                  48, QString());
        return;
    }
    RegistrazioneCassa r;
    // The check has already filled the entry from the invoice; only the dates are added, and the
    // one date of text2 serves registration, payment and movement.
    r.voce = fattura.voce;
    const QString data = dataaaaammgg(testodata(text2));
    r.voce.data_registrazione = data;
    r.voce.data_pagamento = data;
    r.cliente = clienti();
    r.scadenza = chiave;
    r.movimento = movimentodi(clienti(), importo, conto, data, text5->text());
    const RisultatoCassa esito = registracassa(r);
    // After an error the boxes keep what was typed, so the user can try again.
    if (esito.esito == EsitoCassa::Errore) return;
    if (esito.esito != EsitoCassa::Registrata) {
        messaggio(messaggioesito(esito.esito), 48, QString());
        // The list may no longer match the archive, so it is read again for the same party. It is
        // emptied first because controllaparte appends.
        pulisciscadenze();
        controllaparte();
        return;
    }
    // Side, date and account stay as they are, ready for the next party.
    text1->clear();
    pulisciscadenze();
}
