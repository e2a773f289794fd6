/*
 * Lists the collections or payments of a period, for one window that exports them and one that
 * deletes an entry. Both embed an ElencoPeriodo: crea builds its controls inside the window, and
 * carica reads the entries through vociperiodo and fills the tree. Each row hides its entry's key,
 * and caricate holds the entry under that same key, so the two must be filled and emptied
 * together. The chosen radio button fixes the columns, which is why a change of side empties the
 * list. The export works on the cells shown, while the deletion goes back from the selected row to
 * the entry as it was read.
 */
#include "cashbook/VISPP.h"

#include "cashbook/elenchi.h"
#include "cashbook/registro.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "office/riempifoglio.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

// Must run before the other methods, since it sets the pointers they use. The controls belong to
// f, but the lambda below keeps this, so the struct has to stay in place while f lives: both
// windows hold it as a member.
void ElencoPeriodo::crea(QWidget* f, QGridLayout* g) {
    auto* gruppo = new QButtonGroup(f);
    Option1 = creaopzione(gruppo, f, "Option1", QStringLiteral("Incassi"));
    Option2 = creaopzione(gruppo, f, "Option2", QStringLiteral("Pagamenti"));
    text1 = creadata(f, "text1");
    Text2 = creadata(f, "Text2");
    Command2 = creapulsante(f, "Command2", QStringLiteral("Carica dati"));
    XPLV1 = new QTreeWidget(f);
    XPLV1->setObjectName(QStringLiteral("XPLV1"));
    XPLV1->setRootIsDecorated(false);
    XPLV1->setFont(caratterefisso());
    XPLV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    XPLV1->header()->setSectionsClickable(false);
    Label3 = new QLabel(f);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(caratterefisso());
    Label2 = creaetichetta(f, "Label2", QStringLiteral("Totale:"), XPLV1);

    g->addWidget(Option1, 0, 0);
    g->addWidget(Option2, 0, 1);
    aggiungiriga(g, 1, "Label1", QStringLiteral("Dalla data:"), text1);
    aggiungiriga(g, 1, "Label4", QStringLiteral("Alla data:"), Text2, 2);
    g->addWidget(Command2, 1, 4);
    g->addWidget(XPLV1, 2, 0, 1, 5);
    // Columns 0 and 1 of this row stay free: VISPP puts its export button there, while ANNPP adds
    // its buttons in row 4.
    g->addWidget(Label2, 3, 2);
    g->addWidget(Label3, 3, 3);

    // The period opens on the working year: with annolavoro "2024" the second box shows
    // 31/12/2024.
    text1->setText(primogiornoanno);
    Text2->setText(QStringLiteral("31/12/") + annolavoro);
    // Ticked before the connections, so cambia does not run and the columns are set by hand.
    Option1->setChecked(true);
    impostacolonne();
    // One change of side makes both buttons emit toggled, one with false and one with true. Acting
    // on the true one alone does the work once, when incassi() already answers for the new side.
    const auto cambia = [this](bool scelto) {
        if (!scelto) return;
        // The old rows go before the columns change: their cells follow the other side's layout.
        svuota();
        impostacolonne();
    };
    QObject::connect(Option1, &QRadioButton::toggled, f, cambia);
    QObject::connect(Option2, &QRadioButton::toggled, f, cambia);
}

bool ElencoPeriodo::incassi() const {
    return Option1->isChecked();
}

// Takes headings and widths from the same side: 11 columns for collections, 9 for payments. The
// two lists must keep the same length and order.
void ElencoPeriodo::impostacolonne() {
    const QStringList intestazioni = intestazionielenco(incassi());
    XPLV1->setColumnCount(static_cast<int>(intestazioni.size()));
    XPLV1->setHeaderLabels(intestazioni);
    const std::vector<int> larghezze = larghezzeelenco(incassi());
    for (size_t c = 0; c < larghezze.size(); ++c)
        XPLV1->setColumnWidth(static_cast<int>(c), larghezze[c]);
}

// Empties rows, entries and total together, so that no total or key outlives its rows.
void ElencoPeriodo::svuota() {
    XPLV1->clear();
    caricate.clear();
    Label3->clear();
}

