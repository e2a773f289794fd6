/*
 * Issues one document at a time: the shared pane holds the document, this window adds the
 * collection fields, and dati() joins the two for registration and preview. Entering the number
 * box proposes the next number of the series; leaving it checks that the number is free, then
 * locks it. A successful registration keeps the key of the stored document, empties the pane and
 * opens "&Stampa", which prints by that key and not from the screen. Preview and print take turns:
 * an accepted number opens the first and closes the second, a registration does the reverse.
 */
#include "documents/EMSERV.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/errori.h"
#include "common/menupopup.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "documents/documentocaricato.h"
#include "documents/stampadocumento.h"
#include "salesreg/mcfv.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

EMSERV::EMSERV(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EMSERV"));
    setWindowTitle(QStringLiteral("Emissione documento"));
    documento = new DocumentoVideo(this);
    // Stays at 1 while the date and the lists are filled in, and goes back to 0 before
    // caricapredefiniti(), so the defaults are loaded with the flag down.
    documento->caricamentoincorso = 1;

    Check99 = creaspunta(this, "Check99", QStringLiteral("Registrazione contestuale incasso"));
    auto* gruppo = new QButtonGroup(this);
    Option5 = creaopzione(gruppo, this, "Option5", QStringLiteral("Contanti"));
    Option6 = creaopzione(gruppo, this, "Option6", QStringLiteral("Conto corrente"));
    combo4 = creacombo(this, "combo4");
    combo4->setAccessibleName(QStringLiteral("Conto corrente"));
    auto* incasso = new QHBoxLayout;
    incasso->addWidget(Check99);
    incasso->addWidget(Option5);
    incasso->addWidget(Option6);
    incasso->addWidget(combo4, 1);
    documento->zonafinestra->addLayout(incasso);
    // The collection comes between the total and the layout, as it stands.
    setTabOrder(documento->text6, Check99);
    setTabOrder(Check99, Option5);
    setTabOrder(Option5, Option6);
    setTabOrder(Option6, combo4);
    setTabOrder(combo4, documento->Combo66);
    setTabOrder(documento->Combo66, documento->Combo3);

    Command1 = creapulsante(this, "Command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Stampa"));
    Command3 = creapulsante(this, "Command3", QStringLiteral("An&teprima"));
    Command56 = creapulsante(this, "Command56", QStringLiteral("Carica sc&hema"));
    Command7 = creapulsante(this, "Command7", QStringLiteral("Carica &prof."));
    XPButton202 = creapulsante(this, "XPButton202", QStringLiteral("&Nuovo doc."));
    Command4 = creapulsante(this, "Command4", QStringLiteral("&Annulla"));
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(documento);
    colonna->addLayout(
        rigapulsanti({Command1, Command2, Command3, Command56, Command7, XPButton202, Command4}));

    // Opening: the lists, today's date, the company's defaults.
    documento->text2->setText(dataodierna);
    // Descriptions and codes come from the same reading and keep the same order: dati() uses the
    // position in combo4 as the index into codicibanche. Sorting or filtering one without the
    // other would register the wrong account.
    const BancheIncasso banche = leggibanche();
    combo4->addItems(banche.descrizioni);
    codicibanche = banche.codici;
    if (combo4->count() > 0) combo4->setCurrentIndex(0);
    documento->caricamoduli();
    documento->caricamentoincorso = 0;
    documento->caricapredefiniti();
    Option5->setChecked(true);
    // The handler of Check99 below runs only when the tick changes, so the closed state at opening
    // has to be set here.
    for (QWidget* w : {static_cast<QWidget*>(Option5), static_cast<QWidget*>(Option6),
                       static_cast<QWidget*>(combo4)})
        w->setEnabled(false);
    // Only a document stored by this window can be printed.
    Command2->setEnabled(false);

    connect(Check99, &QCheckBox::toggled, this, [this](bool spuntata) {
        Option5->setEnabled(spuntata);
        Option6->setEnabled(spuntata);
        combo4->setEnabled(spuntata);
    });
    connect(documento, &DocumentoVideo::tiposcelto, this, &EMSERV::tiposcelto);
    // Removing the tick also closes the two options and combo4, through the toggled handler above.
    connect(documento, &DocumentoVideo::pulito, this, [this] { Check99->setChecked(false); });
    connect(Command1, &QPushButton::clicked, this, &EMSERV::registra);
    connect(Command2, &QPushButton::clicked, this, &EMSERV::stampa);
    connect(Command3, &QPushButton::clicked, this, &EMSERV::anteprima);
    connect(XPButton202, &QPushButton::clicked, this, &EMSERV::nuovodocumento);
    connect(Command56, &QPushButton::clicked, this,
            [this] { caricaschemadocumento(*documento, this); });
    connect(Command7, &QPushButton::clicked, this,
            [this] { caricaproformadocumento(*documento, this); });
    pulsantechiusura(Command4, this);
    documento->text1->installEventFilter(this);
    documento->seguifinestra(this);

    installamenumodifica(this);
    // The search goes down through the whole window, the pane's boxes included, so it has to come
    // after everything has been built.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        installavirgoladecimale(c);
    installaguida(this, QStringLiteral("EMSERV"));
    preparafinestra(this);
    spostainaltoasinistra(this);
}

// The collection goes with an invoice only. "Carica &prof." is open for an invoice and closed for
// the other kinds, except that a delivery note leaves it as it was: open after an invoice, closed
// after a proforma.
void EMSERV::tiposcelto(TipoDocumento tipo) {
    const bool fattura = tipo == TipoDocumento::Fattura;
    // Disabling a box does not untick it, and dati() reads the tick alone: without this line
    // another kind could still carry a collection.
    if (!fattura) Check99->setChecked(false);
    Check99->setEnabled(fattura);
    if (tipo != TipoDocumento::Ddt) Command7->setEnabled(fattura);
}

