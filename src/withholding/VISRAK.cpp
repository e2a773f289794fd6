/*
 * Shows the withholding registrations of a span of dates, for every causal code or one, with their
 * total. The window's constructor builds the boxes, the grid and the leaving steps. caricadati
 * then turns the two dates and the chosen entry into a query and hands the rows it gets to the
 * RigheRitenute model. The grid asks that model for each cell as it draws, so the rows are stored
 * once and formatted on demand.
 */
#include "withholding/VISRAK.h"

#include "common/allauscita.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/menupopup.h"
#include "common/money.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "withholding/caselle.h"
#include "withholding/causali.h"
#include "withholding/ritenute.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>

namespace {

struct Colonna {
    const char* intestazione;
    int larghezza; // twips
    bool destra;
};

// The position in this table is the column number passed to cellaritenuta, so the order of the two
// must agree. data and headerData check against colonneritenuta before indexing here or not at
// all, so each column below that count needs an entry.
constexpr Colonna colonne[] = {
    {"Data", 1350, false},          {"Fornitore", 3750, false},   {"Causale", 1000, false},
    {"Lordo corrisp.", 2000, true}, {"Non soggette", 2000, true}, {"Altre non sogg.", 2000, true},
    {"Codice", 850, false},         {"Imponibile", 2000, true},   {"Ritenuta acconto", 2000, true},
};

} // namespace

// The reset makes every attached view drop its indexes and its current row, which is why
// caricadati chooses a row again afterwards.
void RigheRitenute::imposta(std::vector<RitenutaRegistrata> righe) {
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no children.
int RigheRitenute::rowCount(const QModelIndex& genitore) const {
    return genitore.isValid() ? 0 : static_cast<int>(righe_.size());
}

int RigheRitenute::columnCount(const QModelIndex& genitore) const {
    return genitore.isValid() ? 0 : colonneritenuta;
}

QVariant RigheRitenute::data(const QModelIndex& indice, int ruolo) const {
    if (!indice.isValid() || indice.row() >= rowCount()) return {};
    if (ruolo == Qt::DisplayRole)
        return cellaritenuta(righe_[static_cast<size_t>(indice.row())], indice.column());
    if (ruolo == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            (colonne[indice.column()].destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant RigheRitenute::headerData(int sezione, Qt::Orientation verso, int ruolo) const {
    if (verso != Qt::Horizontal || ruolo != Qt::DisplayRole || sezione < 0 ||
        sezione >= colonneritenuta)
        return QAbstractTableModel::headerData(sezione, verso, ruolo);
    return QString::fromUtf8(colonne[sezione].intestazione);
}

VISRAK::VISRAK(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISRAK"));
    setWindowTitle(QStringLiteral("Visualizzazione registrazioni ritenute d'acconto"));

    text1 = creadata(this, "text1");
    Text2 = creadata(this, "Text2");
    for (QLineEdit* data : {text1, Text2})
        data->setMaximumWidth(data->sizeHint().width());
    Combo801 = creacombocausali(this, "Combo801", ElencoCausali::Visualizzazione);
    Command2 = creapulsante(this, "Command2", QStringLiteral("Carica dati"));
    Command2->setAutoDefault(true); // Enter presses it once it has the focus
    righe = new RigheRitenute(this);
    Grid1 = new QTableView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setModel(righe);
    Grid1->verticalHeader()->hide();
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The model has to be set before this, since a header without sections ignores widths. 1350
    // twips give 90 pixels, and 850 give 56 because the division drops the remainder.
    for (int c = 0; c < static_cast<int>(std::size(colonne)); ++c)
        Grid1->setColumnWidth(c, colonne[c].larghezza / 15); // twips at 15 to the pixel
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* g = new QGridLayout(this);
    aggiungiriga(g, 0, "Label1", QStringLiteral("Dalla data:"), text1);
    aggiungiriga(g, 0, "Label2", QStringLiteral("Alla data:"), Text2, 2);
    g->addWidget(creaetichetta(this, "Label4", QStringLiteral("Causale"), Combo801), 1, 0);
    g->addWidget(Combo801, 1, 1, 1, 3);
    g->addWidget(Command2, 1, 4);
    g->addWidget(Grid1, 2, 0, 1, 5);
    aggiungiriga(g, 3, "Label5", QStringLiteral("Totale rit.acconto:"), Label3, 2);
    resize(1050, 500);

    installaguida(this, QStringLiteral("VISRAK"));
    installaesc(this);
    installamenumodifica(text1);
    preparafinestra(this);

    text1->setText(primogiornoanno);

    // The two boxes differ on leaving: text1 is filled if empty and checked at once, while Text2
    // is only filled, its check being left to caricadati.
    allauscita(text1, [this] { uscitadata(text1, false); });
    allauscita(Text2, [this] {
        if (testodataritenuta(Text2).isEmpty()) Text2->setText(dataodierna);
    });
    connect(Command2, &QPushButton::clicked, this, &VISRAK::caricadati);
}

void VISRAK::caricadati() {
    // A wrong end date leaves the rows of the last filling as they are.
    QString al = testodataritenuta(Text2);
    if (!controlladata(al)) {
        Text2->setFocus();
        return;
    }
    Clessidra clessidra;
    // Rows and total are cleared before the read, so a failed one cannot leave the earlier rows
    // beside the new dates.
    righe->imposta({});
    Label3->setText(formattaimporto(Importo()));
    std::vector<RitenutaRegistrata> lette =
        elencaritenute(dataaaaammgg(testodataritenuta(text1)), dataaaaammgg(al),
                       codicecausale(Combo801->currentText()));
    // A register that could not be read shows no total either.
    if (statoarchivio != 0) {
        Label3->clear();
        return;
    }
    // The total and the emptiness are taken first because lette is moved into the model just below
    // and cannot be relied on after that.
    const Importo totale = totaleritenute(lette);
    const bool vuota = lette.empty();
    righe->imposta(std::move(lette));
    Label3->setText(formattaimporto(totale));
    // With no rows there is no cell to make current, but the grid still takes the focus.
    if (!vuota) Grid1->setCurrentIndex(righe->index(0, 0));
    Grid1->setFocus();
}
