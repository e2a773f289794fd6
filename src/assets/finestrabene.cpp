/*
 * Builds one window that either registers a new depreciable asset or changes a stored one; the
 * constructor's flag decides, and afterwards text17 being null or not tells the two apart. A plan
 * reaches the grid's model from the boxes through pianifica and calcola, or from the archive
 * through carica. An edit in the grid comes back to ricalcola, which works the plan out again and
 * puts it back. registra checks boxes and plan against each other before record gathers them for
 * saving, and svuota empties the window afterwards. A change needs carica first, since that leaves
 * the key registra saves under.
 */
#include "assets/finestrabene.h"

#include "assets/beni.h"
#include "assets/caselle.h"
#include "assets/grigliapiano.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/guida.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString titolopiano = QStringLiteral("Piano ammortamento");
const QString titolopianomanuale = QStringLiteral("Piano ammortamento (registrato manualmente)");

// The literals are UTF-8, hence fromUtf8 for the accented letters. Being void, the call can stand
// in a return, so a failed check warns and leaves in one statement.
void avvisa(const char* testo, const QString& titolo = QString()) {
    messaggio(QString::fromUtf8(testo), 48, titolo);
}

QString numerobox(double valore) {
    return testoimportocasella(valore);
}

} // namespace

FinestraBene::FinestraBene(bool variazione, QWidget* parent) : QWidget(parent) {
    const char* nome = variazione ? "VARBENE" : "REGBENE";
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(variazione ? QStringLiteral("Variazione bene ammortizzabile")
                              : QStringLiteral("Registrazione bene ammortizzabile"));

    auto* caselle = new QGridLayout;
    // riga advances only after the last box of a row: Label2 and Label3 share one, so the first
    // call passes riga and the second riga++.
    int riga = 0;
    if (variazione) {
        // Creating this box is what makes variazione() true from here on, so it must stay inside
        // this branch.
        text17 = creacasella(this, "text17", 30);
        aggiungiriga(caselle, riga++, "Label17", QStringLiteral("Bene ammortizzabile"), text17, 0,
                     3);
    }
    text1 = creacasella(this, "text1", 30);
    text2 = creacasella(this, "text2", 30);
    text3 = creacasella(this, "text3", 30);
    text4 = creadata(this, "text4");
    text5 = creacasella(this, "text5", 30);
    text6 = creanumero(this, "text6", 11, 2);
    text7 = creanumero(this, "text7", 11, 2, true);
    Text8 = creanumero(this, "Text8", 11, 2, true);
    for (QLineEdit* c : {text6, text7, Text8})
        installaformatoimporto(c);
    text9 = creanumero(this, "text9", 3, 2);
    text10 = creacasella(this, "text10", 60);
    for (QLineEdit* numero : {text6, text7, Text8, text9})
        numero->setText(QStringLiteral("0,00"));
    aggiungiriga(caselle, riga++, "Label1", QStringLiteral("Descrizione"), text1, 0, 3);
    aggiungiriga(caselle, riga, "Label2", QStringLiteral("Categoria"), text2);
    aggiungiriga(caselle, riga++, "Label3", QStringLiteral("Classe"), text3, 2);
    aggiungiriga(caselle, riga, "Label4", QStringLiteral("Data"), text4);
    aggiungiriga(caselle, riga++, "Label5", QStringLiteral("Documento"), text5, 2);
    aggiungiriga(caselle, riga, "Label6", QStringLiteral("Importo"), text6);
    aggiungiriga(caselle, riga++, "Label7", QStringLiteral("Importo già ammort."), text7, 2);
    aggiungiriga(caselle, riga, "Label8", QStringLiteral("Importo da ammort."), Text8);
    aggiungiriga(caselle, riga++, "Label9", QStringLiteral("%"), text9, 2);
    aggiungiriga(caselle, riga++, "Label10", QStringLiteral("Note"), text10, 0, 3);
    Check1 = creaspunta(this, "Check1", QStringLiteral("Riduzione 50% primo anno"));
    caselle->addWidget(Check1, riga, 1);
    if (!variazione) {
        // Check20 stays null in the change window; code that both windows run has to test it
        // before use.
        Check20 = creaspunta(this, "Check20", QStringLiteral("Già ammortizzato al 100%"));
        caselle->addWidget(Check20, riga, 3);
    }

    cornicepiano = new QGroupBox(titolopiano, this);
    cornicepiano->setObjectName(QStringLiteral("cornicepiano"));
    // The first list names the columns the model lets be edited, the second those the cell
    // editor's key filter treats as percentages. Notes are in the first only, as they take free
    // text.
    TDBGrid1 = new GrigliaPiano(cornicepiano, {ColRiduzione, ColAnticipata, ColNota},
                                {ColRiduzione, ColAnticipata});
    auto* piano = new QVBoxLayout(cornicepiano);
    piano->addWidget(TDBGrid1);

    command1 = creapulsante(this, "command1", QStringLiteral("&Pianifica"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Registra"));
    Command3 = creapulsante(this, "Command3", QStringLiteral("&Annulla"));
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addLayout(caselle);
    disposizione->addWidget(cornicepiano, 1);
    disposizione->addLayout(variazione ? rigapulsanti({Command2, command1, Command3})
                                       : rigapulsanti({command1, Command2, Command3}));
    // Tab follows the order of creation, command1 before Command2, while this window shows
    // Registra first; without the call the focus would jump backwards.
    if (variazione) setTabOrder(Command2, command1);
    resize(900, 560);

    installaguida(this, QString::fromLatin1(nome));
    installamenumodifica(this);
    preparafinestra(this);
    spostainaltoasinistra(this);

    if (variazione) {
        installaricercabene(text17);
        suuscita(text17, [this] { carica(); });
    } else {
        suuscita(text1, [this] { escidescrizione(); });
    }
    suentrata(text4, [this] { entradata(text4); });
    suuscita(text4, [this] { escidata(text4); });
    // Both amounts lead to the same handler because Text8 is their difference, whichever of the
    // two was changed.
    suuscita(text6, [this] { esciimporto(); });
    suuscita(text7, [this] { esciimporto(); });
    suuscita(text9, [this] { escipercentuale(); });
    connect(command1, &QPushButton::clicked, this, &FinestraBene::pianifica);
    connect(Command2, &QPushButton::clicked, this, &FinestraBene::registra);
    pulsantechiusura(Command3, this);
    // After the edit is committed and its editor gone.
    connect(TDBGrid1->modello(), &ModelloPiano::modificata, this, &FinestraBene::ricalcola,
            Qt::QueuedConnection);
}

// Only an asset actually found holds the user here. A failed read lets the focus go, and a
// duplicate is still met at saving, through EsitoBene::Presente.
void FinestraBene::escidescrizione() {
    if (text1->text().isEmpty()) return;
    if (trovabene(text1->text()).trovata()) {
        avvisa("Bene ammortizzabile già presente");
        rimettifuoco(text1);
    }
}

// An amount of 1000 with 200 already depreciated puts 800 into Text8, the figure the plan is
// computed on.
void FinestraBene::esciimporto() {
    const double daammortizzare = valorenumero(text6) - valorenumero(text7);
    Text8->setText(numerobox(daammortizzare));
    if (valorenumero(text7) < 0.0) text7->setText(QStringLiteral("0,00"));
}

// Both limits are allowed: 2 and 100 pass, 1,99 and 100,01 send the focus back. pianifica itself
// refuses only a zero rate.
void FinestraBene::escipercentuale() {
    const double p = valorenumero(text9);
    if (p < 2.0) {
        avvisa("La percentuale non può essere minore del 2%");
        rimettifuoco(text9);
    } else if (p > 100.0) {
        avvisa("La percentuale non può essere maggiore del 100%");
        rimettifuoco(text9);
    }
}

void FinestraBene::calcola() {
    const double p = valorenumero(text9);
    // The starting year is read from the last four characters, so a date ending in 2024 gives
    // 2024. That is why pianifica puts the date through controlladata before calling here.
    const QString data = testodatabene(text4);
    const auto piano =
        calcolapiano(valorenumero(Text8), p, Check1->isChecked(), data.right(4).toInt());
    // With no plan to show, the grid keeps what it had.
    if (!piano) {
        QApplication::beep();
        return;
    }
    // Only the plan is passed, with no posted flags; carica therefore disables command1 as soon as
    // one year is posted.
    TDBGrid1->modello()->impostapiano(*piano);
    TDBGrid1->setFocus();
}

void FinestraBene::pianifica() {
    const double differenza = valorenumero(text6) - valorenumero(text7);
    // registra repeats both tests for the two windows, so in a change a difference of zero or less
    // is stopped at saving.
    if (!variazione()) {
        if (differenza < 0.0) return avvisa("Importo da ammortizzare negativo");
        if (differenza == 0.0) return avvisa("Importo da ammortizzare uguale a zero");
    }
    if (valorenumero(text9) == 0.0 || valorenumero(Text8) == 0.0) {
        QApplication::beep();
        return;
    }
    QString data = testodatabene(text4);
    if (!controlladata(data)) {
        text4->setFocus();
        return;
    }
    // Asked last, once the input has passed, because calcola replaces all the rows of the grid,
    // percentages and notes typed by hand included.
    if (variazione() && messaggio(QStringLiteral("Ricalcolare il piano di ammortamento?"), 292,
                                  QString()) != RispostaSi)
        return;
    calcola();
}

void FinestraBene::ricalcola(int colonna, int riga) {
    // A note changes no figure, so the rows need no new computation.
    if (colonna == ColNota) return;
    // A copy: ricalcolapiano alters it freely, and the model sees the result only as a whole,
    // through ripristina.
    TabellaPiano piano = TDBGrid1->modello()->piano();
    const bool eccede =
        ricalcolapiano(piano, colonna, riga, valorenumero(text9), valorenumero(Text8));
    // The warning does not undo the edit. The plan still goes back to the grid, where other rows
    // can be corrected, and registra refuses a new asset until the total matches.
    if (eccede && !variazione())
        avvisa("Il totale delle quote annuali è maggiore all'importo da ammortizzare",
               QStringLiteral("Attenzione"));
    // ripristina resets the model without emitting modificata, so this does not call ricalcola
    // again.
    TDBGrid1->ripristina(piano);
}

RecBa FinestraBene::record() const {
    RecBa b;
    b.descrizione = text1->text().trimmed();
    b.categoria = text2->text();
    b.classe = text3->text();
    b.percentuale = valorenumero(text9);
    b.documento = text5->text();
    b.data_acquisto = testodatabene(text4);
    b.importo = valorenumero(text6);
    b.importo_ammortizzato = valorenumero(text7);
    b.importo_da_ammortizzare = valorenumero(Text8);
    b.note = text10->text();
    b.riduzione_primo_anno = Check1->isChecked() ? 1 : 0;
    pianoinbene(TDBGrid1->modello()->piano(), b);
    // registra has by now required a rate of 100 and a plan of one row, so flag 0 belongs to the
    // only year, which is saved as already posted.
    if (Check20 && Check20->isChecked()) b.piano_contabilizzato[0] = 1;
    return b;
}

void FinestraBene::registra() {
    if (importorifiutato(this)) return;
    if (text1->text().isEmpty()) return;
    // Without a loaded asset there is no key to hand to variabene, so the button does nothing.
    if (variazione() && chiavecaricata_.isEmpty()) return;
    const double differenza = valorenumero(text6) - valorenumero(text7);
    if (differenza < 0.0) return avvisa("Importo da ammortizzare negativo");
    if (differenza == 0.0) return avvisa("Importo da ammortizzare uguale a zero");
    const double daammortizzare = valorenumero(Text8);
    const TabellaPiano& piano = TDBGrid1->modello()->piano();
    // The total is an Importo, and Text8 is converted to one before the comparison, so the
    // equality below does not hang on the last bits of a double.
    const Importo somma = sommaquote(piano);
    if (!variazione()) {
        if (daammortizzare == 0.0) return;
        if (Check20->isChecked() && valorenumero(text9) != 100.0)
            return avvisa("E' stato selezionato già ammortizzato al 100%, ma la percentuale di "
                          "ammortamento inserita non corrisponde");
        // The tick marks the whole asset as depreciated, which only a plan of a single year can
        // express.
        if (Check20->isChecked() && piano.size() != 1)
            return avvisa("E' stato selezionato già ammortizzato al 100%, ma c'è una "
                          "incongruenza nei dati");
        if (somma == Importo()) return avvisa("Nessuna rata pianificata");
        // With 1000 to depreciate, quotas of 500 and 499,99 are refused: a new asset must be
        // planned to the cent.
        if (somma != Importo::dadouble(daammortizzare))
            return avvisa("Il totale delle quote annuali non è uguale all'importo da ammortizzare",
                          QStringLiteral("Attenzione"));
        // Only success empties the window; on every other outcome the entries stay, so they can be
        // corrected and saved again.
        switch (registrabene(record())) {
        case EsitoBene::Fatto:
            svuota();
            return;
        case EsitoBene::Presente:
            avvisa("Bene ammortizzabile già presente");
            text1->setFocus();
            return;
        default:
            return; // reported; what was typed stays
        }
    }
    if (daammortizzare == 0.0) return avvisa("Importo da ammortizzare uguale a zero");
    // The search runs only when the description differs by more than case, otherwise it would find
    // the asset being changed: "Auto" turned into "AUTO" skips it.
    if (text1->text().toUpper() != descrizionecaricata_.toUpper()) {
        const EsitoRicerca altro = trovabene(text1->text());
        if (altro.fallita()) return; // reported; what was typed stays
        if (altro.trovata()) {
            avvisa("Descrizione già registrata");
            text1->setFocus();
            return;
        }
    }
    // For a change the total only has to differ from zero; the comparison with Text8 belongs to
    // new assets.
    if (somma == Importo()) return avvisa("Nessuna rata pianificata");
    // The key is the one found at loading, not the text now in text1, so the description itself
    // can be changed.
    switch (variabene(chiavecaricata_, record())) {
    case EsitoBene::Fatto:
        svuota();
        return;
    case EsitoBene::Dismesso:
        avvisa("Bene già dismesso");
        return;
    case EsitoBene::Mancante:
        avvisa("Il bene ammortizzabile non è più presente in archivio");
        return;
    default:
        return;
    }
}

void FinestraBene::svuota() {
    for (QLineEdit* casella : {text1, text2, text3, text5, text10})
        casella->clear();
    text4->clear();
    for (QLineEdit* numero : {text6, text7, Text8, text9})
        numero->clear();
    TDBGrid1->modello()->svuota();
    // With the key gone, another press of Registra in the change window returns at once until an
    // asset is loaded.
    chiavecaricata_.clear();
    descrizionecaricata_.clear();
    if (text17) {
        text17->clear();
        text17->setFocus();
    } else {
        text1->setFocus();
    }
}

void FinestraBene::carica() {
    puliscistato();
    // text17 is emptied at the end of a load, so passing through the blank box later leaves the
    // loaded asset in place.
    if (text17->text().isEmpty()) return;
    QString chiave;
    if (const EsitoRicerca bene = trovabene(text17->text(), &chiave); !bene.trovata()) {
        // A failed read was told as the disk's error.
        if (bene.assente()) QApplication::beep();
        rimettifuoco(text17);
        return;
    }
    if (letturaba.dismesso == 1) return avvisa("Bene già dismesso");
    // A copy, so that filling the boxes does not depend on the shared letturaba staying as the
    // search left it.
    const RecBa b = letturaba;
    // Key and stored description are kept apart from text1, which the user may edit: registra
    // needs the first to save and the second to see whether the name changed.
    chiavecaricata_ = chiave;
    descrizionecaricata_ = b.descrizione;
    text1->setText(b.descrizione);
    text2->setText(b.categoria);
    text3->setText(b.classe);
    text4->setText(b.data_acquisto);
    text5->setText(b.documento);
    text6->setText(numerobox(b.importo));
    text7->setText(numerobox(b.importo_ammortizzato));
    Text8->setText(numerobox(b.importo_da_ammortizzare));
    text9->setText(numerobox(b.percentuale));
    text10->setText(b.note);
    Check1->setChecked(b.riduzione_primo_anno == 1);
    cornicepiano->setTitle(b.piano_manuale == 1 ? titolopianomanuale : titolopiano);
    TDBGrid1->modello()->impostabene(b);
    const FlagPiano& contabilizzati = TDBGrid1->modello()->contabilizzati();
    // A new computation would replace the posted years too, so a single flag equal to 1 is enough
    // to disable Pianifica. The rows not yet posted can still be adjusted in the grid.
    command1->setEnabled(std::none_of(contabilizzati.begin(), contabilizzati.end(),
                                      [](int16_t f) { return f == 1; }));
    text17->clear();
}