// The means of payment and the account are filled in whether or not the collection is ticked;
// incasso alone carries the tick.
DatiDocumento EMSERV::dati() const {
    DatiDocumento d = documento->dati();
    d.incasso = Check99->isChecked();
    d.contanti = Option5->isChecked();
    d.testobanca = combo4->currentText();
    const int voce = combo4->currentIndex();
    // With no bank accounts the index is -1, and banca stays as the pane gave it.
    if (voce >= 0 && voce < codicibanche.size()) d.banca = codicibanche[voce];
    return d;
}

void EMSERV::registra() {
    if (importorifiutato(this) || documento->righe->basemancante()) return;
    DatiDocumento d = dati();
    // Cleared before the attempt, so a refused registration does not show the numbers of the one
    // before. The key of the last stored document is kept until another is stored.
    numeroregistrazione.clear();
    chiaveincasso.clear();
    const RisultatoDocumento r = registradocumento(d);
    documento->mostraconti(d);
    // On a refusal the function returns before the pane is emptied, so the document can be
    // corrected and registered again.
    if (r.esito != EsitoDocumento::Registrato) {
        documento->fuocorifiuto(r);
        return;
    }
    numeroregistrazione = r.registrazione;
    chiaveincasso = r.incasso;
    chiaveultimodocumento = r.chiave;
    documento->puliscidocumento();
    documento->text1->clear();
    Command3->setEnabled(false);
    // Enabled before the focus is moved: a disabled button cannot take it.
    Command2->setEnabled(true);
    Command2->setFocus(Qt::OtherFocusReason);
}

// Prints the last document registered, whatever the pane shows now. After a print that went, the
// button stays closed until the next registration.
void EMSERV::stampa() {
    // A print that did not go (the dialog cancelled, the printer refusing) may be tried again.
    if (documento->stampacopie(chiaveultimodocumento)) Command2->setEnabled(false);
}

// Works on the document as typed, collection included; nothing has to be registered first.
void EMSERV::anteprima() {
    anteprimadati(dati());
}

void EMSERV::nuovodocumento() {
    documento->nuovodocumento();
}

// Proposes the number after the one in the series' counter: a counter at 41 gives 42. The counter
// is only read here, so leaving the box or the window uses up no number.
void EMSERV::propostanumero() {
    const QString nome = contatoreserie(documento->tipo(), documento->Check15->isChecked());
    // A delivery note keeps no number: nothing is proposed.
    if (nome.isEmpty()) return;
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, nome, letturapr);
    erroriarchivio(OpLettura, 4, 1288);
    // Without a counter record, or after a failed read, the box keeps what it had.
    if (statoarchivio != 0) return;
    QLineEdit* numero = documento->text1;
    numero->setText(QString::number(letturapr.valore + 1));
    numero->selectAll();
    // Entered by a click, the box places its cursor after this: chosen again once it has.
    QTimer::singleShot(0, numero, [numero] { numero->selectAll(); });
}

// Accepts or sends back the number typed. An empty box, a zero or text that is not a number passes
// without any check and leaves the box open.
void EMSERV::controllonumero() {
    QLineEdit* numero = documento->text1;
    if (numero->text().toInt() == 0) return;
    const DatiDocumento d = documento->dati();
    const EsitoRicerca ricerca = numerodocumentopreso(d);
    bool preso = ricerca.trovata();
    // A read that failed tells nothing of the number: the disk's error, and the box kept.
    bool fallita = riportaricerca(ricerca, d.tipo == TipoDocumento::Proforma ? 12 : 5, 1205);
    // The second search is made only for the kinds that are registered, and only when the first
    // found nothing and did not fail.
    if (registrabile(d.tipo) && !preso && !fallita) {
        // A credit note and an invoice share the numbers of their series.
        const QString chiave = numerodocumento(d);
        aprixx();
        const bool aperto = statoarchivio == 0; // a failure reported by the opener
        fallita = !aperto;
        RecXx letto;
        QString trovato;
        // The same key is looked up through both indexes, since either may hold the number; the
        // first hit or the first failure ends the loop.
        for (int16_t indice : {1, 2}) {
            if (preso || fallita) break;
            const EsitoRicerca serie{
                leggirecord(hxx, indice, vmx::ModeEqual, chiave, letto, &trovato)};
            // A hit counts only when the key read back is exactly the one asked for.
            preso = serie.trovata() && trovato == chiave;
            fallita = riportaricerca(serie, 12, 1205);
        }
        if (aperto) chiudixx();
    }
    // Only a taken number beeps; after a failed read the focus just goes back to the box.
    if (preso || fallita) {
        if (preso) QApplication::beep();
        FuocoCasella::riporta(numero);
        return;
    }
    // From here the number is settled: the box is locked so that it cannot change after the check,
    // and the print of the previous document is closed.
    Command2->setEnabled(false);
    Command3->setEnabled(true);
    numero->setEnabled(false);
    documento->Label1->setEnabled(false);
}

// Only watches the number box: the event is passed on, so the box still handles its own focus.
bool EMSERV::eventFilter(QObject* oggetto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if ((tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) && fuoco_.proprio(oggetto, evento)) {
        const bool entra = tipo == QEvent::FocusIn;
        if (oggetto == documento->text1) entra ? propostanumero() : controllonumero();
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Receives the keys that the focused control left unhandled.
void EMSERV::keyPressEvent(QKeyEvent* evento) {
    // Enter presses the button that has the focus and moves on from a box.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        if (auto* pulsante = qobject_cast<QPushButton*>(focusWidget()))
            pulsante->click();
        else
            focusNextChild();
        return;
    }
    QWidget::keyPressEvent(evento);
}
