/*
 * Runs the window that dismisses an asset and the dialog that deletes one. Both find the asset by
 * its description, check it when the focus leaves the box, and ask for confirmation before calling
 * the archive functions. A dismissal is first tested by controlladismissione, so the user is told
 * of an obstacle before being asked to confirm. After a success the boxes are emptied and the
 * window stays open for the next asset; after a failure they keep what was typed.
 */
#include "assets/beni.h"
#include "assets/caselle.h"
#include "assets/finestrebeni.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/guida.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/stato.h"
#include "company/preparafinestra.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Leaving a description box: an asset that is not there beeps and keeps the focus, as a failed
// read does once told.
void controllaesistenza(QLineEdit* casella) {
    puliscistato();
    // An empty box may be left freely, otherwise the user could not reach the cancel button
    // without naming an asset.
    if (casella->text().isEmpty()) return;
    if (const EsitoRicerca bene = trovabene(casella->text()); !bene.trovata()) {
        // Only a missing asset beeps, because a failed read has already shown its own message. The
        // focus goes back in both cases.
        if (bene.assente()) QApplication::beep();
        rimettifuoco(casella);
    }
}

} // namespace

DIMISBENE::DIMISBENE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DIMISBENE"));
    setWindowTitle(QStringLiteral("Dismissione bene ammortizzabile"));
    text17 = creacasella(this, "text17", 30);
    text4 = creadata(this, "text4");
    text10 = creacasella(this, "text10", 60);
    auto* g = new QGridLayout;
    aggiungiriga(g, 0, "Label17", QStringLiteral("Bene ammortizzabile"), text17);
    aggiungiriga(g, 1, "Label4", QStringLiteral("Data"), text4);
    aggiungiriga(g, 2, "Label10", QStringLiteral("Note"), text10);
    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addLayout(g);
    disposizione->addLayout(rigapulsanti({command1, Command2}));
    installaguida(this, QStringLiteral("DIMISBENE"));
    installamenumodifica(this);
    preparafinestra(this);
    installaricercabene(text17);
    suuscita(text17, [this] { controllaesistenza(text17); });
    // Every entry from another box of this window starts the date afresh with the working year;
    // coming back from a message does not, so a typed date survives it.
    suentrata(text4, [this] { entradata(text4); });
    suuscita(text4, [this] { escidata(text4); });
    connect(command1, &QPushButton::clicked, this, &DIMISBENE::dismetti);
    pulsantechiusura(Command2, this);
}

void DIMISBENE::dismetti() {
    if (text17->text().isEmpty()) return;
    // Read and checked again here, because the button can be triggered while the date box has not
    // been left.
    QString data = testodatabene(text4);
    if (!controlladata(data)) {
        text4->setFocus();
        return;
    }
    // The order of the answers matters to the user: an asset already dismissed is reported as such
    // whatever date was typed.
    switch (controlladismissione(text17->text(), data)) {
    case ControlloDismissione::Mancante:
        return;
    case ControlloDismissione::GiaDismesso:
        messaggio(QStringLiteral("   Il bene ammortizzabile risulta già dismesso"), 48, QString());
        return;
    case ControlloDismissione::DataPrecedente:
        messaggio(QStringLiteral("La data inserita è precedente alla data di acquisto."), 48,
                  QString());
        return;
    case ControlloDismissione::Possibile:
        break;
    }
    // There is no function to undo a dismissal, so the question comes last, once everything else
    // allows it.
    if (messaggio(QStringLiteral("Il bene ammortizzabile sarà dismesso definitivamente e non potrà "
                                 "essere annullata l'operazione. Confermare?"),
                  292, QString()) != RispostaSi)
        return;
    // The asset is read afresh after the question, so it can turn out to be dismissed even though
    // the check above found it possible. That case gets the same message as before.
    switch (dismettibene(text17->text(), data, text10->text())) {
    case EsitoBene::Fatto:
        break;
    case EsitoBene::Dismesso:
        messaggio(QStringLiteral("   Il bene ammortizzabile risulta già dismesso"), 48, QString());
        return;
    default:
        return; // reported, or gone meanwhile: the boxes keep what was typed
    }
    text17->clear();
    text4->clear();
    text10->clear();
    text17->setFocus();
}

ANNBENE::ANNBENE(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANNBENE"));
    setWindowTitle(QStringLiteral("Annullamento bene ammortizzabile"));
    // While this dialog is open the other windows of the program take no input.
    setModal(true);
    text17 = creacasella(this, "text17", 30);
    auto* g = new QGridLayout;
    aggiungiriga(g, 0, "Label11", QStringLiteral("Bene ammortizzabile"), text17);
    command1 = creapulsante(this, "command1", QStringLiteral("&Elimina"), false);
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"), false);
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addLayout(g);
    disposizione->addLayout(rigapulsanti({command1, Command2}));
    installaguida(this, QStringLiteral("ANNBENE"));
    installamenumodifica(this);
    preparafinestra(this, AltoFinestra::Meta);
    installaricercabene(text17);
    // This check only warns early. eliminabene searches for the description again, so the deletion
    // does not depend on what was found here.
    suuscita(text17, [this] { controllaesistenza(text17); });
    connect(command1, &QPushButton::clicked, this, &ANNBENE::elimina);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void ANNBENE::elimina() {
    if (text17->text().isEmpty()) return;
    if (messaggio(QStringLiteral("Il bene ammortizzabile sarà cancellato definitivamente e non "
                                 "potrà essere recuperato. Confermare l'operazione?"),
                  292, QString()) != RispostaSi)
        return;
    // A failure was reported; the box keeps the name.
    if (const EsitoBene esito = eliminabene(text17->text()); esito != EsitoBene::Fatto) {
        // eliminabene says nothing when the asset is missing, so the beep is the only sign; other
        // failures have already been reported and need none.
        if (esito == EsitoBene::Mancante) QApplication::beep();
        text17->setFocus();
        return;
    }
    text17->clear();
    text17->setFocus();
}
