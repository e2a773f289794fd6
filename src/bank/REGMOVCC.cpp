/*
 * Registers bank and cash movements from two entry windows, one for a deposit or withdrawal on a
 * single account and one for a transfer between two. Each constructor builds the boxes, fills the
 * combos from conti_ and connects the register button to registra. registra checks the boxes in
 * turn, stops at the first refusal, and hands the data to registramovimento or registragiroconto.
 * The combos show descriptions only, so conti_ must keep the order it had when they were filled:
 * codicescelto turns the shown text back into a code by position.
 */
#include "bank/REGMOVCC.h"

#include "bank/caselle.h"
#include "bank/movimentibanca.h"
#include "common/allauscita.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The amount a box holds, to the cent as typed.
Importo importocasella(const QLineEdit* casella) {
    // Text that cannot be read as an amount counts as zero, so registra treats it as no amount
    // typed.
    return leggiimporto(casella->text()).value_or(Importo());
}

// The date box's check on leaving it; the focus goes back on a refusal.
bool controllacasella(QLineEdit* casella) {
    // The callers drop the result: what counts on leaving the box is the returned focus, and
    // registra checks the date again.
    QString testo = testodatabanca(casella);
    if (controlladata(testo)) return true;
    rimettifuoco(casella);
    return false;
}

QLineEdit* casellaimporto(QWidget* genitore, const char* nome) {
    QLineEdit* c = creanumero(genitore, nome, 9, 2);
    installaformatoimporto(c);
    installamenumodifica(c);
    c->setText(QStringLiteral("0,00"));
    return c;
}

} // namespace

REGMOVCC::REGMOVCC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGMOVCC"));
    setWindowTitle(QStringLiteral("Registrazione movimenti c/c e cassa contante"));
    auto* g = new QGridLayout(this);
    Combo1 = creacomboconti(this, "Combo1");
    Text1 = creadata(this, "Text1");
    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, this, "Option1", QStringLiteral("&Versamento"));
    Option2 = creaopzione(gruppo, this, "Option2", QStringLiteral("&Prelevamento"));
    Text2 = creacasella(this, "Text2", 50);
    installamenumodifica(Text2);
    Text3 = casellaimporto(this, "Text3");
    Text4 = casellaimporto(this, "Text4");
    g->addWidget(
        creaetichetta(this, "Label1", QStringLiteral("&Conto corrente/Cassa contante"), Combo1), 0,
        0, 1, 2);
    g->addWidget(Combo1, 1, 0, 1, 2);
    g->addWidget(creaetichetta(this, "Label2", QStringLiteral("Da&ta"), Text1), 2, 0);
    g->addWidget(Text1, 3, 0);
    g->addWidget(Option1, 4, 0);
    g->addWidget(Option2, 5, 0);
    g->addWidget(creaetichetta(this, "Label3", QStringLiteral("Descrizione ca&usale"), Text2), 6, 0,
                 1, 2);
    g->addWidget(Text2, 7, 0, 1, 2);
    Label4 = creaetichetta(this, "Label4", QStringLiteral("&Dare"), Text3);
    Label5 = creaetichetta(this, "Label5", QStringLiteral("Av&ere"), Text4);
    g->addWidget(Label4, 8, 0);
    g->addWidget(Label5, 8, 1);
    g->addWidget(Text3, 9, 0);
    g->addWidget(Text4, 9, 1);
    Command1 = creapulsante(this, "Command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    g->addLayout(rigapulsanti({Command1, Command2}), 10, 0, 1, 2);

    // On entry the box is blanked to the mask; if it is left blank, dataodierna is filled in first
    // and controllacasella then runs on the result.
    installadatabanca(
        Text1, true, [] { return dataodierna; }, [this] { controllacasella(Text1); });
    // It shows the working year's empty date before it is entered, as the other windows do.
    mettimascheradata(Text1);
    installaguida(this, QStringLiteral("REGMOVCC"));
    preparafinestra(this);
    conti_ = elencoconti(true);
    riempicomboconti(Combo1, conti_);
    Option1->setChecked(true);
    // The toggled connections are made further down, so checking Option1 above reaches no handler
    // and the boxes are set up by this direct call.
    tipo(true);
    // A switch toggles both radio buttons, one off and one on; acting only on the one turned on
    // runs tipo once, with the new choice.
    connect(Option1, &QRadioButton::toggled, this, [this](bool acceso) {
        if (acceso) tipo(true);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool acceso) {
        if (acceso) tipo(false);
    });
    connect(Command1, &QPushButton::clicked, this, &REGMOVCC::registra);
    pulsantechiusura(Command2, this);
}

// Opens one amount box and closes the other: Dare for a deposit, Avere for a withdrawal. The
// closed box keeps its amount. The description is overwritten with the default for the type, even
// if another had been typed.
void REGMOVCC::tipo(bool versamento) {
    Label4->setEnabled(versamento);
    Text3->setEnabled(versamento);
    Label5->setEnabled(!versamento);
    Text4->setEnabled(!versamento);
    Text2->setText(versamento ? QStringLiteral("Versamento") : QStringLiteral("Prelevamento"));
}

