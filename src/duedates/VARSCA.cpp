/*
 * Lists due dates from a start date and changes or deletes the one picked. Leaving the start date
 * fills the list through elenca; picking a line copies its amount and due date into the boxes,
 * from which varia writes them back, while elimina removes the record by its key. righe_ runs
 * parallel to the lines of List1, and row n of one must be row n of the other, because the picked
 * record is found by row number alone. Entering the date again or changing the kind empties both.
 */
#include "duedates/VARSCA.h"

#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "duedates/VISSCA.h"
#include "duedates/caselledate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

VARSCA::VARSCA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VARSCA"));
    setWindowTitle(QStringLiteral("Variazione scadenzario"));

    text1 = creadata(this, "text1");
    auto* tipi = creariquadro(this, "Frame1", QString());
    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, tipi, "Option1", QStringLiteral("Clienti"));
    Option3 = creaopzione(gruppo, tipi, "Option3", QStringLiteral("Fornitori"));
    Option1->setChecked(true);
    List1 = crealista(this, "List1", 112);
    Label2 = creaetichetta(this, "Label2",
                           QStringLiteral(" N. fatt.         Data fatt.   Cliente              "
                                          "             Importo  Scadenza   Data pag."),
                           List1);
    Label2->setFont(caratterefisso());
    text2 = creanumero(this, "text2", 6, 2, true);
    installaformatoimporto(text2);
    text3 = creadata(this, "text3");
    command1 = creapulsante(this, "command1", QStringLiteral("&Varia"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Elimina"));
    command3 = creapulsante(this, "command3", QStringLiteral("&Annulla"));

    auto* griglia = new QGridLayout(this);
    Label1 = aggiungiriga(griglia, 0, "Label1", QStringLiteral("Dalla scadenza:"), text1);
    griglia->addWidget(tipi, 0, 2, 2, 2);
    griglia->addWidget(Label2, 2, 0, 1, 4);
    griglia->addWidget(List1, 3, 0, 1, 4);
    Label3 = aggiungiriga(griglia, 4, "Label3", QStringLiteral("Importo:"), text2);
    Label4 = aggiungiriga(griglia, 5, "Label4", QStringLiteral("Scadenza:"), text3);
    griglia->addLayout(rigapulsanti({command1, Command2, command3}), 6, 0, 1, 4);
    for (QLineEdit* c : {text1, text2, text3})
        installamenumodifica(c);

    installaguida(this, QStringLiteral("VARSCA"));
    installaesc(this);
    preparafinestra(this);

    auto* data1 = new CasellaDataScadenza(text1, true);
    // The old lines go as soon as the start date is entered, so nothing can be changed from a list
    // that no longer matches the date being typed.
    data1->impostaentrata([this] { puliscivariazione(); });
    data1->impostauscita([this] {
        datainiziale(text1);
        elenca();
    });
    // Entering this box does not blank it, since it holds the due date of the picked line, which
    // the user may want to keep or only correct.
    auto* data3 = new CasellaDataScadenza(text3, false);
    data3->impostauscita([this] {
        QString data = testodatabox(text3);
        if (!controlladata(data)) rimettifuoco(text3);
    });
    // The list is emptied but not read again: its rows belong to the other archive, and tipo()
    // already answers with the new kind. It is filled the next time text1 is left.
    connect(Option1, &QRadioButton::clicked, this, [this] {
        Label2->setText(QStringLiteral(" N. fatt.         Data fatt. Cliente                  "
                                       "           Importo  Scadenza   Data pag."));
        puliscivariazione();
    });
    connect(Option3, &QRadioButton::clicked, this, [this] {
        Label2->setText(QStringLiteral(" N. fatt.         Data fatt. Fornitore                "
                                       "           Importo  Scadenza   Data pag."));
        puliscivariazione();
    });
    // Both signals are needed. Moving with the keys only changes the current row, while a click on
    // the row already current changes no row. scegli may run twice for one click, with the same
    // result.
    connect(List1, &QListWidget::itemClicked, this, &VARSCA::scegli);
    connect(List1, &QListWidget::currentRowChanged, this, &VARSCA::scegli);
    connect(command1, &QPushButton::clicked, this, &VARSCA::varia);
    connect(Command2, &QPushButton::clicked, this, &VARSCA::elimina);
    pulsantechiusura(command3, this);
    text1->setFocus();
}

void VARSCA::closeEvent(QCloseEvent* evento) {
    if (avvisato_) puliscistato(); // the notice of this window's list
    QWidget::closeEvent(evento);
}

TipoScadenza VARSCA::tipo() const {
    return Option1->isChecked() ? TipoScadenza::Clienti : TipoScadenza::Fornitori;
}

// List and righe_ are emptied together to stay parallel. text1 keeps its date, which varia relies
// on to read the list again.
void VARSCA::puliscivariazione() {
    List1->clear();
    righe_.clear();
    text2->clear();
    text3->clear();
}

void VARSCA::elenca() {
    Clessidra clessidra;
    const Elenco elenco = elencovariazione(tipo(), dataaaaammggbreve(testodatabox(text1)));
    righe_ = elenco.righe;
    mostraelenco(List1, elenco, avvisato_);
    text2->clear();
    text3->clear();
}

// The pointer goes into righe_ and is good only until that vector changes. A current row that is
// not selected counts as no choice, so moving the focus onto a line is not enough to change or
// delete it.
const RigaElenco* VARSCA::rigascelta() const {
    const int riga = List1->currentRow();
    if (riga < 0 || riga >= static_cast<int>(righe_.size())) return nullptr;
    if (!List1->item(riga)->isSelected()) return nullptr;
    return &righe_[static_cast<size_t>(riga)];
}

void VARSCA::scegli() {
    const RigaElenco* riga = rigascelta();
    if (!riga) return;
    text2->setText(riga->importo);
    text3->setText(riga->scadenza);
}

void VARSCA::varia() {
    if (importorifiutato(this)) return;
    const RigaElenco* riga = rigascelta();
    if (!riga) {
        QApplication::beep();
        return;
    }
    // Only zero is refused here; a negative amount passes this test.
    const double importo = valorenumero(text2);
    if (importo == 0) {
        messaggio(QStringLiteral("Non è stato inserito l'importo"), 48, QString());
        text2->setFocus();
        return;
    }
    const QString data = testodatabox(text3);
    // This catches a date left empty. A date that is filled in but wrong is caught when text3 is
    // left.
    if (datanoninserita(data)) {
        messaggio(QStringLiteral("Non è stata inserita la data"), 48, QString());
        text3->setFocus();
        return;
    }
    // The whole line is passed, not just its key, because the payment date it was listed with is
    // compared with the stored one before anything is written.
    const EsitoVariazione esito = variascadenza(tipo(), *riga, importo, dataaaaammgg(data));
    const QString avviso = messaggiovariazione(esito);
    if (!avviso.isEmpty()) messaggio(avviso, 48, QString());
    // The list shows the archive as it now stands, the change or another station's.
    if (esito != EsitoVariazione::Fallita) {
        // riga points into righe_ and must not be used from here on. After Fallita the list, the
        // choice and the boxes stay, so the user can try again.
        puliscivariazione();
        elenca();
    }
}

void VARSCA::elimina() {
    const RigaElenco* riga = rigascelta();
    if (!riga) {
        QApplication::beep();
        return;
    }
    if (messaggio(QStringLiteral("Confermare l'operazione?"), 292, QString()) != RispostaSi) return;
    if (!eliminascadenza(tipo(), riga->chiave)) {
        messaggio(QStringLiteral("L'operazione non è stata effettuata"), 48, QString());
        return;
    }
    const int posto = List1->currentRow();
    // Taking the item out moves the current row and would call scegli while righe_ still holds the
    // deleted entry, one place out of step. The blocker lasts to the end of the method, so the
    // reset of the row is silent too.
    const QSignalBlocker blocco(List1);
    List1->setUpdatesEnabled(false);
    // takeItem hands the item over to the caller, hence the delete.
    delete List1->takeItem(posto);
    righe_.erase(righe_.begin() + posto);
    List1->setUpdatesEnabled(true);
    // With no current row the neighbour of the deleted line is not picked by itself, and a second
    // press of the button only beeps.
    List1->setCurrentRow(-1);
    List1->clearSelection();
    text2->clear();
    text3->clear();
}
