/*
 * Prints the amounts registered up to a date beside the budget of a chosen month, by mastro or by
 * account. OK checks the date and picks one of two entry points, which differ only in the flag
 * they hand to the common routine. That routine loads the entries, fills in their budgets, adds
 * the registered rows and prints, unless a read failed on the way.
 */
#include "reports/riep3.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/menupopup.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "printing/rapporto.h"
#include "reports/costiricavi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

riep3::riep3(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("riep3"));
    setWindowTitle(QStringLiteral("Stampa bilancio previsionale"));
    text2 = creadata(this, "text2");
    QStringList mesi;
    for (int i = 1; i <= 12; ++i)
        mesi.append(QString::number(i));
    Combo1 = creacombo(this, "Combo1", mesi);
    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, this, "Option1", QStringLiteral("Mastri"));
    Option2 = creaopzione(gruppo, this, "Option2", QStringLiteral("Conti"));
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di stampa"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    auto* griglia = new QGridLayout;
    aggiungiriga(griglia, 0, "Label1", QStringLiteral("Registrazioni fino alla data:"), text2);
    aggiungiriga(griglia, 1, "Label2", QStringLiteral("Bil. previsionale mese:"), Combo1);
    griglia->addWidget(Option1, 2, 0);
    griglia->addWidget(Option2, 2, 1);
    griglia->addWidget(Check1, 3, 0, 1, 2);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(griglia);
    corpo->addLayout(rigapulsanti({command1, Command2}));
    text2->setText(dataodierna);
    // The month is cut from today's dd/mm/yyyy text: "15/04/2024" gives 4, thus index 3, the item
    // "4". The clamp keeps the index within the twelve items, even when the text yields 0.
    Combo1->setCurrentIndex(std::clamp(dataodierna.mid(3, 2).toInt(), 1, 12) - 1);
    // One choice must be set from the start, since OK does nothing when neither option is checked.
    Option1->setChecked(true);
    installamenumodifica(this);
    installaguida(this, QStringLiteral("riep3"));
    preparafinestra(this);
    connect(command1, &QPushButton::clicked, this, [this] {
        // Only the end date is checked, as this report has no start date.
        QString data = text2->text();
        if (!controlladata(data)) {
            text2->setFocus();
            return;
        }
        if (Option1->isChecked())
            stampabilanciomastri();
        else if (Option2->isChecked())
            stampabilancioconti();
    });
    pulsantechiusura(Command2, this);
}

void riep3::stampabilanciomastri() {
    stampa(true);
}

void riep3::stampabilancioconti() {
    stampa(false);
}

// The flag decides both which entries are loaded and how rows are matched to them. The two must
// agree: rows summed by mastro find no place among account entries.
void riep3::stampa(bool mastri) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EsitoLettura esito;
    std::vector<VoceRiepilogo> voci =
        vocipiano(mastri ? QStringLiteral("m") : QStringLiteral("cc"), esito);
    // The combo's items are the plain numbers 1 to 12, so the text converts straight to the month
    // leggiprevisioni expects.
    leggiprevisioni(voci, Combo1->currentText().toInt(), esito);
    // The empty start leaves the range open, so everything registered up to the date counts, not
    // just the budget's month.
    sommaregistri(voci, QString(), dataaaaammgg(text2->text()), mastri, esito);
    QApplication::restoreOverrideCursor();
    // A failed read is told here and ends the run, so no partial comparison is printed.
    if (esito.riporta()) return;
    stampapagine(windowTitle(),
                 pagineadatte([&](int righe) { return paginebilancio(voci, righe); }, righepagina),
                 Check1->isChecked());
}
