/*
 * Builds two windows on an asset's depreciation plan: one where the user types the plan by hand
 * and registers it, one that only displays the asset and its plan. Both take the asset's name from
 * text17 and look it up through beneindicato, which leaves the record in the shared letturaba for
 * the caller. In the editing window mostrato_ tells whether a plan is loaded; the row buttons and
 * the registration depend on it. Rows are changed by copying the model's table, altering the copy
 * and giving it back to the grid.
 */
#include "assets/beni.h"
#include "assets/caselle.h"
#include "assets/finestrebeni.h"
#include "assets/grigliapiano.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/guida.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_documenti.h"
#include "common/stato.h"
#include "company/preparafinestra.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The asset named in the box, read into letturaba; an unknown name beeps and keeps the focus,
// as a failed read does once told.
bool beneindicato(QLineEdit* casella) {
    puliscistato();
    // An empty box is no error: the function fails without a beep and lets the focus go.
    if (casella->text().isEmpty()) return false;
    if (const EsitoRicerca bene = trovabene(casella->text()); !bene.trovata()) {
        if (bene.assente()) QApplication::beep();
        rimettifuoco(casella);
        return false;
    }
    return true;
}

QLabel* valore(QWidget* finestra, const char* nome) {
    auto* l = new QLabel(finestra);
    l->setObjectName(QString::fromLatin1(nome));
    // Shows record text exactly as stored; with QLabel's default format, text that looks like
    // markup would be rendered.
    l->setTextFormat(Qt::PlainText);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

QString importo(double v) {
    return formattaimporto(Importo::dadouble(v));
}

} // namespace

PIANOBENE::PIANOBENE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PIANOBENE"));
    setWindowTitle(QStringLiteral("Registrazione manuale piano ammortamento"));
    text17 = creacasella(this, "text17", 30);
    auto* caselle = new QGridLayout;
    aggiungiriga(caselle, 0, "Label17", QStringLiteral("Bene ammortizzabile"), text17);
    auto* avviso = new QLabel(
        QStringLiteral("La responsabilità dei calcoli è completamente demandata all'utente"), this);
    avviso->setObjectName(QStringLiteral("Label1"));
    TDBGrid1 =
        new GrigliaPiano(this, {ColCosto, ColOrdinaria, ColRiduzione, ColAnticipata, ColNota},
                         {ColOrdinaria, ColRiduzione, ColAnticipata});
    Command1 = creapulsante(this, "Command1", QStringLiteral("&Inserisci riga"));
    Command4 = creapulsante(this, "Command4", QStringLiteral("&Elimina riga"));
    command2 = creapulsante(this, "command2", QStringLiteral("&Registra"));
    Command3 = creapulsante(this, "Command3", QStringLiteral("&Annulla"));
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addLayout(caselle);
    disposizione->addWidget(avviso);
    disposizione->addWidget(TDBGrid1, 1);
    disposizione->addLayout(rigapulsanti({Command1, Command4, command2, Command3}));
    resize(900, 480);
    installaguida(this, QStringLiteral("PIANOBENE"));
    installamenumodifica(this);
    preparafinestra(this);

    installaricercabene(text17);
    // Entering the box drops the plan on show and leaving it loads the one named, so mostrato_ is
    // false while the name is being typed.
    suentrata(text17, [this] { svuota(); });
    suuscita(text17, [this] { caricapiano(); });
    connect(Command1, &QPushButton::clicked, this, &PIANOBENE::inserisciriga);
    connect(Command4, &QPushButton::clicked, this, &PIANOBENE::eliminariga);
    connect(command2, &QPushButton::clicked, this, &PIANOBENE::registrapiano);
    pulsantechiusura(Command3, this);
    // The queued connection runs this from the event loop, once the code that sent the signal has
    // returned; with a direct call ripristina would replace the table while the edit is still
    // under way.
    connect(
        TDBGrid1->modello(), &ModelloPiano::modificata, this,
        [this](int colonna, int riga) {
            if (colonna == ColNota) return;
            TabellaPiano piano = TDBGrid1->modello()->piano();
            // By the time the queued call runs the table may have become shorter.
            if (riga < 0 || riga >= static_cast<int>(piano.size())) return;
            ricalcolariga(piano[static_cast<size_t>(riga)]);
            TDBGrid1->ripristina(piano);
        },
        Qt::QueuedConnection);
}

// With mostrato_ false the insert and delete buttons only beep and Registra does nothing, until
// caricapiano succeeds.
void PIANOBENE::svuota() {
    TDBGrid1->modello()->svuota();
    mostrato_ = false;
}

void PIANOBENE::caricapiano() {
    if (!beneindicato(text17)) return;
    // A disposed asset is turned away before mostrato_ is set, so its plan is not loaded for
    // editing.
    if (letturaba.dismesso == 1) {
        messaggio(QStringLiteral("Bene già dismesso"), 48, QString());
        return;
    }
    TDBGrid1->modello()->impostabene(letturaba);
    mostrato_ = true;
}

void PIANOBENE::inserisciriga() {
    TabellaPiano piano = TDBGrid1->modello()->piano();
    // The record holds 61 rows.
    if (!mostrato_ || piano.size() >= righemassimepiano) {
        QApplication::beep();
        return;
    }
    FlagPiano contabilizzati = TDBGrid1->modello()->contabilizzati();
    // Done before push_back, while size() is still the index of the new row; the limit tested
    // above keeps it inside the array. When three rows become four, flag 3 is cleared, which may
    // hold a value left by a row removed earlier.
    contabilizzati[piano.size()] = 0;
    piano.push_back(rigasuccessiva(piano.back()));
    TDBGrid1->modello()->impostapiano(piano, contabilizzati);
    TDBGrid1->setFocus();
}

