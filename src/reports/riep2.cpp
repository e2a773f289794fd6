/*
 * Lets the user choose a range of dates and prints revenues and costs summed by mastro. OK first
 * checks the range; then the chart's entries are loaded, the registered rows are added into them,
 * and the result is laid out in pages for preview or print. One read outcome runs through both
 * reads and is looked at once, before anything is printed.
 */
#include "reports/riep2.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/menupopup.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "printing/rapporto.h"
#include "reports/costiricavi.h"
#include "reports/intervallo.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

riep2::riep2(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("riep2"));
    setWindowTitle(QStringLiteral("Stampa riepilogo generale costi e ricavi"));
    text1 = creadata(this, "text1");
    text2 = creadata(this, "text2");
    Text3 = creacasella(this, "Text3", 10);
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di stampa"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    disponiriepilogo(this, QStringLiteral("(registrazioni del registro iva acquisti/vendite)"),
                     text1, text2, Text3, {Check1}, command1, Command2);
    // The range starts as 1 January of the working year up to today.
    text1->setText(QStringLiteral("01/01/") + annolavoro);
    text2->setText(dataodierna);
    Text3->setText(dataodierna);
    installamenumodifica(this);
    installaguida(this, QStringLiteral("riep2"));
    preparafinestra(this);
    connect(command1, &QPushButton::clicked, this, [this] {
        if (intervallovalido(text1, text2)) stampariepilogo();
    });
    pulsantechiusura(Command2, this);
}

void riep2::stampariepilogo() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EsitoLettura esito;
    std::vector<VoceRiepilogo> mastri = vocipiano(QStringLiteral("m"), esito);
    // The true flag sums by mastro and must match the "m" entries loaded above; account entries
    // would need false.
    sommaregistri(mastri, dataaaaammgg(text1->text()), dataaaaammgg(text2->text()), true, esito);
    // The normal cursor is back before a failure is told or the print begins.
    QApplication::restoreOverrideCursor();
    if (esito.riporta()) return;
    const TestataRiepilogo testata{Text3->text(), text1->text(), text2->text()};
    // The lambda lays out the sums already held for whatever page length it is given, so no
    // register is read again; it refers to locals, which live until the call returns.
    stampapagine(windowTitle(),
                 pagineadatte([&](int righe) { return paginecostiricavi(mastri, testata, righe); },
                              righepagina),
                 Check1->isChecked());
}
