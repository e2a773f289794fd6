#include "cashbook/REGPF.h"

#include "cashbook/finestrecassa.h"
#include "cashbook/registro.h"
#include "cashbook/scadenzeaperte.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString intestazionescadenze =
    QStringLiteral("N. fatt.         Data fatt.        Importo  Scadenza ");

} // namespace

REGPF::REGPF(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGPF"));
    setWindowTitle(QStringLiteral("Registrazione Incassi/Pagamenti"));

    auto* parti = new QButtonGroup(this);
    Option1 = creaopzione(parti, this, "Option1", QStringLiteral("Clienti "));
    Option3 = creaopzione(parti, this, "Option3", QStringLiteral("Fornitori"));
    text1 = creacasella(this, "text1", 30);
    Label9 = creaetichetta(this, "Label9", QStringLiteral("Cliente"), text1);
    List1 = crealista(this, "List1", 86);
    Label2 = creaetichetta(this, "Label2", intestazionescadenze, List1);
    Label2->setFont(caratterefisso());
    text2 = creadata(this, "text2");
    text4 = creanumero(this, "text4", 11, 2, true);
    text5 = creacasella(this, "text5", 50);
    cassa = new cassa::SceltaCassa(this);
    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* griglia = new QGridLayout(this);
    griglia->addWidget(Option1, 0, 0);
    griglia->addWidget(Option3, 0, 1);
    griglia->addWidget(Label9, 1, 0);
    griglia->addWidget(text1, 1, 1, 1, 3);
    griglia->addWidget(Label2, 2, 0, 1, 4);
    griglia->addWidget(List1, 3, 0, 1, 4);
    aggiungiriga(griglia, 4, "Label3", QStringLiteral("Data pagamento:"), text2);
    aggiungiriga(griglia, 5, "Label8", QStringLiteral("Importo pagato:"), text4);
    cassa->disponi(griglia, 6, text5, "Label1");
    griglia->addLayout(rigapulsanti({command1, Command2}), 8, 0, 1, 4);

    installaguida(this, QStringLiteral("REGPF"));
    for (QLineEdit* c : {text1, text2, text4, text5})
        installamenumodifica(c);
    preparafinestra(this);

    Option1->setChecked(true);
    text2->setText(dataodierna);

    casella1 = new CasellaNome(text1, GenereNome::Clienti);
    connect(casella1, &CasellaNome::entrata, this, &REGPF::pulisciscadenze);
    connect(casella1, &CasellaNome::uscita, this, &REGPF::controllaparte);
    connect(Option1, &QRadioButton::toggled, this, [this](bool scelto) {
        if (scelto) cambiaparte(true);
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool scelto) {
        if (scelto) cambiaparte(false);
    });
    connect(List1, &QListWidget::itemClicked, this, &REGPF::sceltascadenza);
    cassa::installadatapagamento(text2);
    connect(command1, &QPushButton::clicked, this, &REGPF::registra);
    connect(Command2, &QPushButton::clicked, this, [this] { chiudifinestrafiglia(this); });
}

bool REGPF::clienti() const {
    return Option1->isChecked();
}

void REGPF::cambiaparte(bool c) {
    pulisciscadenze();
    Label9->setText(c ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"));
    casella1->impostagenere(c ? GenereNome::Clienti : GenereNome::Fornitori);
    text1->clear();
}

void REGPF::pulisciscadenze() {
    List1->clear();
    importiscadenze.clear();
    text5->clear();
    text4->clear();
}

void REGPF::controllaparte() {
    const QString codice =
        cassa::accettavoce(text1, clienti() ? QStringLiteral("c") : QStringLiteral("f"));
    if (codice.isEmpty()) return;
    Clessidra clessidra;
    // The list was emptied when the box was entered.
    for (const ScadenzaAperta& s : scadenzeaperte(clienti(), codice, clienti() ? 15 : 13)) {
        List1->addItem(s.riga);
        importiscadenze.push_back(s.importo);
    }
}

void REGPF::sceltascadenza() {
    const int indice = List1->currentRow();
    if (indice < 0 || !List1->currentItem()) return;
    const QString riga = List1->currentItem()->text();
    if (registrazionerigascadenza(riga).trimmed().isEmpty()) {
        messaggio(QStringLiteral("La scadenza selezionata non ha corrispondenza nel registro iva. "
                                 "La registrazione dell'incasso/pagamento deve essere effettuata "
                                 "con la funzione di registrazione manuale"),
                  48, QString());
        List1->setCurrentRow(-1);
        List1->clearSelection();
        text4->setText(QStringLiteral("0"));
        text5->clear();
        return;
    }
    text4->setText(testocasella(importiscadenze[static_cast<size_t>(indice)]));
    if (clienti())
        text5->setText(QStringLiteral("Incasso fattura ") + riga.left(6).remove(u' ') + u' ' +
                       riga.mid(17, 10));
    else
        text5->setText(QStringLiteral("Pagamento ") + text1->text().trimmed());
}

void REGPF::registra() {
    const Importo importo = Importo::dadouble(cassa::importocasella(text4));
    if (importo == Importo()) {
        QApplication::beep();
        return;
    }
    const QString conto = cassa->conto();
    if (conto.isEmpty()) {
        messaggio(QStringLiteral("Non è stato inserito il conto corrente"), 48, QString());
        return;
    }
    // With no due date chosen nothing can be settled here.
    QListWidgetItem* scelta = List1->currentItem();
    if (!scelta || !scelta->isSelected()) {
        QApplication::beep();
        return;
    }
    const QString chiave = chiaverigascadenza(scelta->text());
    const FatturaScadenza fattura = controllascadenza(clienti(), chiave, importo);
    if (fattura.esito == ControlloFattura::NonTrovata) {
        messaggio(QStringLiteral("Non è stato trovata la registrazione corrispondente nel "
                                 "registro iva. La registrazione dell'incasso/pagamento deve "
                                 "essere effettuata con la funzione di registrazione manuale"),
                  48, QString());
        return;
    }
    if (fattura.esito == ControlloFattura::Parziale) {
        messaggio(QStringLiteral("L'importo della scadenza non corrisponde al totale della "
                                 "fattura, è un incasso/pagamento parziale. La registrazione "
                                 "dell'incasso/pagamento deve essere effettuata con la funzione "
                                 "di registrazione manuale"),
                  48, QString());
        return;
    }
    RegistrazioneCassa r;
    r.voce = fattura.voce;
    const QString data = dataaaaammgg(testodata(text2));
    r.voce.data_registrazione = data;
    r.voce.data_pagamento = data;
    r.cliente = clienti();
    r.scadenza = chiave;
    r.movimento = movimentodi(clienti(), importo, conto, data, text5->text());
    const RisultatoCassa esito = registracassa(r);
    if (esito.esito == EsitoCassa::Errore) return;
    if (esito.esito != EsitoCassa::Registrata) {
        messaggio(messaggioesito(esito.esito), 48, QString());
        pulisciscadenze();
        controllaparte();
        return;
    }
    text1->clear();
    text4->setText(QStringLiteral("0"));
    text5->clear();
    List1->clear();
    importiscadenze.clear();
}
