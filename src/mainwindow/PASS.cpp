/*
 * Runs the dialog that asks for the password held in letturadataz and returns Accepted once
 * verificapassword takes the typed text. OK leads to conferma, which counts wrong entries in
 * contatore2; one too many, or closing the window, calls terminaprogramma and returns Rejected.
 */
#include "mainwindow/PASS.h"

#include "common/archivi.h"
#include "common/controlli.h"
#include "common/guida.h"
#include "common/menupopup.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "mainwindow/fineprogramma.h"
#include "mainwindow/password.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int tentativi = 5; // wrong entries allowed; the next one ends the program

} // namespace

PASS::PASS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PASS"));
    setWindowTitle(QStringLiteral("Password"));
    text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->setEchoMode(QLineEdit::Password);
    text1->setMaxLength(15);
    text1->setAccessibleName(QStringLiteral("Password"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    command1->setDefault(true);
    auto* riga = new QHBoxLayout(this);
    riga->addWidget(text1);
    riga->addWidget(command1);
    connect(command1, &QPushButton::clicked, this, &PASS::conferma);

    // The counter is not a member of this class and may hold an earlier value, so each new window
    // starts it again from zero.
    contatore2 = 0;
    adjustSize();
    installamenumodifica(this);
    preparafinestra(this, AltoFinestra::Meta);
}

void PASS::conferma() {
    if (verificapassword(letturadataz.password, text1->text())) {
        accept();
        return;
    }
    QApplication::beep();
    text1->clear();
    if (++contatore2 > tentativi) {
        terminaprogramma();
        // done is called on the base class because reject here would call terminaprogramma a
        // second time.
        QDialog::done(QDialog::Rejected);
        return;
    }
    text1->setFocus();
}

void PASS::reject() {
    terminaprogramma();
    QDialog::reject();
}

void PASS::keyPressEvent(QKeyEvent* evento) {
    // QDialog would turn Escape into reject, and that ends the program.
    if (evento->key() == Qt::Key_Escape) return;
    if (evento->key() == Qt::Key_F1) {
        apriguida(QStringLiteral("PASS"));
        return;
    }
    QDialog::keyPressEvent(evento);
}
