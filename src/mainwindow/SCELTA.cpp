/*
 * Lets the user pick the company and the year to work on. caricaaziende fills the company list, a
 * change of its index makes sceltaazienda fill the years, and conferma checks the pair, puts it in
 * use, asks for the password if there is one and completes the opening. With an empty register the
 * window offers nuovaazienda, which reloads the list and selects the company just made. Leaving
 * through reject ends the program, so a caller can go on only after Accepted.
 */
#include "mainwindow/SCELTA.h"

#include "common/archivi.h"
#include "common/controlli.h"
#include "common/guida.h"
#include "common/menupopup.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/APRIAZ.h"
#include "company/preparafinestra.h"
#include "mainwindow/PASS.h"
#include "mainwindow/fineprogramma.h"
#include "mainwindow/sceltaazienda.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QComboBox* scelta(QWidget* genitore, const char* nome) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(true);
    // Text typed in the editable box is not added to the list on Enter.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

SCELTA::SCELTA(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SCELTA"));
    setWindowTitle(QStringLiteral("Scelte iniziali"));

    Combo1 = scelta(this, "Combo1");
    Combo1->setMinimumContentsLength(40);
    Combo2 = scelta(this, "Combo2");
    Combo2->setMinimumContentsLength(6);
    Label1 = creaetichetta(this, "Label1", QStringLiteral("Azienda"), Combo1);
    Label2 = creaetichetta(this, "Label2", QStringLiteral("Anno di lavoro"), Combo2);
    Label3 = new QLabel(QStringLiteral("Nessuna azienda registrata."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("Nuova azienda"));

    auto* griglia = new QGridLayout(this);
    griglia->addWidget(Label1, 0, 0);
    griglia->addWidget(Combo1, 0, 1, 1, 2);
    griglia->addWidget(Label2, 1, 0);
    griglia->addWidget(Combo2, 1, 1, Qt::AlignLeft);
    griglia->addWidget(Label3, 2, 0, 1, 3);
    auto* pulsanti = rigapulsanti({Command2, command1});
    griglia->addLayout(pulsanti, 3, 0, 1, 3);

    // An editable combo keeps Enter for itself: here it presses "OK", as on the button.
    for (QComboBox* c : {Combo1, Combo2})
        c->installEventFilter(this);
    // Connected before the first selection below, which relies on this signal to fill the years.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &SCELTA::sceltaazienda);
    connect(command1, &QPushButton::clicked, this, &SCELTA::conferma);
    connect(Command2, &QPushButton::clicked, this, &SCELTA::nuovaazienda);

    caricaaziende();
    // From the menu the company in use is the one offered; at start-up the one used last.
    const QString offerta =
        codiceazienda.isEmpty() ? ultimaazienda() : letturadataz.ragione_sociale;
    // findText gives -1 when the name is not in the list; both boxes then stay empty.
    const int preselezione = Combo1->findText(offerta, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (preselezione >= 0) Combo1->setCurrentIndex(preselezione);

    adjustSize();
    installamenumodifica(this);
    preparafinestra(this, AltoFinestra::Meta);
}

void SCELTA::caricaaziende() {
    {
        // Adding entries to an empty combo makes Qt select the first one, which would load the
        // years of a company nobody chose. The signals are held until the index is back at -1;
        // from there even selecting entry 0 counts as a change and reaches sceltaazienda.
        const QSignalBlocker blocco(Combo1);
        Combo1->clear();
        Combo1->addItems(elencoaziende());
        Combo1->setCurrentIndex(-1);
    }
    Combo2->clear();
    // An empty register leaves one way forward: a new company.
    const bool vuoto = Combo1->count() == 0;
    Label3->setVisible(vuoto);
    Command2->setVisible(vuoto);
    command1->setDefault(!vuoto);
    Command2->setDefault(vuoto);
    if (vuoto) Command2->setFocus();
}

void SCELTA::sceltaazienda() {
    const QString nome = Combo1->currentText();
    if (nome.isEmpty()) return;
    Combo2->clear();
    const QStringList anni = annidisponibili(nome);
    Combo2->addItems(anni);
    // annopreferito gives an index into anni, so the combo must hold the years in that same order.
    Combo2->setCurrentIndex(annopreferito(anni));
}

void SCELTA::conferma() {
    // The texts are read and not the indexes, because both boxes accept typing.
    const QString nome = Combo1->currentText();
    const QString anno = Combo2->currentText();
    if (nome.isEmpty() || anno.isEmpty()) return;
    QString codice;
    if (!provaaziendaanno(nome, anno, &codice)) return;
    // The company is put in use before its password is tested, as both the test and PASS read
    // letturadataz; completaaziendaanno waits until the password is accepted.
    impostaaziendaanno(codice, anno);
    if (!letturadataz.password.isEmpty()) {
        PASS password(this);
        // The password window ends the program unless the right password is typed.
        if (password.exec() != QDialog::Accepted) {
            // PASS has already called terminaprogramma, and reject would call it again.
            QDialog::done(QDialog::Rejected);
            return;
        }
    }
    completaaziendaanno();
    accept();
}

void SCELTA::nuovaazienda() {
    APRIAZ nuova(this);
    if (nuova.exec() != QDialog::Accepted) return;
    const QString nome = nuova.text1->text();
    caricaaziende();
    Combo1->setCurrentIndex(Combo1->findText(nome, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void SCELTA::reject() {
    terminaprogramma();
    QDialog::reject();
}

bool SCELTA::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && (oggetto == Combo1 || oggetto == Combo2)) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter)) {
            // click leads to conferma just as the mouse does, and returning true stops the key
            // here, so the dialog's default button does not act on it as well.
            command1->click();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void SCELTA::keyPressEvent(QKeyEvent* evento) {
    // Only the close box leaves the window without a choice.
    if (evento->key() == Qt::Key_Escape) return;
    if (evento->key() == Qt::Key_F1) {
        apriguida(QStringLiteral("SCELTA"));
        return;
    }
    QDialog::keyPressEvent(evento);
}
