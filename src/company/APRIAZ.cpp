/*
 * Collects a new company's details and has its archives created. OK passes the five boxes to
 * creanuovaazienda, whose outcome decides whether the window closes, moves the focus to the box at
 * fault or simply stays open. On success the code the company took is kept in creato, for the
 * caller to read through codicecreato after the dialog is accepted. The year box is also watched
 * through eventFilter, which screens its keys and checks the year when the focus leaves.
 */
#include "company/APRIAZ.h"

#include "common/allauscita.h"
#include "common/codicefiscale.h"
#include "common/controlli.h"
#include "common/guida.h"
#include "common/menupopup.h"
#include "company/nuovaazienda.h"
#include "company/preparafinestra.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

APRIAZ::APRIAZ(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("APRIAZ"));
    setWindowTitle(QStringLiteral("Apertura archivi nuova azienda"));

    text1 = creacasella(this, "text1", 40);
    text2 = creacasella(this, "text2", 40);
    text3 = creacasella(this, "text3", 40);
    text4 = creacasella(this, "text4", 16);
    text5 = creacasella(this, "text5", 4);
    Label1 = creaetichetta(this, "Label1", QStringLiteral("Ragione sociale:"), text1);
    Label2 = creaetichetta(this, "Label2", QStringLiteral("Indirizzo:"), text2);
    Label3 = creaetichetta(this, "Label3", QStringLiteral("Città:"), text3);
    Label4 = creaetichetta(this, "Label4", QStringLiteral("Partita iva/c.f.:"), text4);
    Label5 = creaetichetta(this, "Label5", QStringLiteral("Anno contabile:"), text5);
    text5->setMaximumWidth(text5->fontMetrics().horizontalAdvance(QStringLiteral("00000")) * 2);
    // Lets eventFilter see the year box's keys and focus changes before the box does.
    text5->installEventFilter(this);

    command1 = creapulsante(this, "command1", QStringLiteral("OK"), false);
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"), false);
    // Enter in a box presses "OK", not the button that had the focus last.
    command1->setDefault(true);

    auto* griglia = new QGridLayout;
    // The two arrays run in parallel, so a label and its box must stand at the same position in
    // both.
    QLabel* const etichette[] = {Label1, Label2, Label3, Label4, Label5};
    QLineEdit* const caselle[] = {text1, text2, text3, text4, text5};
    for (int i = 0; i < 5; ++i) {
        griglia->addWidget(etichette[i], i, 0);
        // The year box alone is aligned left, keeping its short width; the others get no alignment
        // and so fill the column.
        griglia->addWidget(caselle[i], i, 1, i == 4 ? Qt::AlignLeft : Qt::Alignment());
    }
    griglia->setColumnMinimumWidth(1, fontMetrics().averageCharWidth() * 42);
    auto* pulsanti = rigapulsanti({command1, Command2});
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(griglia);
    principale->addLayout(pulsanti);

    // The company's own number is checked as the cards check theirs: a warning, nothing stopped.
    allauscita(text4, [this] { controllacodicelasciato(text4->text()); });
    connect(command1, &QPushButton::clicked, this, &APRIAZ::conferma);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    text5->setText(QString::number(QDate::currentDate().year()));
    adjustSize();
    installamenumodifica(this);
    preparafinestra(this, AltoFinestra::Meta);
}

void APRIAZ::conferma() {
    // The values are matched to the fields by position, and all five are QString, so swapping two
    // would still compile and file the data wrongly.
    const DatiNuovaAzienda dati{text1->text(), text2->text(), text3->text(), text4->text(),
                                text5->text()};
    // There is no default case, so a compiler with switch warnings on can point out an outcome
    // added to the enum and not handled here.
    switch (creanuovaazienda(dati, &creato)) {
    case EsitoNuovaAzienda::Creata:
        accept();
        return;
    case EsitoNuovaAzienda::AnnoMancante:
    case EsitoNuovaAzienda::AnnoNonValido:
        QApplication::beep();
        text5->setFocus();
        return;
    case EsitoNuovaAzienda::RagioneSocialeMancante:
        text1->setFocus();
        return;
    // The window stays open with what was typed, so the user can change it or cancel.
    case EsitoNuovaAzienda::GiaRegistrata:
    case EsitoNuovaAzienda::AziendeEsaurite:
        return;
    }
}

// Returning true drops the event before text5 sees it; false lets the box handle it as usual.
bool APRIAZ::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto != text5) return QDialog::eventFilter(oggetto, evento);
    if (evento->type() == QEvent::KeyPress) {
        // Digits only; keys that type nothing (Backspace, arrows, Tab) pass.
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        const QString testo = tasto->text();
        // Control keys carry either no text or an unprintable character, so only printable
        // characters are tested. The explicit '0' to '9' range also refuses digits of other
        // scripts, which isDigit would accept.
        if (!testo.isEmpty() && testo.at(0).isPrint() &&
            !(testo.at(0) >= QLatin1Char('0') && testo.at(0) <= QLatin1Char('9'))) {
            QApplication::beep();
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason &&
               static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
        // Leaving the box warns early about a year a new company would not usually take;
        // "OK" itself accepts up to 2050.
        const int anno = valoreanno(text5->text());
        // 1990 and 2030 themselves pass: 1989 or 2031 beeps and brings the focus back. A value of
        // 0 is let go, without a beep. Switching to another program or opening a context menu is
        // not treated as leaving the box.
        if (anno != 0 && (anno < 1990 || anno > 2030)) {
            QApplication::beep();
            text5->setFocus();
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Returning without calling QDialog is what disables Esc, since the base class would reject the
// dialog.
void APRIAZ::keyPressEvent(QKeyEvent* evento) {
    // Esc does not close the window.
    if (evento->key() == Qt::Key_Escape) return;
    if (evento->key() == Qt::Key_F1) {
        apriguida(QStringLiteral("APRIAZ"));
        return;
    }
    // The base class must still get the other keys: it is what turns Enter into a click on the
    // default button.
    QDialog::keyPressEvent(evento);
}
