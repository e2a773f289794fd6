#include "parties/VARCLI.h"

#include "common/allauscita.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "tables/casellanome.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

VariazioneAnagrafica::VariazioneAnagrafica(Parte parte, const char* nome, const QString& titolo,
                                           const QString& etichetta, QWidget* parent)
    : QWidget(parent) {
    const QString nomefinestra = QString::fromLatin1(nome);
    setObjectName(nomefinestra);
    setWindowTitle(titolo);
    scheda = new SchedaAnagrafica(parte, nomefinestra, this);
    Label27 = new QLabel(etichetta, this);
    Label27->setObjectName(QStringLiteral("Label27"));
    text17 = new QLineEdit(this);
    text17->setObjectName(QStringLiteral("text17"));
    text17->setMaxLength(30);
    Label27->setBuddy(text17);
    installamenumodifica(text17);
    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    auto* sotto = new QGridLayout;
    sotto->addWidget(Label27, 0, 0);
    sotto->addWidget(text17, 1, 0);
    sotto->addWidget(command1, 1, 1);
    sotto->addWidget(Command2, 1, 2);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(scheda);
    colonna->addLayout(sotto);

    casella17 = new CasellaNome(text17, parte == Parte::Cliente ? GenereNome::Clienti
                                                                : GenereNome::Fornitori);
    casella17->impostachiudeconesc(true);
    casella17->impostaconvalidaimmediata(true);
    connect(casella17, &CasellaNome::uscita, this, &VariazioneAnagrafica::carica);

    if (parte == Parte::Fornitore) {
        scheda->combo1->primadiaprire = [this] { scheda->riempipagamenti(); };
        scheda->text14->installEventFilter(this);
        scheda->Text203->installEventFilter(this);
    } else {
        // The client window ties no edit popup to the VAT number and the tax code.
        scheda->TEXT7->setContextMenuPolicy(Qt::DefaultContextMenu);
        scheda->text9->setContextMenuPolicy(Qt::DefaultContextMenu);
    }

    installaguida(this, nomefinestra);
    preparafinestra(this);
    connect(command1, &QPushButton::clicked, this, &VariazioneAnagrafica::registra);
    pulsantechiusura(Command2, this);

    text17->setText(nomeanagrafica);
    nomeanagrafica.clear();
    // The window begins with the account to change: its name, not the form's first box.
    text17->setFocus();
}

bool VariazioneAnagrafica::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason &&
        (oggetto == scheda->text14 || oggetto == scheda->Text203))
        QTimer::singleShot(0, command1, [this] {
            // Left for another window (one opened from the menu), the focus stays there.
            QWidget* fuoco = QApplication::focusWidget();
            if (!fuoco || finestradi(fuoco) == this) command1->setFocus();
        });
    return false;
}

void VariazioneAnagrafica::carica() {
    // What the load does to the form (a message, a focus move) can make the name box lose the
    // focus again; that loss is part of this load.
    if (caricando) return;
    const QScopedValueRollback<bool> incorso(caricando, true);
    puliscistato();
    if (text17->text().isEmpty()) return;
    const auto caricato = leggianagrafica(text17->text(), scheda->parte());
    if (!caricato) {
        QApplication::beep();
        rimettifuoco(text17);
        return;
    }
    codicecaricato = caricato->codice;
    nomecaricato = caricato->nome;
    // The page shown stays without being switched away and back: a page switch moves the
    // focus, and the name box losing it would load again from inside this load.
    scheda->pulisci(SchedaAnagrafica::Pagina::Resta);
    scheda->mostra(caricato->dati);
    if (scheda->parte() == Parte::Fornitore) scheda->text1->setFocus();
}

void VariazioneAnagrafica::registra() {
    if (!scheda->datanascitavalida()) return;
    const EsitoAnagrafica esito =
        variaanagrafica(codicecaricato, nomecaricato, scheda->dati(), scheda->parte());
    if (esito == EsitoAnagrafica::NomeEsistente) scheda->text1->setFocus();
    if (esito == EsitoAnagrafica::Rifiutata || esito == EsitoAnagrafica::NomeEsistente) return;
    if (esito == EsitoAnagrafica::NessunConto) {
        QApplication::beep();
        return;
    }
    codicecaricato.clear();
    nomecaricato.clear();
    scheda->pulisci();
    text17->clear();
    text17->setFocus();
}
