/*
 * Takes an issued document back into the shared pane and registers the corrected one in its place.
 * Leaving the number box runs carica(), which keeps the record in caricato_ and its key in
 * Label13, then locks kind, series and number. registra() works out from those two what has to be
 * replaced; an empty Label13 means that no document is loaded. The pane's pulito signal resets
 * both and lifts the lock, so they are set only after the pane has been cleaned.
 */
#include "documents/REVERV.h"

#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "documents/documentocaricato.h"
#include "documents/rimozionedocumento.h"
#include "documents/stampadocumento.h"
#include "documents/trovadocumento.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

REVERV::REVERV(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REVERV"));
    setWindowTitle(QStringLiteral("Revisione documento"));
    documento = new DocumentoVideo(this);
    documento->caricamentoincorso = 1;
    Label13 = new QLabel(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    // Never shown: the label only holds the key of the loaded document.
    Label13->hide();
    documento->zonafinestra->addWidget(Label13);
    Command1 = creapulsante(this, "Command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Stampa"));
    Command3 = creapulsante(this, "Command3", QStringLiteral("An&teprima"));
    XPButton202 = creapulsante(this, "XPButton202", QStringLiteral("&Nuovo doc."));
    Command4 = creapulsante(this, "Command4", QStringLiteral("&Annulla"));
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(documento);
    colonna->addLayout(rigapulsanti({Command1, Command2, Command3, XPButton202, Command4}));

    // Opening: no defaults and no layout chosen until a kind or a document names one.
    documento->text2->setText(dataodierna);
    documento->caricamoduli();
    documento->Combo66->setCurrentIndex(-1);
    documento->caricamentoincorso = 0;

    // Key, record and lock go together, so no record is left behind an empty key.
    connect(documento, &DocumentoVideo::pulito, this, [this] {
        Label13->clear();
        caricato_ = RecXx{};
        bloccatipo(false);
    });
    // A change of series starts again from an empty document.
    connect(documento->Check15, &QCheckBox::clicked, this, [this] {
        documento->puliscidocumento();
        documento->text1->setFocus(Qt::OtherFocusReason);
    });
    connect(Command1, &QPushButton::clicked, this, &REVERV::registra);
    connect(Command2, &QPushButton::clicked, this, &REVERV::stampa);
    connect(Command3, &QPushButton::clicked, this, &REVERV::anteprima);
    connect(XPButton202, &QPushButton::clicked, this, &REVERV::nuovodocumento);
    pulsantechiusura(Command4, this);
    documento->text1->installEventFilter(this);
    documento->seguifinestra(this);

    installamenumodifica(this);
    for (QLineEdit* c : findChildren<QLineEdit*>())
        installavirgoladecimale(c);
    installaguida(this, QStringLiteral("REVERV"));
    preparafinestra(this);
}

// The series box has a condition of its own: for a proforma it stays closed even when the rest is
// unlocked.
void REVERV::bloccatipo(bool bloccato) {
    for (QRadioButton* o :
         {documento->Option1, documento->Option2, documento->Option3, documento->Option4})
        o->setEnabled(!bloccato);
    documento->text1->setEnabled(!bloccato);
    documento->Label1->setEnabled(!bloccato);
    documento->Check15->setEnabled(!bloccato && documento->tipo() != TipoDocumento::Proforma);
}

// The pane is cleaned before the search, so a number that is not found leaves nothing of the
// previous document. The cleaning does not touch the number box, which is read just after it; a
// zero stops here without a beep.
void REVERV::carica() {
    documento->puliscidocumento();
    const TipoDocumento tipo = documento->tipo();
    const int numero = documento->text1->text().toInt();
    if (numero == 0) return;
    // A delivery note keeps no number: it is never found.
    const QString chiave = tipo == TipoDocumento::Ddt
                               ? QString()
                               : trovadocumento(tipo, numero, documento->Check15->isChecked());
    if (chiave.isEmpty()) {
        QApplication::beep();
        FuocoCasella::riporta(documento->text1);
        return;
    }
    // Copied at once from the shared buffer, which later reads may overwrite while the client and
    // the lines are being loaded.
    const RecXx caricato = letturaxx;
    Label13->setText(chiave);
    caricato_ = caricato;
    // A missing client is reported, but the rest of the document is still loaded.
    if (!caricaclientedocumento(*documento, caricato.cliente)) nominativomancante();
    documento->text2->setText(datadocumento(caricato, tipo));
    documento->Check9->setChecked(caricato.split_payment == 1);
    caricarighedocumento(*documento, caricato);
    documento->Combo66->setCurrentText(caricato.modulo);
    // Summed once the lines and the split payment tick are in place.
    documento->sommarighe();
    // The print would use the key of the last registration, not that of the document just loaded.
    Command2->setEnabled(false);
    Command3->setEnabled(true);
    bloccatipo(true);
    Command4->setFocus(Qt::OtherFocusReason);
}

// Registers the pane in place of the loaded document. Nothing is changed until the checks, the
// search for the old registration and any confirmation are passed.
void REVERV::registra() {
    if (importorifiutato(this) || documento->righe->basemancante()) return;
    DatiDocumento d = documento->dati();
    d.incasso = false;
    // Stays empty when no document is loaded, and is handed over like that.
    Sostituzione vecchio;
    if (!Label13->text().isEmpty()) {
        // The old registration is looked up from the record as it was read, not from the pane,
        // where the data may already have been corrected. Without a result the revision stops.
        const auto revisione =
            registrazionedocumento(caricato_, Label13->text(), registrabile(d.tipo));
        if (!revisione) return;
        // Confirmation is asked only when the old registration has a collection tied to it.
        if (!revisione->incasso.isEmpty() &&
            !confermarimozione(QStringLiteral("Registrare la revisione del documento?"),
                               *revisione))
            return;
        vecchio = {*revisione, Label13->text()};
    }
    // Cleared only now, so a revision given up at the confirmation keeps the number of the last
    // registration.
    numeroregistrazione.clear();
    const RisultatoDocumento r = registradocumento(d, &vecchio);
    documento->mostraconti(d);
    // Returns before the cleaning, so Label13 and caricato_ are still there for another attempt.
    if (r.esito != EsitoDocumento::Registrato) {
        documento->fuocorifiuto(r);
        return;
    }
    numeroregistrazione = r.registrazione;
    chiaveultimodocumento = r.chiave;
    // Must come before the number box is closed below: the cleaning runs the pulito handler, whose
    // bloccatipo(false) opens that box again.
    documento->puliscidocumento();
    documento->text1->clear();
    documento->text2->clear();
    // The number box stays closed until a kind or "&Nuovo doc." opens it again.
    documento->text1->setEnabled(false);
    documento->Label1->setEnabled(false);
    Command3->setEnabled(false);
    Command2->setEnabled(true);
    Command2->setFocus(Qt::OtherFocusReason);
}

// Uses the key kept by registra(), since the pane has been emptied by then.
void REVERV::stampa() {
    // A print that did not go (the dialog cancelled, the printer refusing) may be tried again.
    if (documento->stampacopie(chiaveultimodocumento)) Command2->setEnabled(false);
}

void REVERV::anteprima() {
    anteprimadati(documento->dati());
}

void REVERV::nuovodocumento() {
    documento->nuovodocumento();
}

// Only leaving the number box matters here: no number is proposed on entering, because the
// document already exists.
bool REVERV::eventFilter(QObject* oggetto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusOut && oggetto == documento->text1 && fuoco_.proprio(oggetto, evento))
        carica();
    return QWidget::eventFilter(oggetto, evento);
}
