/*
 * Shows the open due dates from a start date in one of three lists, and holds two helpers that the
 * window for changing due dates uses as well. Leaving the date box runs datainiziale and then
 * elenca, which turns the checked option into a list, has it read and gives it to mostraelenco.
 * The status line is shared with other windows, so each window keeps a flag telling whether the
 * notice now there is its own.
 */
#include "duedates/VISSCA.h"

#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "duedates/caselledate.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

bool datainiziale(QLineEdit* casella) {
    QString data = testodatabox(casella);
    // Both forms of the empty date are accepted: the one with the year already filled in and the
    // one wholly blank.
    if (data == mascheradata || data == QLatin1String("__/__/____")) {
        casella->setText(dataodierna);
        data = dataodierna;
    }
    if (controlladata(data)) return true;
    rimettifuoco(casella);
    return false;
}

void mostraelenco(QListWidget* lista, const Elenco& elenco, bool& avvisato) {
    // Repainting is held back while the lines go in, so a list of several hundred is drawn once.
    lista->setUpdatesEnabled(false);
    lista->clear();
    for (const RigaElenco& riga : elenco.righe)
        lista->addItem(riga.testo);
    lista->setUpdatesEnabled(true);
    // The number told is that of the lines really shown. With a limit of 500 it can be 501, as the
    // record found on the start date is not counted against the limit.
    if (elenco.troncato) {
        mostrastato(avvisoelencotroncato(static_cast<int>(elenco.righe.size())));
        // The flag is the caller's own member. Without it a complete list would wipe a notice that
        // something else put on the status line.
        avvisato = true;
    } else if (avvisato) {
        puliscistato();
        avvisato = false;
    }
}

VISSCA::VISSCA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISSCA"));
    setWindowTitle(QStringLiteral("Scadenzario"));

    text1 = creadata(this, "text1");
    auto* elenchi = creariquadro(this, "Frame1", QString());
    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, elenchi, "Option1", QStringLiteral("Clienti rimesse dirette"));
    Option2 = creaopzione(gruppo, elenchi, "Option2", QStringLiteral("Clienti ricevute bancarie"));
    Option3 = creaopzione(gruppo, elenchi, "Option3", QStringLiteral("Fornitori"));
    Option1->setChecked(true);
    List1 = crealista(this, "List1", 88);
    Label2 = creaetichetta(
        this, "Label2",
        QStringLiteral("N. fatt.         Data fatt.   Cliente                             "
                       "Importo  Scadenza  "),
        List1);
    Label2->setFont(caratterefisso());

    auto* griglia = new QGridLayout(this);
    Label1 = aggiungiriga(griglia, 0, "Label1", QStringLiteral("Dalla scadenza:"), text1);
    griglia->addWidget(elenchi, 0, 2, 2, 1);
    griglia->addWidget(Label2, 2, 0, 1, 3);
    griglia->addWidget(List1, 3, 0, 1, 3);
    installamenumodifica(text1);

    installaguida(this, QStringLiteral("VISSCA"));
    installaesc(this);
    preparafinestra(this);

    auto* data1 = new CasellaDataScadenza(text1, true);
    data1->impostauscita([this] {
        // The result is not used: a refused date is told to the user and gets the focus back, and
        // the list is read all the same.
        datainiziale(text1);
        elenca();
    });
    const QString clienti = QStringLiteral(
        "N. fatt.         Data fatt. Cliente                             Importo  Scadenza  ");
    // The two client lists differ only in the payment type, so they share one heading. It is
    // captured by value because the local is gone when the click comes.
    for (QRadioButton* o : {Option1, Option2})
        connect(o, &QRadioButton::clicked, this, [this, clienti] {
            Label2->setText(clienti);
            puliscielenco();
        });
    connect(Option3, &QRadioButton::clicked, this, [this] {
        Label2->setText(QStringLiteral("N. fatt.         Data fatt. Fornitore                   "
                                       "        Importo  Scadenza  "));
        puliscielenco();
    });
    text1->setFocus();
}

void VISSCA::closeEvent(QCloseEvent* evento) {
    if (avvisato_) puliscistato(); // the notice of this window's list
    QWidget::closeEvent(evento);
}

// The date goes with the lines, so the new list is read only after a date is entered and left
// again.
void VISSCA::puliscielenco() {
    List1->clear();
    text1->clear();
}

void VISSCA::elenca() {
    const ElencoAperte elenco = Option1->isChecked()   ? ElencoAperte::RimesseDirette
                                : Option2->isChecked() ? ElencoAperte::RicevuteBancarie
                                                       : ElencoAperte::Fornitori;
    Clessidra clessidra;
    mostraelenco(List1, elencoaperte(elenco, dataaaaammggbreve(testodatabox(text1))), avvisato_);
}
