/*
 * Shows the VAT position of a chosen period as four figures, without printing. OK runs calcola,
 * which reads the period, has calcolasituazioneiva work out the amounts and fills the value
 * labels. Picking another period empties them through svuota, so the figures on screen belong to
 * the period selected. The last caption changes between credit and debit with the sign of the
 * result.
 */
#include "vatsettlement/VIVA.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "vatsettlement/situazione.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace {

QLabel* etichetta(QWidget* genitore, const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// Makes an empty, right-aligned label for a figure and ties it to its caption, which must
// therefore be created first. The text can be selected, so an amount can be copied.
QLabel* valore(QWidget* genitore, const char* nome, QLabel* didascalia) {
    QLabel* l = etichetta(genitore, nome, QString());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(120);
    l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    didascalia->setBuddy(l);
    return l;
}

} // namespace

VIVA::VIVA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VIVA"));
    setWindowTitle(QStringLiteral("Situazione Iva"));
    creaperiodo(this);
    Label1 = etichetta(this, "Label1", QStringLiteral("Saldo prec.:"));
    Label2 = etichetta(this, "Label2", QStringLiteral("Iva acquisti:"));
    Label3 = etichetta(this, "Label3", QStringLiteral("Iva vendite:"));
    Label4 = etichetta(this, "Label4", QStringLiteral("Iva a credito:"));
    Label5 = valore(this, "Label5", Label1);
    Label6 = valore(this, "Label6", Label2);
    Label7 = valore(this, "Label7", Label3);
    Label8 = valore(this, "Label8", Label4);
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);

    auto* griglia = new QGridLayout(this);
    disponiperiodo(griglia, 0);
    griglia->addWidget(Label1, 1, 1);
    griglia->addWidget(Label5, 1, 2);
    griglia->addWidget(Label2, 2, 1);
    griglia->addWidget(Label6, 2, 2);
    griglia->addWidget(Label3, 3, 1);
    griglia->addWidget(Label7, 3, 2);
    griglia->addWidget(linea, 4, 1, 1, 2);
    griglia->addWidget(Label4, 5, 1);
    griglia->addWidget(Label8, 5, 2);
    griglia->addLayout(rigapulsanti({command1, Command2}), 6, 0, 1, 5);

    installaguida(this, QStringLiteral("VIVA"));
    preparafinestra(this);
    Option1->setChecked(true);
    sceglioggi();
    // No figure stays on screen for a period other than the one chosen.
    std::vector<QRadioButton*> opzioni{Option1, Option2};
    // Entry 0 of both lists is skipped: the buttons start at index 1, so that the index matches
    // the number of the month or quarter.
    opzioni.insert(opzioni.end(), mese.begin() + 1, mese.end());
    opzioni.insert(opzioni.end(), trim.begin() + 1, trim.end());
    for (QRadioButton* o : opzioni)
        connect(o, &QRadioButton::toggled, this, [this](bool scelta) {
            // Moving between two buttons emits toggled twice, once for the one released and once
            // for the one taken; reacting to the second is enough.
            if (scelta) svuota();
        });
    connect(command1, &QPushButton::clicked, this, &VIVA::calcola);
    pulsantechiusura(Command2, this);
}

// Clears the amounts alone; Label4 keeps its last caption until calcola sets it again.
void VIVA::svuota() {
    for (QLabel* l : {Label5, Label6, Label7, Label8})
        l->clear();
}

void VIVA::calcola() {
    // A named object lasts until the method returns, the early return included; an unnamed
    // temporary would be destroyed on this very line.
    const Clessidra clessidra;
    // Emptying first means that a failed calculation leaves blanks, not the figures of the
    // previous run.
    svuota();
    SceltaLiquidazione scelta;
    leggiperiodo(scelta);
    // Only the period has been read into scelta; this window offers no interest, pro-rata or
    // rounding, so those fields keep their initial values.
    const SituazioneIva s = calcolasituazioneiva(scelta);
    if (s.fallita) return;
    Label5->setText(formattaimporto(s.precedente));
    Label6->setText(formattaimporto(s.acquisti));
    Label7->setText(formattaimporto(s.vendite));
    // A result of exactly zero counts as credit. The amount is shown without a sign and the
    // caption carries the meaning: a result of -150 appears as 150 beside "Iva a debito:".
    const bool credito = s.risultato >= Importo();
    Label8->setText(formattaimporto(credito ? s.risultato : -s.risultato));
    Label4->setText(credito ? QStringLiteral("Iva a credito:") : QStringLiteral("Iva a debito:"));
}
