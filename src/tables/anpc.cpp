/*
 * Deletes one chart entry chosen by name, after a confirmation in anpc1. The name is checked first
 * by controlla, when the box is left or an F5 lookup ends, and again in full by elimina.
 * rifiutato_ links the two, so that a refusal already shown is not repeated. The code of the entry
 * travels from the checks to the deletion through the shared chiavetrovata.
 */
#include "tables/anpc.h"

#include "common/allauscita.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "tables/casellanome.h"
#include "tables/pianoconti.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

anpc::anpc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("anpc"));
    setWindowTitle(QStringLiteral("Annullamento voce del piano dei conti"));
    setModal(true);

    auto* etichetta = new QLabel(QStringLiteral("Mastro/Conto"), this);
    text1 = new QLineEdit(this);
    command1 = new QPushButton(QStringLiteral("&Elimina"), this);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    text1->setObjectName(QStringLiteral("text1"));
    command1->setObjectName(QStringLiteral("command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    etichetta->setBuddy(text1);
    text1->setMaxLength(30);
    // Buttons in a QDialog are auto-default, so Enter in the text box would otherwise press one of
    // them, possibly the delete button.
    command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    installamenumodifica(text1);

    auto* griglia = new QGridLayout(this);
    griglia->addWidget(etichetta, 0, 0, 1, 2);
    griglia->addWidget(text1, 1, 0, 1, 2);
    griglia->addWidget(command1, 2, 0);
    griglia->addWidget(Command2, 2, 1);
    resize(420, 140);

    installaguida(this, QStringLiteral("anpc"));
    preparafinestra(this, AltoFinestra::Meta);

    casella1 = new CasellaNome(text1, GenereNome::Tutti);
    casella1->impostachiudeconesc(true);
    connect(casella1, &CasellaNome::uscita, this, [this] {
        // An empty box may be left freely, for example to reach the cancel button.
        if (!text1->text().isEmpty()) controlla();
    });
    connect(casella1, &CasellaNome::ricercafatta, this, &anpc::controlla);
    // Any change of the text, typed or set by the lookup, drops the remembered refusal, so elimina
    // checks the new name.
    connect(text1, &QLineEdit::textChanged, this, [this] { rifiutato_.clear(); });
    connect(command1, &QPushButton::clicked, this, &anpc::elimina);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// The box loses the focus while the dialog's base deletes it, once this window is gone: its
// check must not run then.
anpc::~anpc() {
    // With null for signal and slot, all connections from the box to this window go, including the
    // lambda on uscita, which has this window as its context.
    disconnect(casella1, nullptr, this, nullptr);
}

void anpc::controlla() {
    const EsitoAnnullamentoPc esito = controllapredefinito(text1->text());
    if (esito == EsitoAnnullamentoPc::Permesso) return;
    // An unknown name only beeps. A predefined one has already shown its message, so its text is
    // remembered for elimina. In both cases the focus goes back to the box.
    if (esito == EsitoAnnullamentoPc::Nessuna)
        QApplication::beep();
    else
        rifiutato_ = text1->text();
    rimettifuoco(text1);
}

void anpc::elimina() {
    // With nothing typed, the delete button just closes the window.
    if (text1->text().isEmpty()) {
        reject();
        return;
    }
    // The click that left the box has just shown the refusal.
    if (text1->text() == rifiutato_) return;
    // Otherwise the predefined check runs here as well.
    if (controllaannullamento(text1->text()) != EsitoAnnullamentoPc::Permesso) return;
    // Copied at once, since exec() below runs an event loop in which the shared value could
    // change. The lambda keeps its own copy.
    const QString codice = chiavetrovata;
    anpc1 conferma(text1->text(), this);
    connect(conferma.command1, &QPushButton::clicked, &conferma, [&conferma, codice] {
        annullavocepc(codice);
        conferma.accept();
    });
    conferma.exec();
    // The window closes whether the deletion was confirmed or cancelled; the entry is deleted only
    // in the OK handler above.
    accept();
}

void anpc::done(int risultato) {
    // accept() and reject() both end in done(), so the status line is cleared on either way out.
    puliscistato();
    QDialog::done(risultato);
}

anpc1::anpc1(const QString& nome, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("anpc1"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("Conferma annullamento:"), this);
    Label2 = new QLabel(nome, this);
    // QLabel guesses the format by default, and a name that looks like markup would be shown as
    // rich text.
    Label2->setTextFormat(Qt::PlainText);
    command1 = new QPushButton(QStringLiteral("OK"), this);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    command1->setObjectName(QStringLiteral("command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* griglia = new QGridLayout(this);
    griglia->addWidget(Label1, 0, 0, 1, 2);
    griglia->addWidget(Label2, 1, 0, 1, 2);
    griglia->addWidget(command1, 2, 0);
    griglia->addWidget(Command2, 2, 1);
    installaguida(this, QStringLiteral("anpc1"));
    preparafinestra(this);
    // Only the cancel button is wired here. The caller connects command1, so this dialog does not
    // know what OK does and must be given that handler before exec().
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}