void PIANOBENE::eliminariga() {
    TabellaPiano piano = TDBGrid1->modello()->piano();
    // A plan keeps at least its first row.
    if (!mostrato_ || piano.size() <= 1) {
        QApplication::beep();
        return;
    }
    // The last row goes, whichever cell is current, so no other row needs a new number. The flags
    // are passed on whole; the one now past the end is reset by inserisciriga when a row is added
    // again.
    piano.pop_back();
    TDBGrid1->modello()->impostapiano(piano, TDBGrid1->modello()->contabilizzati());
    TDBGrid1->setFocus();
}

void PIANOBENE::registrapiano() {
    if (text17->text().isEmpty() || !mostrato_) return;
    const EsitoBene esito = registrapianomanuale(text17->text(), TDBGrid1->modello()->piano());
    if (esito != EsitoBene::Fatto) return; // a failure was reported: the plan stays
    // Reached only after a successful registration. As mostrato_ falls with the plan, a second
    // click on Registra finds nothing to register.
    svuota();
    text17->clear();
    text17->setFocus();
}

VISBENE::VISBENE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISBENE"));
    setWindowTitle(QStringLiteral("Bene ammortizzabile"));
    text17 = creacasella(this, "text17", 30);
    auto* g = new QGridLayout;
    aggiungiriga(g, 0, "Label17", QStringLiteral("Bene ammortizzabile"), text17, 0, 3);
    Label1 = valore(this, "Label1");
    Label2 = valore(this, "Label2");
    Label3 = valore(this, "Label3");
    Label4 = valore(this, "Label4");
    Label5 = valore(this, "Label5");
    Label6 = valore(this, "Label6");
    Label7 = valore(this, "Label7");
    Label8 = valore(this, "Label8");
    Label9 = valore(this, "Label9");
    Label10 = valore(this, "Label10");
    Label11 = new QLabel(this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label12 = new QLabel(this);
    Label12->setObjectName(QStringLiteral("Label12"));
    aggiungiriga(g, 1, "Label21", QStringLiteral("Descrizione"), Label1, 0, 3);
    aggiungiriga(g, 2, "Label22", QStringLiteral("Categoria"), Label2);
    aggiungiriga(g, 2, "Label23", QStringLiteral("Classe"), Label3, 2);
    aggiungiriga(g, 3, "Label24", QStringLiteral("Data"), Label4);
    aggiungiriga(g, 3, "Label25", QStringLiteral("Documento"), Label5, 2);
    aggiungiriga(g, 4, "Label26", QStringLiteral("Importo"), Label6);
    aggiungiriga(g, 4, "Label27", QStringLiteral("Importo già ammort."), Label7, 2);
    aggiungiriga(g, 5, "Label28", QStringLiteral("Importo da ammort."), Label8);
    aggiungiriga(g, 5, "Label29", QStringLiteral("%"), Label9, 2);
    aggiungiriga(g, 6, "Label30", QStringLiteral("Note"), Label10, 0, 3);
    g->addWidget(Label11, 7, 1);
    g->addWidget(Label12, 7, 3);
    cornicepiano = new QGroupBox(QStringLiteral("Piano ammortamento"), this);
    cornicepiano->setObjectName(QStringLiteral("cornicepiano"));
    // Both lists are empty, so the grid has no column to type into.
    TDBGrid1 = new GrigliaPiano(cornicepiano, {}, {});
    (new QVBoxLayout(cornicepiano))->addWidget(TDBGrid1);
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addLayout(g);
    disposizione->addWidget(cornicepiano, 1);
    resize(900, 520);
    installaguida(this, QStringLiteral("VISBENE"));
    installaesc(this);
    installamenumodifica(this);
    preparafinestra(this);
    spostainaltoasinistra(this);
    // Both the search and leaving the box are tied to mostrabene. A successful run ends by
    // emptying the box, so a further call stops at the empty test in beneindicato and the asset
    // stays on show.
    installaricercabene(text17, [this] { mostrabene(); });
    suuscita(text17, [this] { mostrabene(); });
}

void VISBENE::mostrabene() {
    if (!beneindicato(text17)) return;
    // A copy, since letturaba is a shared buffer that other reads refill; the labels and the grid
    // thus all come from one record.
    const RecBa b = letturaba;
    // The text is set in both cases, so a remark left by the asset shown before is wiped.
    Label12->setText(b.dismesso == 1 ? QStringLiteral("Bene dismesso") : QString());
    Label1->setText(b.descrizione);
    Label2->setText(b.categoria);
    Label3->setText(b.classe);
    Label4->setText(b.data_acquisto);
    Label5->setText(b.documento);
    Label6->setText(importo(b.importo));
    Label7->setText(importo(b.importo_ammortizzato));
    Label8->setText(importo(b.importo_da_ammortizzare));
    Label9->setText(importo(b.percentuale));
    Label10->setText(b.note);
    Label11->setText(b.riduzione_primo_anno == 1 ? QStringLiteral("Riduzione 50% primo anno")
                                                 : QString());
    cornicepiano->setTitle(b.piano_manuale == 1
                               ? QStringLiteral("Piano ammortamento (registrato manualmente)")
                               : QStringLiteral("Piano ammortamento"));
    TDBGrid1->modello()->impostabene(b);
    text17->clear();
}
