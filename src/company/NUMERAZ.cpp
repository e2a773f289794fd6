/*
 * Builds a form of eight text boxes and a tick, and prints numbered sheets from what they hold.
 * The constructor makes the boxes in a loop and then hands them to the named members. On OK stampa
 * gathers the values into DatiNumerazione, has them checked by controllanumerazione, and either
 * reports the error or sends the data to the preview surface. The window stays open after
 * printing, so another range can follow.
 */
#include "company/NUMERAZ.h"

#include "common/controlli.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/numerazione.h"
#include "printing/ANTEP.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

NUMERAZ::NUMERAZ(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NUMERAZ"));
    installaguida(this, QStringLiteral("NUMERAZ"));
    setWindowTitle(QStringLiteral("Intestazione e numerazione fogli"));

    auto* griglia = new QGridLayout;
    // Captions, object names and boxes share one index: 0 to 3 are the heading lines, 4 to 7 the
    // numbers. A new row must go at the same place in both tables.
    static const char* const didascalie[] = {"1° riga",
                                             "2° riga",
                                             "3° riga",
                                             "4° riga",
                                             "Numero iniziale:",
                                             "Numero finale:",
                                             "Stampa numerazione alla colonna numero:",
                                             "Salto righe prima della stampa della 1° riga:"};
    static const char* const nomi[] = {"text1",  "text2",  "text3",  "text4",
                                       "text10", "text11", "text20", "text21"};
    // Number boxes take whole numbers without a sign.
    auto* cifre =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), this);
    std::array<QLineEdit*, 8> caselle{};
    for (int i = 0; i < 8; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(didascalie[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        caselle[i] = new QLineEdit(this);
        caselle[i]->setObjectName(QLatin1String(nomi[i]));
        if (i >= 4) {
            // The pattern also accepts an empty box. Five digits give at most 99999, which fits an
            // int.
            caselle[i]->setValidator(cifre);
            caselle[i]->setMaxLength(5);
            caselle[i]->setMaximumWidth(80);
        }
        Label1[i]->setBuddy(caselle[i]);
        griglia->addWidget(Label1[i], i, 0);
        griglia->addWidget(caselle[i], i, 1);
    }
    // These positions must follow the order of nomi; otherwise a member would point to a box with
    // another caption.
    text1 = caselle[0];
    text2 = caselle[1];
    text3 = caselle[2];
    text4 = caselle[3];
    text10 = caselle[4];
    text11 = caselle[5];
    text20 = caselle[6];
    text21 = caselle[7];

    // The year is put into the caption when the window is built, so a later change of annolavoro
    // does not show here.
    Check1 =
        new QCheckBox(QStringLiteral("Stampa: ") + annolavoro + QStringLiteral("/numero"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    griglia->addWidget(Check1, 8, 0, 1, 2);

    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    auto* pulsanti = rigapulsanti({command1, Command2});

    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addLayout(pulsanti);

    connect(command1, &QPushButton::clicked, this, &NUMERAZ::stampa);
    connect(Command2, &QPushButton::clicked, this, &NUMERAZ::chiudi);
}

void NUMERAZ::stampa() {
    DatiNumerazione dati;
    dati.nomestampa = windowTitle();
    dati.riga1 = text1->text();
    dati.riga2 = text2->text();
    dati.riga3 = text3->text();
    dati.riga4 = text4->text();
    // An empty box converts to 0, which the choice of box below takes as a missing number.
    dati.numeroiniziale = text10->text().toInt();
    dati.numerofinale = text11->text().toInt();
    dati.colonna = text20->text().toInt();
    dati.saltorighe = text21->text().toInt();
    dati.conanno = Check1->isChecked();

    const QString errore = controllanumerazione(dati);
    if (!errore.isEmpty()) {
        messaggio(errore, 48, QString());
        // Picks the box to correct, testing in order. A first number of 0 leads to text10; 10 to 0
        // or 10 to 5 leads to text11; with 1 to 5 the range is fine, so the error is put down to
        // the column.
        QLineEdit* casella = dati.numeroiniziale == 0 ? text10
                             : dati.numerofinale == 0 || dati.numeroiniziale > dati.numerofinale
                                 ? text11
                                 : text20;
        casella->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stampanumerazione(antep().superficie(), dati);
    // Override cursors stack, so this must match the one set before printing, or the hourglass
    // would remain.
    QApplication::restoreOverrideCursor();
}

void NUMERAZ::chiudi() {
    chiudifinestrafiglia(this);
}
