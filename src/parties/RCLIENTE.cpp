/*
 * Enters new client and supplier accounts through one form; the two windows differ in the Parte,
 * name and title passed to the constructor. The name is checked against the existing accounts when
 * its box loses the focus. The first button runs registra, which validates, writes and then clears
 * the form for the next account.
 */
#include "parties/RCLIENTE.h"

#include "common/allauscita.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/stato.h"
#include "company/preparafinestra.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString terminepredefinito = QStringLiteral("Rimessa diretta a vista");
}

RegistrazioneAnagrafica::RegistrazioneAnagrafica(Parte parte, const char* nome,
                                                 const QString& titolo, QWidget* parent)
    : QWidget(parent) {
    const QString nomefinestra = QString::fromLatin1(nome);
    setObjectName(nomefinestra);
    setWindowTitle(titolo);
    scheda = new SchedaAnagrafica(parte, nomefinestra, this);
    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    auto* bottoni = new QHBoxLayout;
    bottoni->addWidget(command1);
    bottoni->addWidget(Command2);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(scheda);
    colonna->addLayout(bottoni);

    scheda->combo1->primadiaprire = [this] { scheda->riempipagamenti(); };
    scheda->sceglipagamento(terminepredefinito);
    scheda->text1->installEventFilter(this);
    // The window opens in the name, not on the tab strip before it.
    scheda->text1->setFocus();

    installaguida(this, nomefinestra);
    preparafinestra(this);
    connect(command1, &QPushButton::clicked, this, &RegistrazioneAnagrafica::registra);
    pulsantechiusura(Command2, this);
}

// A name already on file brings the focus back to its box. Focus lost to another window or to a
// popup does not count as leaving the box. Returning false lets the box handle the event itself as
// well.
bool RegistrazioneAnagrafica::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == scheda->text1 && evento->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
            nomegiaregistrato(scheda->text1->text()))
            rimettifuoco(scheda->text1);
    }
    return false;
}

void RegistrazioneAnagrafica::registra() {
    if (!scheda->datanascitavalida()) return;
    // This must come before dati() reads the form, so that a missing choice is replaced by the
    // default term.
    if (scheda->combo1->currentIndex() < 0 || scheda->combo1->currentText().isEmpty())
        scheda->sceglipagamento(terminepredefinito);
    const RisultatoRegistrazione risultato = registraanagrafica(scheda->dati(), scheda->parte());
    // Any other result leaves the form as filled in, so the entry can be corrected and sent again.
    if (risultato.esito != EsitoAnagrafica::Registrata) return;
    scheda->pulisci();
    scheda->text1->setFocus();
}
