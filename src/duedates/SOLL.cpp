/*
 * Builds the window for payment reminder letters: twelve lines of text, the letter's date, the due
 * date limit, and the choice between one client and a general run. Its defaults come from
 * letturaparam and dataodierna, so both must be filled before the window is created. On OK,
 * stampa() collects the lines, the skip and the letter's date through testo() and hands them to
 * stampasolleciti with the client, the limit and the preview choice. Changes to the text stay in
 * the boxes and are not written back to letturaparam by this class.
 */
#include "duedates/SOLL.h"

#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "duedates/caselledate.h"
#include "duedates/scadenzario.h"
#include "tables/casellanome.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Judges by the day alone: "__/__/____" gives "__", which toInt reads as 0, so it counts as empty.
// "05/__/____" gives 5, so a half typed date is not empty and still goes to the check.
bool datavuota(const QString& data) {
    return data.section(QLatin1Char('/'), 0, 0).trimmed().toInt() == 0;
}

} // namespace

SOLL::SOLL(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SOLL"));
    setWindowTitle(QStringLiteral("Stampa lettera di sollecito pagamenti"));

    auto* colonna = new QVBoxLayout(this);
    auto* righe = new QVBoxLayout;
    righe->setSpacing(0);
    // The boxes count from 1, in step with their object names "Testo(1)" to "Testo(12)"; index 0
    // is not filled here.
    for (int i = 1; i <= 12; ++i) {
        Testo[i] = creacasella(this, QStringLiteral("Testo(%1)").arg(i).toLatin1().constData(), 70);
        Testo[i]->setAccessibleName(QStringLiteral("Testo riga %1").arg(i));
        righe->addWidget(Testo[i]);
    }
    Label1 = creaetichetta(this, "Label1", QStringLiteral("Testo:"), Testo[1]);
    colonna->addWidget(Label1);
    colonna->addLayout(righe);

    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, this, "Option1", QStringLiteral("Singolo cliente:"));
    Option2 = creaopzione(gruppo, this, "Option2", QStringLiteral("Generale"));
    Option1->setChecked(true);
    text1 = creacasella(this, "text1", 30);
    // The option button serves as the visible caption of this box, so its text is given as the
    // accessible name in place of a label.
    text1->setAccessibleName(Option1->text());
    text3 = creadata(this, "text3");
    text2 = creadata(this, "text2");
    text4 = creanumero(this, "text4", 3);
    Check1 = creaspunta(this, "Check1", QStringLiteral("Anteprima di stampa"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));

    auto* griglia = new QGridLayout;
    griglia->addWidget(Option1, 0, 0);
    griglia->addWidget(text1, 0, 1);
    Label3 = aggiungiriga(griglia, 0, "Label3", QStringLiteral("Data lettera:"), text3, 2);
    griglia->addWidget(Option2, 1, 0);
    Label4 = aggiungiriga(griglia, 1, "Label4", QStringLiteral("Salto righe iniziali:"), text4, 2);
    Label2 = aggiungiriga(griglia, 2, "Label2", QStringLiteral("Scadenze fino al:"), text2);
    griglia->addWidget(Check1, 3, 0, 1, 2);
    colonna->addLayout(griglia);
    colonna->addLayout(rigapulsanti({command1, Command2}));
    installamenumodifica(this);

    setTabOrder(text1, text3);
    setTabOrder(text3, text2);
    setTabOrder(text2, text4);
    setTabOrder(text4, Check1);
    setTabOrder(Check1, command1);
    setTabOrder(command1, Command2);
    // The chain goes from the buttons round to the text, so from the opening focus on text1 the
    // print choices come first and the twelve lines after them.
    setTabOrder(Command2, Testo[1]);
    for (int i = 1; i < 12; ++i)
        setTabOrder(Testo[i], Testo[i + 1]);
    setTabOrder(Testo[12], Option1);
    setTabOrder(Option1, Option2);

    installaguida(this, QStringLiteral("SOLL"));
    preparafinestra(this);
    // This window stands at the top of the screen: its twelve lines need the height.
    if (const QScreen* schermo = screen()) move(x(), schermo->geometry().y());

    text3->setText(dataodierna);
    text2->setText(dataodierna);
    text4->setText(QString::number(letturaparam.pg_salto_righe_soll));
    // Stored lines and boxes share the index 1 to 12, with no shift, unlike the copy in testo().
    for (int i = 1; i <= 12; ++i)
        Testo[i]->setText(letturaparam.pg_testo_soll[static_cast<size_t>(i)]);

    casella1 = new CasellaNome(text1, GenereNome::Clienti);
    connect(casella1, &CasellaNome::uscita, this, &SOLL::controllacliente);
    auto* data3 = new CasellaDataScadenza(text3, false);
    data3->impostauscita([this] {
        QString data = testodatabox(text3);
        // The letter's date may stay blank: an empty one leaves before the check that would bring
        // the focus back.
        if (datavuota(data)) return;
        if (!controlladata(data)) rimettifuoco(text3);
    });
    auto* data2 = new CasellaDataScadenza(text2, false);
    data2->impostauscita([this] {
        // The limit may not stay blank: an untouched mask becomes today's date, and the box is
        // read again below so that the check sees the new text.
        if (testodatabox(text2) == QLatin1String("__/__/____")) text2->setText(dataodierna);
        QString data = testodatabox(text2);
        if (!controlladata(data)) rimettifuoco(text2);
    });
    // Choosing Option2 disables text1 but keeps its text, so the name is there again when Option1
    // comes back.
    connect(Option1, &QRadioButton::toggled, text1, &QLineEdit::setEnabled);
    connect(command1, &QPushButton::clicked, this, &SOLL::stampa);
    pulsantechiusura(Command2, this);
    text1->setFocus();
}

TestoSollecito SOLL::testo() const {
    TestoSollecito t;
    // righe counts from 0 and Testo from 1: righe[0] takes Testo[1] and righe[11] takes Testo[12],
    // so righe must not grow past twelve entries.
    for (size_t i = 0; i < t.righe.size(); ++i)
        t.righe[i] = Testo[i + 1]->text();
    t.salto = static_cast<int16_t>(valorenumero(text4));
    t.datalettera = testodatabox(text3);
    return t;
}

void SOLL::controllacliente() {
    controllanomeparte(text1, TipoScadenza::Clienti);
}

void SOLL::stampa() {
    const bool generale = Option2->isChecked();
    // Only the single client run needs a name; without one it beeps and nothing is printed.
    if (!generale && text1->text().isEmpty()) {
        QApplication::beep();
        return;
    }
    // The limit is converted by dataaaaammgg, while the letter's date goes inside testo() as the
    // box holds it.
    stampasolleciti(windowTitle(), generale, text1->text(), dataaaaammgg(testodatabox(text2)),
                    testo(), Check1->isChecked());
}

void SOLL::closeEvent(QCloseEvent* evento) {
    puliscistato();
    // The base handler accepts the event, which lets the window close.
    QWidget::closeEvent(evento);
}
