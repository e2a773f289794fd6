/*
 * Asks for an account and a range of dates, then prints or previews the card of that account. The
 * name is checked with contoscheda both on leaving the box and again at OK. stampascheda goes on
 * to check the dates, read the rows and pass the finished pages to the printing, and it stops
 * without printing at the first check that fails.
 */
#include "reports/STASCHE.h"

#include "common/allauscita.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "printing/rapporto.h"
#include "reports/intervallo.h"
#include "reports/schedacontabile.h"
#include "tables/casellanome.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

STASCHE::STASCHE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("STASCHE"));
    setWindowTitle(QStringLiteral("Scheda contabile"));
    text1 = creacasella(this, "text1", 30);
    text2 = creadata(this, "text2");
    text3 = creadata(this, "text3");
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di stampa"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    auto* griglia = new QGridLayout;
    aggiungiriga(griglia, 0, "Label7", QStringLiteral("Conto"), text1);
    aggiungiriga(griglia, 1, "Label1", QStringLiteral("Dalla data:"), text2);
    aggiungiriga(griglia, 2, "Label2", QStringLiteral("Alla data:"), text3);
    griglia->addWidget(Check1, 3, 0, 1, 2);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(griglia);
    corpo->addLayout(rigapulsanti({command1, Command2}));
    // The range is proposed from 1 January of annolavoro; both dates can be changed before OK.
    text2->setText(QStringLiteral("01/01/") + annolavoro);
    text3->setText(dataodierna);
    casella1_ = new CasellaNome(text1, GenereNome::Conti);
    installamenumodifica(this);
    installaguida(this, QStringLiteral("STASCHE"));
    preparafinestra(this);
    // An empty box may be left without a beep, and stampascheda does nothing with it. A name that
    // contoscheda does not know brings the focus back.
    connect(casella1_, &CasellaNome::uscita, this, [this] {
        if (text1->text().isEmpty() || contoscheda(text1->text())) return;
        QApplication::beep();
        rimettifuoco(text1);
    });
    connect(command1, &QPushButton::clicked, this, &STASCHE::stampascheda);
    pulsantechiusura(Command2, this);
}

void STASCHE::stampascheda() {
    if (text1->text().isEmpty()) return;
    const auto conto = contoscheda(text1->text());
    if (!conto) {
        QApplication::beep();
        text1->setFocus();
        return;
    }
    // Copied at once because letturapc is shared, and a later read of an account could replace it.
    const QString nome = letturapc.descrizione;
    if (!intervallovalido(text2, text3)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto righe =
        righescheda(*conto, dataaaaammgg(text2->text()), dataaaaammgg(text3->text()));
    // Restored before the result is tested, so that a failed read does not leave the wait cursor
    // on.
    QApplication::restoreOverrideCursor();
    if (!righe) return;
    // The layout is passed as a function of n, so the same rows can be laid out for another n
    // without being read again.
    stampapagine(windowTitle(),
                 pagineadatte([&](int n) { return paginescheda(*righe, nome, n); }, righepagina),
                 Check1->isChecked());
    text1->setFocus();
}
