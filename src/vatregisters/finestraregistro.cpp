/*
 * Creates the controls common to the register print windows, keeps dependent boxes in step and
 * turns their state into the OpzioniRegistro that a print reads. The constructor only creates and
 * wires the controls; completa must follow it, since it creates Label1 and puts everything into
 * the layout. OK passes through periodovalido to the derived window's stampa, which takes the
 * shared choices from opzioni.
 */
#include "vatregisters/finestraregistro.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/menupopup.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "vatregisters/progresso.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The look of a box that its check box governs: the window colour when usable, light grey
// when not.
void abilita(QLineEdit* casella, bool attiva) {
    casella->setEnabled(attiva);
    QPalette p = casella->palette();
    // The usable colour comes from the style, because the box's own palette still holds the grey
    // after a first disabling.
    p.setColor(QPalette::Base, attiva ? casella->style()->standardPalette().color(QPalette::Base)
                                      : QColor(224, 224, 224));
    casella->setPalette(p);
}

// A range box starts again from the empty date of the working year each time it is entered.
class FiltroPeriodo : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::FocusIn) {
            auto* casella = static_cast<QLineEdit*>(oggetto);
            casella->setText(QStringLiteral("  /  /") + annolavoro);
            // Deferred until the box has handled the focus event, which may itself move the
            // cursor; with casella as context, the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, casella, [casella] { casella->setCursorPosition(0); });
        }
        return false;
    }
};

// Rounds to the nearest whole number instead of truncating, so 2.9999 gives 3.
int intero(const QLineEdit* casella) {
    return static_cast<int>(std::lround(valorenumero(casella)));
}

} // namespace

FinestraRegistro::FinestraRegistro(const char* nome, const QString& titolo, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(titolo);
    mesi_ = new QButtonGroup(this);
    // The index is the month number, so mese[0] stays null and loops start at 1.
    for (int i = 1; i <= 12; ++i) {
        const QByteArray n = "mese" + QByteArray::number(i);
        mese[i] = creaopzione(mesi_, this, n.constData(), nomimesi[i]);
    }
    Check2 = creaspunta(this, "Check2", QStringLiteral("Anteprima di stampa"));
    Check3 = creaspunta(this, "Check3", QStringLiteral("Intestazione azienda "));
    Check1 = creaspunta(this, "Check1", QStringLiteral("Stampa definitiva"));
    Check4 = creaspunta(this, "Check4", QStringLiteral("Numerazione fogli dal n.:"));
    text10 = creanumero(this, "text10", 5, 0, true);
    Check5 = creaspunta(this, "Check5",
                        QStringLiteral("Stampa: ") + annolavoro + QStringLiteral("/numero"));
    Check25 = creaspunta(this, "Check25", QStringLiteral("Periodo di stampa"));
    text1x = creadata(this, "text1x");
    text2x = creadata(this, "text2x");
    // The line counter of a page must hold the blank lines and the heading.
    text40 = creanumero(this, "text40", 3);
    text2 = creanumero(this, "text2", 8, 0, true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    Check3->setChecked(true);
    abilita(text1x, false);
    abilita(text2x, false);
    auto* filtro = new FiltroPeriodo(this);
    text1x->installEventFilter(filtro);
    text2x->installEventFilter(filtro);
    installamenumodifica(text10);
    installamenumodifica(text2);

    connect(Check25, &QCheckBox::toggled, this, [this](bool on) {
        abilita(text1x, on);
        abilita(text2x, on);
    });
    // The page number is printed on the company name line, so numbering cannot outlive the
    // heading. Unticking Check4 here fires its own handler, which disables text10 and clears
    // Check5; ticking Check3 again re-enables Check4 but leaves it unticked.
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) Check4->setChecked(false);
        Check4->setEnabled(on);
    });
    connect(Check4, &QCheckBox::toggled, this, [this](bool on) {
        abilita(text10, on);
        if (!on) Check5->setChecked(false);
        Check5->setEnabled(on);
    });
    pulsantechiusura(Command2, this);
    connect(command1, &QPushButton::clicked, this, [this] {
        if (periodovalido()) stampa(Check25->isChecked());
    });
    installaguida(this, QString::fromLatin1(nome));
}

