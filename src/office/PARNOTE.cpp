/*
 * Edits the note parameters of one part, notebook or note cards, in a dialog with one row per tab.
 * The shared base builds the rows and fills them from letturaparnot, picking the part's fields
 * through member pointers. The controls themselves hold the values being edited, so cancelling has
 * nothing to undo. OK gathers them into a new record, registers it and refreshes the part's window
 * if it is open.
 */
#include "office/PARNOTE.h"

#include "common/archivi.h"
#include "common/controlli.h"
#include "common/dialoghi.h"
#include "common/menupopup.h"
#include "company/parametri.h"
#include "company/preparafinestra.h"
#include "office/NOTES.h"
#include "office/NOTES2.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The record's fields of one part, by element.
struct CampiParte {
    // Pointers to members, so the same loops serve both parts on whichever record they are applied
    // to. Rows use the elements from 1 on; element 0 is left alone, and 11 elements allow at most
    // ten rows.
    std::array<int32_t, 11> RecParnot::*colore;
    std::array<QString, 11> RecParnot::*etichetta;
    std::array<int16_t, 11> RecParnot::*coloreetichetta;
};

CampiParte campi(PartiNote parte) {
    if (parte == PartiNote::Notebook)
        return {&RecParnot::pn_colore_notebook, &RecParnot::pn_etichetta_notebook,
                &RecParnot::pn_coloreetichetta_notebook};
    return {&RecParnot::pn_colore_notecards, &RecParnot::pn_etichetta_notecards,
            &RecParnot::pn_coloreetichetta_notecards};
}

// Builds a control's name with its index in brackets: "colore1" and 3 give "colore1(3)".
QString elemento(const char* nome, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(i);
}

} // namespace

// Builds the controls without filling them; the derived constructors call riempi once their own
// controls exist.
ParametriNote::ParametriNote(PartiNote parte, QWidget* parent)
    : QDialog(parent), parte_(parte),
      righe_(parte == PartiNote::Notebook ? sezioninotebook : schedenotecards) {
    const bool libro = parte == PartiNote::Notebook;
    setObjectName(libro ? QStringLiteral("PARNOTE1") : QStringLiteral("PARNOTE2"));
    setWindowTitle(libro ? QStringLiteral("Parametri Notebook")
                         : QStringLiteral("Parametri Notecards"));
    auto* griglia = new QGridLayout;
    griglia->addWidget(new QLabel(QStringLiteral("Colore"), this), 0, 1, 1, 2);
    auto* intestazione = new QLabel(QStringLiteral("Etichetta"), this);
    griglia->addWidget(intestazione, 0, 3);
    griglia->addWidget(new QLabel(QStringLiteral("Colore etichetta"), this), 0, 4, 1, 2);
    const char* nomecolore = libro ? "colore1" : "colore2";
    const char* nomecomando = libro ? "command1" : "command2";
    const char* nometesto = libro ? "text1" : "text2";
    const char* nomebianco = libro ? "Option1" : "Option10";
    const char* nomenero = libro ? "Option2" : "Option20";
    // The index is both the array element and the grid row, so it starts at 1 and leaves row 0 to
    // the headings.
    for (int i = 1; i <= righe_; ++i) {
        auto* numero = new QLabel(QString::number(i), this);
        numero->setObjectName(elemento("Label1", i));
        // Made before its swatch, because creacampione connects the button's click to it.
        comando[i] = creapulsante(this, nullptr, QStringLiteral("..."), false);
        comando[i]->setObjectName(elemento(nomecomando, i));
        colore[i] = creacampione(elemento(nomecolore, i), comando[i]);
        etichetta[i] = new QLineEdit(this);
        etichetta[i]->setObjectName(elemento(nometesto, i));
        etichetta[i]->setAccessibleName(QStringLiteral("Etichetta %1").arg(i));
        numero->setBuddy(etichetta[i]);
        // A group for each row: without it, radio buttons under one parent exclude each other, and
        // the whole dialog could hold just one choice.
        auto* gruppo = new QButtonGroup(this);
        bianco[i] = creaopzione(gruppo, this, nullptr, QStringLiteral("Bianco"));
        bianco[i]->setObjectName(elemento(nomebianco, i));
        nero[i] = creaopzione(gruppo, this, nullptr, QStringLiteral("Nero"));
        nero[i]->setObjectName(elemento(nomenero, i));
        // The choice that stands when the record holds neither 1 nor 2.
        nero[i]->setChecked(true);
        griglia->addWidget(numero, i, 0);
        griglia->addWidget(colore[i], i, 1);
        griglia->addWidget(comando[i], i, 2);
        griglia->addWidget(etichetta[i], i, 3);
        griglia->addWidget(bianco[i], i, 4);
        griglia->addWidget(nero[i], i, 5);
    }
    griglia->setColumnStretch(3, 1);
    command5 = creapulsante(this, "command5", QStringLiteral("OK"));
    Command6 = creapulsante(this, "Command6", QStringLiteral("&Annulla"));
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addLayout(rigapulsanti({command5, Command6}));
    connect(command5, &QPushButton::clicked, this, [this] { conferma(); });
    connect(Command6, &QPushButton::clicked, this, &QDialog::reject);
    // Takes the object name, which therefore has to be set beforehand.
    installaguida(this, objectName());
    installamenumodifica(this);
}

