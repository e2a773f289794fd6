/*
 * Changes the company password in two stages. The window opens with the new password, its
 * confirmation and OK switched off; when the focus leaves text1 the event filter runs
 * lasciaattuale, which checks the entry against letturadataz and, if it fits, has abilita switch
 * them on. conferma then compares the two new entries and passes what formapassword makes of them
 * to salvapassword. The window is accepted when that call returns true.
 */
#include "mainwindow/PASSW.h"

#include "common/archivi.h"
#include "common/controlli.h"
#include "common/guida.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "company/preparafinestra.h"
#include "mainwindow/MESSAGG.h"
#include "mainwindow/password.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* casella(QWidget* genitore, const char* nome) {
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEchoMode(QLineEdit::Password);
    c->setMaxLength(15);
    return c;
}

} // namespace

PASSW::PASSW(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PASSW"));
    setWindowTitle(QStringLiteral("Cambio password"));
    text1 = casella(this, "text1");
    text2 = casella(this, "text2");
    text3 = casella(this, "text3");
    Label1 = creaetichetta(this, "Label1", QStringLiteral("Password attuale"), text1);
    Label2 = creaetichetta(this, "Label2", QStringLiteral("Nuova password"), text2);
    Label3 = creaetichetta(this, "Label3", QStringLiteral("Conferma password"), text3);
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    Command3 = new QPushButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setFixedSize(twipsapixel(105), twipsapixel(240));
    Command3->setAccessibleName(QStringLiteral("Password attuale"));

    auto* griglia = new QGridLayout;
    griglia->addWidget(Label1, 0, 0);
    griglia->addWidget(text1, 0, 1);
    griglia->addWidget(Command3, 0, 2);
    griglia->addWidget(Label2, 1, 0);
    griglia->addWidget(text2, 1, 1);
    griglia->addWidget(Label3, 2, 0);
    griglia->addWidget(text3, 2, 1);
    auto* pulsanti = rigapulsanti({command1, Command2});
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(griglia);
    principale->addLayout(pulsanti);
    // Command3 comes right after text1 because the boxes that follow start disabled: Tab needs an
    // enabled stop there, and reaching it takes the focus from text1, which starts the check.
    setTabOrder(text1, Command3);
    setTabOrder(Command3, text2);
    setTabOrder(text2, text3);
    setTabOrder(text3, command1);
    setTabOrder(command1, Command2);

    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(text2), static_cast<QWidget*>(text3),
                       static_cast<QWidget*>(command1)})
        w->setEnabled(false);
    // Qt makes push buttons in a dialog auto-default, so Enter typed in a box could press one of
    // them.
    for (QPushButton* p : {command1, Command2, Command3})
        p->setAutoDefault(false);

    text1->installEventFilter(this);
    connect(command1, &QPushButton::clicked, this, &PASSW::conferma);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    installamenumodifica(this);
    preparafinestra(this, AltoFinestra::Meta);
}

// A popup menu opened over text1 takes the focus too, and its reason is left out so that the menu
// does not start the check on a half-typed entry. The event is only watched: text1 still handles
// its own loss of focus.
bool PASSW::eventFilter(QObject* oggetto, QEvent* evento) {
    // Leaving the box, not the window: switching to another window checks nothing.
    if (oggetto == text1 && evento->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
        lasciaattuale();
    return QDialog::eventFilter(oggetto, evento);
}

void PASSW::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {
        apriguida(QStringLiteral("PASSW"));
        return;
    }
    QDialog::keyPressEvent(evento);
}

// An empty box opens the new fields when no password is set; when one is set it changes nothing
// and does not beep, so the user can still go to "Annulla". A right entry opens the fields, and
// anything else is cleared and brings the focus back.
void PASSW::lasciaattuale() {
    const bool conpassword = !letturadataz.password.isEmpty();
    if (text1->text().isEmpty()) {
        if (!conpassword) abilita();
        return;
    }
    if (conpassword && verificapassword(letturadataz.password, text1->text())) {
        abilita();
        return;
    }
    // Without a password there is nothing to type; with one, it was not the right one.
    QApplication::beep();
    text1->clear();
    text1->setFocus();
}

void PASSW::abilita() {
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(text2), static_cast<QWidget*>(text3),
                       static_cast<QWidget*>(command1)})
        w->setEnabled(true);
    // This has to follow the loop, since a disabled box cannot take the focus.
    text2->setFocus();
}

void PASSW::conferma() {
    // The raw entries are compared, so "abc" and "abc " count as different.
    if (text3->text() != text2->text()) {
        messaggio(QStringLiteral("La nuova password e la conferma password non sono uguali"), 48,
                  QString());
        text2->setFocus();
        return;
    }
    // The two are equal here: both empty after trimming removes the password.
    if (salvapassword(formapassword(text2->text()))) accept();
}
