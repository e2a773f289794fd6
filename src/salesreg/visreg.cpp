/*
 * Lists the rows of the purchase or the sales VAT register as fixed-column text lines. A click on
 * either option sets the matching heading first, then rebuilds the list through
 * elencoregistrazioni, which opens and closes the register itself. The constructor loads nothing,
 * so the window starts with the opening heading over an empty list.
 */
#include "salesreg/visreg.h"

#include "common/controlli.h"
#include "company/preparafinestra.h"
#include "salesreg/rigaregistrazione.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Shown until an option is clicked. The captions are placed by counting characters, so a blank
// added or removed shifts the ones after it.
const QString intestazioneapertura =
    QStringLiteral("Data reg.    Prot. Data fatt.   Descrizione                    Imponibile  "
                   "Cod.iva      Iva  ");
const QString intestazioneacquisti =
    QStringLiteral("Data reg.    Prot. Data fatt.   Descrizione                   Imponibile  "
                   "Cod.iva      Iva ");
const QString intestazionevendite =
    QStringLiteral("Data reg.   N.fatt.Data fatt.   Descrizione                   Imponibile  "
                   "Cod.iva      Iva");

} // namespace

VISREG::VISREG(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISREG"));
    setWindowTitle(QStringLiteral("Visualizzazione registrazioni"));

    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, this, "Option1", QStringLiteral("Acquisti"));
    Option2 = creaopzione(gruppo, this, "Option2", QStringLiteral("Vendite"));
    Label2 = new QLabel(intestazioneapertura, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(caratterefisso());
    // Plain text keeps the runs of blanks between the captions; rich text would collapse them.
    Label2->setTextFormat(Qt::PlainText);
    List1 = crealista(this, "List1", 115);
    Label2->setBuddy(List1);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));

    auto* opzioni = new QHBoxLayout;
    opzioni->addWidget(Option1);
    opzioni->addWidget(Option2);
    opzioni->addStretch(1);
    opzioni->addWidget(Image1);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(opzioni);
    colonna->addWidget(Label2);
    colonna->addWidget(List1, 1);

    // clicked, not toggled: choosing the option already chosen rebuilds the list too.
    connect(Option1, &QRadioButton::clicked, this, [this] {
        Label2->setText(intestazioneacquisti);
        caricaregistrazioni();
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        Label2->setText(intestazionevendite);
        caricaregistrazioni();
    });
    installaguida(this, QStringLiteral("VISREG"));
    preparafinestra(this);
}

// The list is cleared before the options are looked at, so with neither chosen it ends up empty.
// The empty start date asks for the register from its first row.
void VISREG::caricaregistrazioni() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    List1->clear();
    if (Option1->isChecked() || Option2->isChecked()) {
        // Repainting is held back while the lines go in, and must be switched on again or the list
        // would stop showing its changes.
        List1->setUpdatesEnabled(false);
        // The browser's purchase lines keep the sales lines' columns.
        List1->addItems(elencoregistrazioni(
            Option1->isChecked() ? Registro::Acquisti : Registro::Vendite, QString(), 10));
        List1->setUpdatesEnabled(true);
    }
    // Override cursors are stacked: each set needs its own restore.
    QApplication::restoreOverrideCursor();
}