void REGMOVCC::registra() {
    if (importorifiutato(this)) return;
    const auto rifiuta = [](const char* testo) {
        messaggio(QString::fromUtf8(testo), 48, QString());
    };
    if (Combo1->currentText().isEmpty())
        return rifiuta("Non è stato inserito nessun conto corrente");
    if (Text2->text().isEmpty()) return rifiuta("Non è stata inserita nessuna descrizione");
    const Importo dare = importocasella(Text3);
    const Importo avere = importocasella(Text4);
    const Importo zero;
    if (dare == zero && avere == zero) return rifiuta("Non è stato inserito nessun importo");
    // Switching type leaves the old amount in the closed box: 100,00 typed as a deposit, then
    // Prelevamento and 50,00, arrives here as two amounts and is refused.
    if (dare != zero && avere != zero)
        return rifiuta("E' stato inserito sia un importo in dare che in avere");
    // A date box never entered has not been through its focus check, so the date is tested here
    // too.
    QString giorno = testodatabanca(Text1);
    if (!controlladata(giorno)) {
        Text1->setFocus();
        return;
    }
    // The combo takes free text, so a text that is not empty may still match no account;
    // codicescelto then gives an empty code.
    const QString codice = codicescelto(Combo1, conti_);
    if (codice.isEmpty()) return rifiuta("Il conto scelto non è nell'elenco dei conti");
    const QString chiave =
        registramovimento({codice, dataaaaammgg(giorno), Text2->text(), dare, avere});
    if (chiave.isEmpty()) return; // reported; what was typed stays
    // Account, date and description stay for a similar next movement; both amounts go back to
    // zero, so a second press is refused for want of an amount.
    Text3->setText(QStringLiteral("0,00"));
    Text4->setText(QStringLiteral("0,00"));
    Combo1->setFocus();
}

REGMVCC2::REGMVCC2(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGMVCC2"));
    setWindowTitle(QStringLiteral("Registrazione giroconto  c/c e cassa contante"));
    auto* g = new QVBoxLayout(this);
    Text1 = creadata(this, "Text1");
    Combo1 = creacomboconti(this, "Combo1");
    Combo2 = creacomboconti(this, "Combo2");
    Text2 = creacasella(this, "Text2", 50);
    installamenumodifica(Text2);
    Text3 = casellaimporto(this, "Text3");
    g->addWidget(creaetichetta(this, "Label1", QStringLiteral("Da&ta"), Text1));
    g->addWidget(Text1);
    g->addWidget(creaetichetta(this, "Label2", QStringLiteral("&Dare"), Combo1));
    g->addWidget(Combo1);
    g->addWidget(creaetichetta(this, "Label3", QStringLiteral("A&vere"), Combo2));
    g->addWidget(Combo2);
    g->addWidget(creaetichetta(this, "Label4", QStringLiteral("Descrizione ca&usale"), Text2));
    g->addWidget(Text2);
    g->addWidget(creaetichetta(this, "Label5", QStringLiteral("&Importo"), Text3));
    g->addWidget(Text3);
    Command1 = creapulsante(this, "Command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    g->addLayout(rigapulsanti({Command1, Command2}));

    // With false the date survives coming back to the box, which matters because registra ends by
    // putting the focus there.
    installadatabanca(
        Text1, false, [] { return dataodierna; }, [this] { controllacasella(Text1); });
    mettimascheradata(Text1);
    installaguida(this, QStringLiteral("REGMVCC2"));
    preparafinestra(this);
    conti_ = elencoconti(true);
    riempicomboconti(Combo1, conti_);
    riempicomboconti(Combo2, conti_);
    connect(Command1, &QPushButton::clicked, this, &REGMVCC2::registra);
    pulsantechiusura(Command2, this);
}

void REGMVCC2::registra() {
    if (importorifiutato(this)) return;
    const auto rifiuta = [](const char* testo) {
        messaggio(QString::fromUtf8(testo), 48, QStringLiteral("Errore"));
    };
    if (Combo1->currentText().isEmpty() || Combo2->currentText().isEmpty())
        return rifiuta("Non è stato inserito nessun conto corrente");
    // The comparison is on the shown text, before any code is looked up, and stops a transfer from
    // an account to itself.
    if (Combo1->currentText() == Combo2->currentText())
        return rifiuta("Sono stati selezionati due conti uguali");
    if (Text2->text().isEmpty()) return rifiuta("Non è stata inserita nessuna descrizione");
    const Importo importo = importocasella(Text3);
    if (importo == Importo()) return rifiuta("Non è stato inserito nessun importo");
    QString giorno = testodatabanca(Text1);
    if (!controlladata(giorno)) {
        Text1->setFocus();
        return;
    }
    Giroconto giroconto{codicescelto(Combo1, conti_), codicescelto(Combo2, conti_),
                        dataaaaammgg(giorno), Text2->text(), importo};
    if (giroconto.contodare.isEmpty() || giroconto.contoavere.isEmpty())
        return rifiuta("Il conto scelto non è nell'elenco dei conti");
    // An empty dare in the result is taken as a failure: the boxes keep what was typed.
    if (registragiroconto(giroconto).dare.isEmpty()) return;
    // The date and both accounts stay for the next transfer, while the amount and the description
    // have to be entered again.
    Text3->setText(QStringLiteral("0,00"));
    Text2->clear();
    Text1->setFocus();
}