void ElencoPeriodo::carica() {
    Clessidra clessidra;
    // Repainting is off while the rows are added; each way out below must turn it on again or the
    // tree stays frozen.
    XPLV1->setUpdatesEnabled(false);
    XPLV1->clear();
    caricate.clear();
    // The typed dates become yyyymmdd texts, which compare in date order: 05/03/2024 is passed as
    // 20240305.
    const auto lette =
        vociperiodo(dataaaaammgg(testodata(text1)), dataaaaammgg(testodata(Text2)), incassi());
    if (!lette) {
        // Not an empty period: no list and no total.
        Label3->clear();
        XPLV1->setUpdatesEnabled(true);
        return;
    }
    const std::vector<VocePp>& voci = *lette;
    // A name that cannot be read midway also drops the rows already added, so a partial list is
    // not taken for the whole period. An empty period skips the loop and shows a total of zero.
    for (const VocePp& v : voci) {
        const std::optional<QStringList> celle = celleelenco(v.voce, incassi());
        if (!celle) {
            // As a period that cannot be read: no list and no total.
            XPLV1->clear();
            caricate.clear();
            Label3->clear();
            XPLV1->setUpdatesEnabled(true);
            return;
        }
        // Stored only once the cells are ready; elimina later hands this copy to cancellavocepp.
        caricate[v.chiave] = v.voce;
        // Building the item with the tree as parent appends it and gives the tree its ownership.
        auto* riga = new QTreeWidgetItem(XPLV1, *celle);
        // The key sits in the user data of column 0, where it is not displayed.
        riga->setData(0, Qt::UserRole, v.chiave);
        for (int c = 4; c < riga->columnCount(); ++c)
            riga->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    Label3->setText(formattaimporto(totaleelenco(voci)));
    XPLV1->setUpdatesEnabled(true);
}

VISPP::VISPP(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISPP"));
    setWindowTitle(QStringLiteral("Incassi e pagamenti"));
    auto* g = new QGridLayout(this);
    // Before the connections below, which need the buttons crea makes.
    elenco.crea(this, g);
    XPButton201 = creapulsante(this, "XPButton201", QStringLiteral("Copia nel foglio elettr."));
    g->addWidget(XPButton201, 3, 0);
    resize(900, 500);
    installaguida(this, QStringLiteral("VISPP"));
    preparafinestra(this);
    connect(elenco.Command2, &QPushButton::clicked, this, &VISPP::caricadati);
    connect(XPButton201, &QPushButton::clicked, this, &VISPP::riempifoglio);
}

// The total is cleared first, so a refused date leaves the previous rows without a total beside
// them. Both dates must pass before the register is read.
void VISPP::caricadati() {
    elenco.Label3->clear();
    for (QLineEdit* data : {elenco.text1, elenco.Text2}) {
        QString testo = testodata(data);
        if (!controlladataanno(testo)) {
            data->setFocus();
            return;
        }
    }
    elenco.carica();
}

// Exports what the tree shows, without reading the register again; with no rows only the headings
// are passed. The last call needs its :: because this method hides the free function of the same
// name.
void VISPP::riempifoglio() {
    const bool incassi = elenco.incassi();
    ElencoFoglio foglio;
    foglio.intestazioni = intestazionielenco(incassi);
    for (int r = 0; r < elenco.XPLV1->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* riga = elenco.XPLV1->topLevelItem(r);
        QStringList celle;
        for (int c = 0; c < riga->columnCount(); ++c)
            celle.append(riga->text(c));
        foglio.righe.push_back(celle);
    }
    // Takes the side by value, so the function does not depend on the window or its buttons.
    foglio.numerica = [incassi](int colonna) { return colonnanumericaelenco(incassi, colonna); };
    foglio.primacolonnaformato = 4;
    foglio.ultimacolonnalarghezza = 13;
    ::riempifoglio(foglio);
}

ANNPP::ANNPP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ANNPP"));
    setWindowTitle(QStringLiteral("Annullamento registrazione incasso/pagamento"));
    auto* g = new QGridLayout(this);
    elenco.crea(this, g);
    command1 = creapulsante(this, "command1", QStringLiteral("&Elimina"));
    XPButton201 = creapulsante(this, "XPButton201", QStringLiteral("&Annulla"));
    g->addLayout(rigapulsanti({command1, XPButton201}), 4, 0, 1, 5);
    resize(900, 500);
    installaguida(this, QStringLiteral("ANNPP"));
    preparafinestra(this, AltoFinestra::Meta);
    connect(elenco.Command2, &QPushButton::clicked, this, [this] {
        elenco.Label3->clear();
        elenco.carica();
    });
    connect(command1, &QPushButton::clicked, this, &ANNPP::elimina);
    connect(XPButton201, &QPushButton::clicked, this, &QDialog::reject);
}

void ANNPP::keyPressEvent(QKeyEvent* evento) {
    // Returning without the base handler keeps QDialog from rejecting on Esc; the other keys go on
    // to it.
    if (evento->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(evento);
}

// Confirmation comes before the search for the row; when none is selected the loop ends and
// nothing is deleted.
void ANNPP::elimina() {
    if (messaggio(QStringLiteral("Eliminare la registrazione selezionata? La registrazione viene "
                                 "solamente eliminata dal registro incassi/pagamenti, la cassa, "
                                 "il conto corrente e lo scadenzario non saranno aggiornati."),
                  292, QString()) != RispostaSi)
        return;
    // The tree keeps Qt's default single selection, so the first selected row found is the only
    // one and the loop returns after it.
    for (int r = 0; r < elenco.XPLV1->topLevelItemCount(); ++r) {
        QTreeWidgetItem* riga = elenco.XPLV1->topLevelItem(r);
        if (!riga->isSelected()) continue;
        const QString chiave = riga->data(0, Qt::UserRole).toString();
        // The key was stored with the row, so the map holds its entry. The row and the entry go
        // only if the deletion succeeds; otherwise both stay.
        if (cancellavocepp(chiave, elenco.caricate[chiave])) {
            elenco.caricate.erase(chiave);
            // Deleting the item takes it out of the tree and shifts the later rows: the loop must
            // not go on with r.
            delete riga;
        }
        return;
    }
}