// To be called once: a second call would make another Label1, and Qt refuses a second layout on
// the same widget. extra may be null.
void FinestraRegistro::completa(QGridLayout* extra) {
    auto* griglia = new QGridLayout;
    // Two columns of six, filled downwards: month 7 gives row 0, column 1.
    for (int i = 1; i <= 12; ++i)
        griglia->addWidget(mese[i], (i - 1) % 6, (i - 1) / 6);
    auto* opzionigriglia = new QGridLayout;
    int r = 0;
    opzionigriglia->addWidget(Check2, r++, 0, 1, 2);
    opzionigriglia->addWidget(Check3, r++, 0, 1, 2);
    opzionigriglia->addWidget(Check1, r++, 0, 1, 2);
    opzionigriglia->addWidget(Check4, r, 0);
    opzionigriglia->addWidget(text10, r++, 1);
    opzionigriglia->addWidget(Check5, r++, 0, 1, 2);
    // The box stands beside its check box, whose caption names it.
    text10->setAccessibleName(Check4->text());
    aggiungiriga(opzionigriglia, r++, "Label40", QStringLiteral("Salto righe iniziali:"), text40);
    aggiungiriga(opzionigriglia, r++, "Label3", QStringLiteral("Numero progressivo:"), text2);
    opzionigriglia->addWidget(Check25, r++, 0, 1, 2);
    aggiungiriga(opzionigriglia, r++, "Label1x", QStringLiteral("Dalla data:"), text1x);
    aggiungiriga(opzionigriglia, r++, "Label2x", QStringLiteral("Alla data:"), text2x);
    Label1 = new QLabel(QStringLiteral("Ultimo mese stampato:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    opzionigriglia->addWidget(Label1, r, 0);
    opzionigriglia->addWidget(Label2, r++, 1);
    auto* corpo = new QVBoxLayout(this);
    auto* sopra = new QHBoxLayout;
    sopra->addLayout(griglia);
    sopra->addLayout(opzionigriglia);
    corpo->addLayout(sopra);
    if (extra) corpo->addLayout(extra);
    corpo->addLayout(rigapulsanti({command1, Command2}));
    preparafinestra(this);
}

// After a failed read the box and label keep what they show. A stored 120 proposes 121, which the
// register gives to its first row; the sum is done in 64 bits because the largest int32_t plus one
// would overflow.
void FinestraRegistro::mostraprogresso(const QString& chiave, int16_t posizione) {
    const ProgressoRegistro p = leggiprogresso(chiave, posizione);
    if (!p.letto) return;
    text2->setText(QString::number(static_cast<int64_t>(p.valore) + 1));
    Label2->setText(testoprogresso(p.testo));
}

// Choices without a box here, such as sezionale and totaliseparati, are left to the derived
// window; preview and definitive printing (Check2, Check1) are separate arguments of the print
// functions.
OpzioniRegistro FinestraRegistro::opzioni() const {
    OpzioniRegistro o;
    for (int i = 1; i <= 12; ++i)
        if (mese[i]->isChecked()) o.mese = i;
    o.periodo = Check25->isChecked();
    o.dal = text1x->text();
    o.al = text2x->text();
    o.intestazione = Check3->isChecked();
    o.numerazione = Check4->isChecked();
    o.pagina = intero(text10);
    o.annopagina = Check5->isChecked();
    // The page count adds these lines to the nine of the heading, so a negative value would lower
    // the count without removing a line.
    o.righeiniziali = std::max(0, intero(text40));
    o.progressivo = intero(text2);
    return o;
}

// Without Check25 the dates are not looked at, since the print goes by month. The first date that
// fails gets the focus, and that focus event makes FiltroPeriodo reset the box to the empty date.
bool FinestraRegistro::periodovalido() {
    if (!Check25->isChecked()) return true;
    QString dal = text1x->text();
    if (!controlladata(dal)) {
        text1x->setFocus();
        return false;
    }
    QString al = text2x->text();
    if (!controlladata(al)) {
        text2x->setFocus();
        return false;
    }
    return true;
}

void FinestraRegistro::mesecorrente() {
    const int m = QDate::currentDate().month();
    mese[m]->setChecked(true);
}
