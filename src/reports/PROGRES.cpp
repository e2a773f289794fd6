/*
 * Shows the last numbers of the registers and lets them be changed after an explicit request. The
 * boxes start locked; Command1 unlocks them and disables itself, and that disabled state tells
 * conferma that OK must save and not just close. conferma hands over the values first read
 * together with the new ones, so that a change made at another workstation is noticed. After any
 * outcome but a completed write the window loads the stored values and locks again.
 */
#include "reports/PROGRES.h"

#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/stato.h"
#include "company/preparafinestra.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

namespace {

QLabel* riquadro(QWidget* genitore, const char* nome) {
    auto* l = new QLabel(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(caratterefisso());
    // Measured after setFont, so the room is for eighteen digits of the fixed font and not of the
    // default one.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(18, QLatin1Char('0'))));
    return l;
}

} // namespace

PROGRES::PROGRES(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PROGRES"));
    setWindowTitle(QStringLiteral("Progressivi contabili"));
    Label1 = new QLabel(QStringLiteral("Iva acquisti                Iva vendite       "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ria = riquadro(this, "ria");
    riv = riquadro(this, "riv");
    nprot = creanumero(this, "nprot", 9, 0, true);
    fv = creanumero(this, "fv", 9, 0, true);
    fp = creanumero(this, "fp", 9, 0, true);
    fv2 = creanumero(this, "fv2", 9, 0, true);
    Command1 = creapulsante(this, "Command1", QStringLiteral("&Variazione"));
    command2 = creapulsante(this, "command2", QStringLiteral("OK"));
    auto* griglia = new QGridLayout;
    griglia->addWidget(Label1, 0, 0, 1, 4);
    griglia->addWidget(ria, 1, 0, 1, 2);
    griglia->addWidget(riv, 1, 2, 1, 2);
    // The position in this table is the grid column: "N.prot." is entry 0, with its label in row 2
    // and its box in row 3 of column 0.
    const struct {
        const char* nome;
        const char* testo;
        QLineEdit* casella;
    } caselle[] = {{"Label2", "N.prot.", nprot},
                   {"Label3", "Fattura", fv},
                   {"Label4", "Proforma", fp},
                   {"Label5", "Fatt. registro 2", fv2}};
    for (int i = 0; i < 4; ++i) {
        griglia->addWidget(creaetichetta(this, caselle[i].nome, QString::fromUtf8(caselle[i].testo),
                                         caselle[i].casella),
                           2, i);
        griglia->addWidget(caselle[i].casella, 3, i);
    }
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(griglia);
    corpo->addLayout(rigapulsanti({Command1, command2}));
    installamenumodifica(nprot);
    installaguida(this, QStringLiteral("PROGRES"));
    preparafinestra(this);
    // Read-only stops typing but not setText, so carica can still fill the boxes.
    blocca(true);
    carica();
    connect(Command1, &QPushButton::clicked, this, [this] {
        blocca(false);
        Command1->setEnabled(false);
        command2->setFocus();
    });
    connect(command2, &QPushButton::clicked, this, &PROGRES::conferma);
}

// Refreshes letti_ and the boxes together, because conferma passes letti_ on as the values the
// user started from. The boxes must be listed in the order of letti_.numeri, here and in conferma.
void PROGRES::carica() {
    letti_ = leggiprogressivi();
    QLineEdit* const caselle[] = {nprot, fv, fp, fv2};
    for (size_t i = 0; i < 4; ++i)
        caselle[i]->setText(QString::number(letti_.numeri[i]));
    ria->setText(letti_.acquisti);
    riv->setText(letti_.vendite);
}

// Read-only rather than disabled, so the numbers can still be selected and copied; the grey base
// shows the lock, and unlocking takes the colour back from the style's palette.
void PROGRES::blocca(bool bloccate) {
    for (QLineEdit* c : {nprot, fv, fp, fv2}) {
        c->setReadOnly(bloccate);
        QPalette p = c->palette();
        p.setColor(QPalette::Base, bloccate ? QColor(224, 224, 224)
                                            : c->style()->standardPalette().color(QPalette::Base));
        c->setPalette(p);
    }
}

void PROGRES::conferma() {
    // Command1 still enabled means that no change was begun, so there is nothing to write.
    if (Command1->isEnabled()) {
        chiudifinestrafiglia(this);
        return;
    }
    std::array<int32_t, 4> nuovi{};
    QLineEdit* const caselle[] = {nprot, fv, fp, fv2};
    for (size_t i = 0; i < 4; ++i) {
        const double valore = std::nearbyint(valorenumero(caselle[i])); // halves to even
        // Limited before the cast, which is undefined for a double outside the int32_t range:
        // 3000000000 becomes 2147483647.
        nuovi[i] = static_cast<int32_t>(std::clamp(valore, -2147483648.0, 2147483647.0));
    }
    switch (scriviprogressivi(letti_, nuovi)) {
    case EsitoProgressivi::Scritti:
        chiudifinestrafiglia(this);
        return;
    case EsitoProgressivi::Cambiati:
        messaggio(QStringLiteral("I progressivi sono stati variati da un'altra postazione: nessun "
                                 "numero è stato registrato. Controllare i valori e ripetere la "
                                 "variazione."),
                  48, QString());
        break;
    // No message is shown here for these two; the boxes return to the stored values as after
    // Cambiati.
    case EsitoProgressivi::Rinuncia:
    case EsitoProgressivi::Errore:
        break;
    }
    // The values stored now, to be changed again.
    carica();
    // The lock and the button go back together: with Command1 enabled and the boxes open, OK would
    // close the window and drop what was typed.
    blocca(true);
    Command1->setEnabled(true);
}
