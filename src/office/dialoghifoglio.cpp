/*
 * Builds four small dialogs in code and applies their choices to the window that foglioaperto
 * returns. Each constructor creates its controls, fills them from the print settings or the
 * selected range, and connects OK to its own conferma. Each conferma looks the window up again
 * instead of keeping a pointer from the constructor, so with no window open it changes nothing and
 * just closes. The size dialog serves rows or columns according to the shared
 * tipodimensionefoglio, which must be set before construction and is read again on OK.
 */
#include "office/dialoghifoglio.h"

#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/shared.h"
#include "office/Foglio.h"
#include "office/operazioni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The open window's grid, or null when no spreadsheet window is open, so callers have one pointer
// to test.
QTableWidget* sheet() {
    Foglio* f = foglioaperto();
    return f ? f->F1Book1 : nullptr;
}

// Adds the button row and hands both buttons back through the pointers. Annulla is wired here to
// reject, the same for every dialog; OK is left to the constructors because each connects it to a
// different conferma.
void pulsantiok(QDialog* d, QVBoxLayout* colonna, QPushButton** ok, QPushButton** annulla) {
    *ok = creapulsante(d, "command1", QStringLiteral("OK"));
    *annulla = creapulsante(d, "Command2", QStringLiteral("&Annulla"), false);
    colonna->addLayout(rigapulsanti({*ok, *annulla}));
    QObject::connect(*annulla, &QPushButton::clicked, d, &QDialog::reject);
}

// Patterns in Italian notation, comma for decimals and point for thousands: through applicaformato
// "#.##0,0" shows 1234.56 as "1.234,6". Those with no 0 at all, "#" and "#.###", show a zero as
// nothing.
const char* const formati[] = {"general", "#",     "0,0",     "0,00",
                               "0,000",   "#.###", "#.##0,0", "#.##0,00"};

} // namespace

FOGLIO2::FOGLIO2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FOGLIO2"));
    setWindowTitle(QStringLiteral("Impostazioni stampa"));
    auto* colonna = new QVBoxLayout(this);
    auto* griglia = new QGridLayout;
    text1 = creacasella(this, "text1", 255);
    text2 = creacasella(this, "text2", 255);
    aggiungiriga(griglia, 0, "Label1", QStringLiteral("Intestazione"), text1);
    aggiungiriga(griglia, 1, "Label2", QStringLiteral("Piè di pagina"), text2);
    colonna->addLayout(griglia);
    auto* gruppo = new QButtonGroup(this);
    Option7 = creaopzione(gruppo, this, "Option7", QStringLiteral("Orientamento orizzontale"));
    Option8 = creaopzione(gruppo, this, "Option8", QStringLiteral("Orientamento verticale"));
    Check1 = creaspunta(this, "Check1", QStringLiteral("Stampa griglia"));
    colonna->addWidget(Option7);
    colonna->addWidget(Option8);
    colonna->addWidget(Check1);
    pulsantiok(this, colonna, &command1, &Command2);
    installavirgoladecimale(text1);
    installavirgoladecimale(text2);
    installamenumodifica(this);
    // Vertical is the choice that stands when no window is open; otherwise the stored orientation
    // replaces it just below.
    Option8->setChecked(true);
    if (Foglio* f = foglioaperto()) {
        text1->setText(f->stampa.intestazione);
        text2->setText(f->stampa.piedipagina);
        (f->stampa.orizzontale ? Option7 : Option8)->setChecked(true);
        Check1->setChecked(f->stampa.griglia);
    }
    connect(command1, &QPushButton::clicked, this, &FOGLIO2::conferma);
}

void FOGLIO2::conferma() {
    if (Foglio* f = foglioaperto()) {
        f->stampa.intestazione = text1->text();
        f->stampa.piedipagina = text2->text();
        // Two separate tests, so that with neither option checked the stored orientation would
        // stay as it is.
        if (Option7->isChecked()) f->stampa.orizzontale = true;
        if (Option8->isChecked()) f->stampa.orizzontale = false;
        f->stampa.griglia = Check1->isChecked();
    }
    accept();
}

fogliod1::fogliod1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fogliod1"));
    setWindowTitle(QStringLiteral("Larghezza colonna"));
    auto* colonna = new QVBoxLayout(this);
    auto* griglia = new QGridLayout;
    text1 = creanumero(this, "text1", 5, 2);
    Label1 = aggiungiriga(griglia, 0, "Label1", QStringLiteral("Larghezza"), text1);
    colonna->addLayout(griglia);
    pulsantiok(this, colonna, &command1, &Command2);
    installamenumodifica(this);
    Intervallo i;
    QTableWidget* f = sheet();
    const bool selezione = f && intervalloselezionato(*f, &i);
    // With any value other than 1 or 2 the column wording set above stays, no size is read, and
    // conferma applies none.
    if (tipodimensionefoglio == 1) {
        setWindowTitle(QStringLiteral("Altezza riga"));
        Label1->setText(QStringLiteral(" Altezza"));
        // The field shows the first row of the range only: with rows 3 to 7 selected it starts
        // from row 3, although OK gives the one size to all five.
        if (selezione) text1->setText(testocasella(altezzariga(*f, i.riga1)));
    } else if (tipodimensionefoglio == 2) {
        setWindowTitle(QStringLiteral("Larghezza colonna"));
        Label1->setText(QStringLiteral("Larghezza"));
        if (selezione) text1->setText(testocasella(larghezzacolonna(*f, i.colonna1)));
    }
    connect(command1, &QPushButton::clicked, this, &fogliod1::conferma);
}