// Makes a colour swatch and ties its button to it. The swatch's palette is the only place the
// chosen colour is kept: the colour dialog starts from it, and leggirighe reads it back on OK.
QLabel* ParametriNote::creacampione(const QString& nome, QPushButton* bottone) {
    auto* campione = new QLabel(this);
    campione->setObjectName(nome);
    campione->setFixedSize(40, 20);
    campione->setFrameShape(QFrame::Box);
    // Without this the label would not paint its palette's window colour.
    campione->setAutoFillBackground(true);
    campione->setAccessibleName(QStringLiteral("Colore"));
    bottone->setAccessibleName(QStringLiteral("Scegli colore"));
    connect(bottone, &QPushButton::clicked, this, [this, campione] {
        // A cancelled dialog leaves the swatch as it was.
        if (const auto scelto = dialoghi().colore(this, coloremostrato(campione)))
            mostracolore(campione, *scelto);
    });
    return campione;
}

QColor ParametriNote::coloremostrato(const QLabel* campione) {
    return campione->palette().color(QPalette::Window);
}

void ParametriNote::mostracolore(QLabel* campione, const QColor& c) {
    QPalette tavolozza = campione->palette();
    tavolozza.setColor(QPalette::Window, c);
    campione->setPalette(tavolozza);
}

// Reads the parameters again before showing them, so the dialog starts from the stored values and
// not from what letturaparnot last held.
void ParametriNote::riempi() {
    leggiparametrinote();
    const CampiParte f = campi(parte_);
    for (int i = 1; i <= righe_; ++i) {
        mostracolore(colore[i], coloreparametro((letturaparnot.*f.colore)[i]));
        etichetta[i]->setText((letturaparnot.*f.etichetta)[i]);
        const int16_t codice = (letturaparnot.*f.coloreetichetta)[i];
        // Other codes leave Nero checked, as the constructor set it. A row with code 0 thus shows
        // Nero, and OK records it as 2.
        if (codice == 1) bianco[i]->setChecked(true);
        if (codice == 2) nero[i]->setChecked(true);
    }
    riempialtro();
}

// Fills only this part's fields, from element 1 on; the rest of the record keeps its initial
// values. The record therefore has to travel with parte_, as it does in conferma.
RecParnot ParametriNote::leggirighe() const {
    RecParnot r;
    const CampiParte f = campi(parte_);
    for (int i = 1; i <= righe_; ++i) {
        (r.*f.colore)[i] = valorecolore(coloremostrato(colore[i]));
        (r.*f.etichetta)[i] = etichetta[i]->text();
        (r.*f.coloreetichetta)[i] = bianco[i]->isChecked() ? 1 : 2;
    }
    return r;
}

// Registering comes first because the open window's applicaparametri takes its colours and labels
// from letturaparnot and does not read the parameters again.
void ParametriNote::conferma() {
    registraparametrinote(parte_, leggirighe());
    aggiornafinestra();
    accept();
}

void ParametriNote::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) return; // Esc does not close these dialogs
    // Other keys keep QDialog's own handling, such as Enter pressing the default button.
    QDialog::keyPressEvent(evento);
}

PARNOTE1::PARNOTE1(QWidget* parent) : ParametriNote(PartiNote::Notebook, parent) {
    command8 = creapulsante(this, "command8", QStringLiteral("..."), false);
    Label22 = creacampione(QStringLiteral("Label22"), command8);
    auto* copertina = new QLabel(QStringLiteral("Colore copertina"), this);
    copertina->setBuddy(command8);
    auto* riga = new QHBoxLayout;
    riga->addWidget(copertina);
    riga->addWidget(Label22);
    riga->addWidget(command8);
    riga->addStretch();
    // The base constructor made this layout a QVBoxLayout, which the cast relies on. Index 1 puts
    // the cover row between the grid, at 0, and the OK and Annulla buttons.
    static_cast<QVBoxLayout*>(layout())->insertLayout(1, riga);
    preparafinestra(this, AltoFinestra::Meta);
    // Comes after Label22 is made, since filling reaches riempialtro, which paints it. From the
    // base constructor a virtual call would not reach this class.
    riempi();
}

void PARNOTE1::riempialtro() {
    mostracolore(Label22, coloreparametro(letturaparnot.pn_colore_copertina));
}

// Adds the cover colour to the rows gathered by the base; the qualified call is what keeps it from
// calling itself.
RecParnot PARNOTE1::leggirighe() const {
    RecParnot r = ParametriNote::leggirighe();
    r.pn_colore_copertina = valorecolore(coloremostrato(Label22));
    return r;
}

void PARNOTE1::aggiornafinestra() {
    // Nothing to do when the notebook is closed: its constructor reads the parameters when it next
    // opens.
    if (NOTES* n = NOTES::aperto()) n->applicaparametri();
}

PARNOTE2::PARNOTE2(QWidget* parent) : ParametriNote(PartiNote::Notecards, parent) {
    preparafinestra(this, AltoFinestra::Meta);
    riempi();
}

// Recolours and relabels the cards' tabs at once; the text in the pane is not reloaded.
void PARNOTE2::aggiornafinestra() {
    if (NOTES2* n = NOTES2::aperto()) n->applicaparametri();
}
