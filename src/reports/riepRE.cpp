/*
 * Collects the section RE figures for a range of dates and prints them with or without the
 * accounts behind each line. The dates are checked first, then raccogliquadrore does all the
 * reading in one call. Its result can rule out printing in two ways, a failed read or a document
 * of uncertain year, and both are tested before the pages are made.
 */
#include "reports/riepRE.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "printing/rapporto.h"
#include "reports/intervallo.h"
#include "reports/riepilogore.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

riepRE::riepRE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("riepRE"));
    setWindowTitle(QStringLiteral("Riepilogo dati quadro RE"));
    text1 = creadata(this, "text1");
    text2 = creadata(this, "text2");
    Text3 = creadata(this, "Text3");
    Check2 = creaspunta(this, "Check2", QStringLiteral("Riepilogo dettagliato conti"));
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di stampa"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    disponiriepilogo(this, QStringLiteral("(registrazioni del registro incassi/pagamenti)"), text1,
                     text2, Text3, {Check2, Check1}, command1, Command2);
    // The default range is the full working year, which raccogliquadrore handles by reading the
    // registers whole; a narrower range such as 01/02 to 31/12 goes through the date index
    // instead.
    text1->setText(QStringLiteral("01/01/") + annolavoro);
    text2->setText(QStringLiteral("31/12/") + annolavoro);
    Text3->setText(dataodierna);
    installamenumodifica(this);
    installaguida(this, QStringLiteral("riepRE"));
    preparafinestra(this);
    connect(command1, &QPushButton::clicked, this, &riepRE::stampariepilogore);
    pulsantechiusura(Command2, this);
}

void riepRE::stampariepilogore() {
    if (!intervallovalido(text1, text2)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DatiQuadroRE dati =
        raccogliquadrore(dataaaaammgg(text1->text()), dataaaaammgg(text2->text()));
    QApplication::restoreOverrideCursor();
    // Tested before the uncertain document, since figures cut short by a failed read are no basis
    // for either a message about them or a print.
    if (dati.fallita) return;
    // Set when an invoice is found with the same number and document in both this year's and the
    // previous year's register; the user is told which one, and nothing is printed.
    if (dati.incerto) {
        messaggio(messaggioincerto(*dati.incerto), 48, QString());
        return;
    }
    const TestataQuadroRE testata{Text3->text(), text1->text(), text2->text()};
    // The detail choice affects only the layout: the amounts per account and per line are
    // collected either way.
    const bool dettaglio = Check2->isChecked();
    stampapagine(
        windowTitle(),
        pagineadatte([&](int righe) { return paginequadrore(dati, testata, dettaglio, righe); },
                     righepagina),
        Check1->isChecked());
}