void fogliod1::conferma() {
    double valore = valorenumero(text1);
    // The upper limit is also written back to the field, so 40000 becomes 32000 in both; a
    // negative entry is raised to 0 in the value alone.
    if (valore > 32000) {
        valore = 32000;
        text1->setText(QStringLiteral("32000"));
    }
    // A size below nothing is nothing.
    valore = std::max(0.0, valore);
    Intervallo i;
    QTableWidget* f = sheet();
    if (f && intervalloselezionato(*f, &i)) {
        if (tipodimensionefoglio == 1) impostaaltezza(*f, i.riga1, i.riga2, valore);
        if (tipodimensionefoglio == 2) impostalarghezza(*f, i.colonna1, i.colonna2, valore);
    }
    accept();
}

// The list is only a shortcut for filling Text1. The pattern is taken from Text1 on OK, so one
// typed by hand counts as much as one picked.
fogliod2::fogliod2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fogliod2"));
    setWindowTitle(QStringLiteral("Formato numero"));
    auto* colonna = new QVBoxLayout(this);
    LIst1 = new QListWidget(this);
    LIst1->setObjectName(QStringLiteral("LIst1"));
    for (const char* f : formati)
        LIst1->addItem(QString::fromLatin1(f));
    colonna->addWidget(LIst1);
    auto* griglia = new QGridLayout;
    Text1 = creacasella(this, "Text1", 255);
    aggiungiriga(griglia, 0, "Label1", QStringLiteral("Formato "), Text1);
    colonna->addLayout(griglia);
    pulsantiok(this, colonna, &command1, &Command2);
    installamenumodifica(this);
    if (QTableWidget* f = sheet()) Text1->setText(formatodellaselezione(*f));
    // Picking a pattern replaces whatever Text1 held, the selection's own format included.
    connect(LIst1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* voce) { Text1->setText(voce->text()); });
    connect(command1, &QPushButton::clicked, this, &fogliod2::conferma);
}

void fogliod2::conferma() {
    if (QTableWidget* f = sheet()) {
        // "general" is the plain number: the cell keeps no pattern.
        const QString formato = Text1->text();
        // compare answers 0 on a match, so the pattern goes through when it differs and a null
        // string takes its place for "general" in capitals or not.
        formatoselezione(*f,
                         formato.compare(u"general", Qt::CaseInsensitive) ? formato : QString());
        // A table paints its cells on the viewport, so the repaint is asked of that and not of the
        // table itself.
        f->viewport()->update();
    }
    accept();
}

fogliod3::fogliod3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fogliod3"));
    setWindowTitle(QStringLiteral("Ordinamento"));
    auto* colonna = new QVBoxLayout(this);
    auto* griglia = new QGridLayout;
    combo1 = creacombo(this, "combo1");
    aggiungiriga(griglia, 0, "Label1", QStringLiteral("Chiave"), combo1);
    colonna->addLayout(griglia);
    // Two groups keep the direction independent of the row or column choice; radio buttons under
    // one parent would otherwise exclude each other, leaving one of the four checked.
    auto* righe = new QButtonGroup(this);
    Option1 = creaopzione(righe, this, "Option1", QStringLiteral("Per riga"));
    Option2 = creaopzione(righe, this, "Option2", QStringLiteral("Per colonna"));
    auto* verso = new QButtonGroup(this);
    Option3 = creaopzione(verso, this, "Option3", QStringLiteral("Crescente"));
    Option4 = creaopzione(verso, this, "Option4", QStringLiteral("Decrescente"));
    for (QRadioButton* o : {Option1, Option2, Option3, Option4})
        colonna->addWidget(o);
    Option1->setChecked(true);
    Option3->setChecked(true);
    pulsantiok(this, colonna, &command1, &Command2);
    // Has to come after Option1 is checked, since the list depends on it. setChecked does not emit
    // clicked, so the first filling needs this direct call.
    riempichiavi();
    connect(Option1, &QRadioButton::clicked, this, &fogliod3::riempichiavi);
    connect(Option2, &QRadioButton::clicked, this, &fogliod3::riempichiavi);
    connect(command1, &QPushButton::clicked, this, &fogliod3::conferma);
}

// Run again at each click on Option1 or Option2. For rows 2 to 9 and columns 3 to 5 it offers 3,
// 4, 5 when sorting by rows and 2 to 9 when sorting by columns. With no selection the list stays
// empty.
void fogliod3::riempichiavi() {
    combo1->clear();
    Intervallo i;
    QTableWidget* f = sheet();
    if (!f || !intervalloselezionato(*f, &i)) return;
    const bool perrighe = Option1->isChecked();
    for (int n = perrighe ? i.colonna1 : i.riga1; n <= (perrighe ? i.colonna2 : i.riga2); ++n)
        combo1->addItem(QString::number(n));
    combo1->setCurrentIndex(0);
}

void fogliod3::conferma() {
    bool numero = false;
    const double letto = combo1->currentText().toDouble(&numero);
    // An empty list or a text that is no number gives key 0. The size is tested before the
    // conversion, so a huge number never reaches the cast to int.
    int chiave = numero && std::fabs(letto) < 32768 ? static_cast<int>(std::lround(letto)) : 0;
    // The sign carries the direction, as ordina takes no separate argument for it: key 4
    // descending is passed as -4.
    if (Option4->isChecked()) chiave = -chiave;
    Intervallo i;
    QTableWidget* f = sheet();
    if (f && intervalloselezionato(*f, &i)) ordina(*f, i, Option1->isChecked(), chiave);
    accept();
}
