/*
 * Writes an entry into the register from typed values alone, with no due date and no invoice to
 * check against. The account is held twice: text10 shows the name and the hidden Text10xx keeps
 * the code that is saved. Entering text10 clears the code and leaving it runs controllaconto,
 * which writes a code only for an accepted name. registra relies on that pairing, checks the
 * boxes, builds the entry with its optional movement and hands both to registracassa.
 */
#include "cashbook/REGXX.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

REGXX::REGXX(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGXX"));
    setWindowTitle(QStringLiteral("Registrazione altri importi nel registro incasssi/pagamenti"));
    auto* tipo = new QButtonGroup(this);
    Option1 = creaopzione(tipo, this, "Option1", QStringLiteral("Incasso"));
    Option3 = creaopzione(tipo, this, "Option3", QStringLiteral("Pagamento"));
    text2 = creadata(this, "text2");
    text4 = creanumero(this, "text4", 11, 2, true);
    installaformatoimporto(text4);
    text6 = creacasella(this, "text6", 50);
    text10 = creacasella(this, "text10", 30);
    Text10xx = creacasella(this, "Text10xx", 5);
    Text10xx->setVisible(false);
    cassa = new cassa::SceltaCassa(this, true);
    text5 = creacasella(this, "text5", 50);
    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* g = new QGridLayout(this);
    g->addWidget(Option1, 0, 0);
    g->addWidget(Option3, 0, 1);
    Label3 = aggiungiriga(g, 1, "Label3", QStringLiteral("Data pagamento:"), text2);
    Label8 = aggiungiriga(g, 2, "Label8", QStringLiteral("Importo pagato:"), text4);
    aggiungiriga(g, 3, "Label11", QStringLiteral("Descrizione:"), text6, 0, 2);
    aggiungiriga(g, 4, "Label7", QStringLiteral("Conto:"), text10, 0, 2);
    g->addWidget(cassa->Option4, 5, 0);
    aggiungiriga(g, 6, "Label1", QStringLiteral("Descrizione"), text5, 1, 2);
    g->addWidget(cassa->Option5, 6, 0);
    g->addWidget(cassa->Option6, 7, 0);
    g->addWidget(cassa->Label12, 7, 1);
    g->addWidget(cassa->combo4, 7, 2);
    g->addLayout(rigapulsanti({command1, Command2}), 8, 0, 1, 3);

    installaguida(this, QStringLiteral("REGXX"));
    for (QLineEdit* c : {text2, text4, text5, text6, text10})
        installamenumodifica(c);
    preparafinestra(this);
    // Set before the signal below is connected, so no label is rewritten; the texts given above
    // are already those of a payment.
    Option3->setChecked(true);
    text2->setText(dataodierna);

    // Watching one button is enough: Option1 also signals, with false, when Option3 takes over.
    connect(Option1, &QRadioButton::toggled, this, [this](bool incasso) {
        Label3->setText(incasso ? QStringLiteral("Data incasso:")
                                : QStringLiteral("Data pagamento:"));
        Label8->setText(incasso ? QStringLiteral("Importo incassato:")
                                : QStringLiteral("Importo pagato:"));
    });
    casella10 = new CasellaNome(text10, GenereNome::Conti);
    connect(casella10, &CasellaNome::entrata, Text10xx, &QLineEdit::clear);
    connect(casella10, &CasellaNome::uscita, this, &REGXX::controllaconto);
    cassa::installadatapagamento(text2);
    connect(command1, &QPushButton::clicked, this, &REGXX::registra);
    pulsantechiusura(Command2, this);
}

void REGXX::controllaconto() {
    const QString codice = cassa::accettavoce(text10, QStringLiteral("cc"));
    // A refused name leaves the code empty, as entering the box made it, and registra then reports
    // the account as missing.
    if (!codice.isEmpty()) Text10xx->setText(codice);
}

void REGXX::registra() {
    if (importorifiutato(this)) return;
    const Importo importo = Importo::dadouble(cassa::importocasella(text4));
    // The conditions are all worked out here, then the loop reports the first that holds and
    // stops, so the order of the rows is the order of the messages. The bank account counts only
    // when a movement is wanted.
    const struct {
        bool manca;
        const char* testo;
    } controlli[] = {
        {importo == Importo(), "Non è stato inserito l'importo"},
        {text6->text().isEmpty(), "Non è stata inserita la descrizione"},
        // A name typed but not accepted has no code: it counts as none.
        {text10->text().isEmpty() || Text10xx->text().isEmpty(), "Non è stato inserito il conto"},
        {cassa->conmovimento() && cassa->conto().isEmpty(),
         "Non è stato inserito il conto corrente"},
    };
    for (const auto& c : controlli)
        if (c.manca) {
            QApplication::beep();
            messaggio(QString::fromUtf8(c.testo), 48, QString());
            return;
        }
    const bool incasso = Option1->isChecked();
    RegistrazioneCassa r;
    RecPp& v = r.voce;
    const QString data = dataaaaammgg(testodata(text2));
    v.data_registrazione = data;
    v.data_pagamento = data;
    // The same letters by which the party window tells clients from suppliers: "c" for money in,
    // "f" for money out.
    v.tipo = incasso ? QStringLiteral("c") : QStringLiteral("f");
    v.descrizione = text6->text();
    // The single amount typed stands for all three: 250,00 is at once document total, net and
    // paid.
    v.totale_documento = importo.adouble();
    v.importo_netto = importo.adouble();
    v.importo_pagato = importo.adouble();
    v.origine = 2;
    v.conto = Text10xx->text();
    // Without a movement r.movimento keeps its default, and the flag tells registracassa so.
    // r.scadenza is left alone, as no due date is involved.
    r.conmovimento = cassa->conmovimento();
    if (r.conmovimento)
        r.movimento = movimentodi(incasso, importo, cassa->conto(), data, text5->text());
    // Any other outcome leaves the boxes as typed, with no message from this window.
    if (registracassa(r).esito != EsitoCassa::Registrata) return;
    // Name and code are cleared together, so the next entry needs its account chosen anew. The
    // date, the kind and the choice of movement stay for a series of entries.
    for (QLineEdit* c : {text4, text6, text10, Text10xx, text5})
        c->clear();
    text4->setFocus();
}
