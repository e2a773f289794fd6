/*
 * Lists the issued documents of one kind, optionally between two dates, and copies the list to a
 * spreadsheet. OK checks the dates, turns them into sortable text and has elencodocumentiemessi
 * read the archive into rows of text, which then fill the grid. The copy is taken from the grid,
 * not from the archive, so it holds what the last OK loaded. Clicking an option empties the grid,
 * so that rows of one choice are not left under another.
 */
#include "documents/ELDOC.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/date.h"
#include "common/money.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "documents/trovadocumento.h"
#include "office/riempifoglio.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// The headings at opening, until svuotagriglia puts the others in their place. This list sets the
// number of grid columns, so intestazionielenco, larghezze and adestra must have as many elements:
// all are indexed by column.
const QStringList intestazioniapertura = {
    QStringLiteral("N."),           QStringLiteral("Data"),       QStringLiteral("Ragione sociale"),
    QStringLiteral("Città"),        QStringLiteral("Tot. merce"), QStringLiteral("Tot. fattura"),
    QStringLiteral("Data spediz."), QStringLiteral("Vettore"),    QStringLiteral("N. colli"),
    QStringLiteral("Peso lordo")};
// The first five match the cells of a row made by elencodocumentiemessi, in the same order; the
// empty ones blank the remaining headings.
const QStringList intestazionielenco = {QStringLiteral("N."),
                                        QStringLiteral("Data"),
                                        QStringLiteral("Ragione sociale"),
                                        QStringLiteral("Città"),
                                        QStringLiteral("Tot. fattura"),
                                        QString(),
                                        QString(),
                                        QString(),
                                        QString(),
                                        QString()};
// Twips, as the columns were drawn; a pixel is 15 twips.
constexpr int larghezze[] = {700, 1300, 3500, 2500, 1700, 1700, 1500, 1500, 1100, 1400};
constexpr bool adestra[] = {false, false, false, false, true, true, false, false, true, true};

// Treats as blank an empty text, the bare input mask and the mask with underscores, so that carica
// can put a default date there.
bool datavuota(const QString& testo) {
    return testo.isEmpty() || testo == mascheradata || testo == QLatin1String("__/__/____");
}

} // namespace

// An empty dal means no date limit, and al is then ignored. Otherwise both must be in
// year-month-day form, because they are compared as text. When the archive does not open, the list
// comes back empty.
std::vector<QStringList> elencodocumentiemessi(TipoDocumento tipo, const QString& dal,
                                               const QString& al) {
    std::vector<QStringList> righe;
    aprixx();
    if (statoarchivio != 0) {
        chiudixx();
        return righe;
    }
    // Goes to the start of the archive, so that the first ModeNext read gives the first record.
    // The rewind and the reads must be given the same kind.
    VmxBOF(hxx, static_cast<int16_t>(tipo));
    RecXx d;
    while (leggirecord(hxx, static_cast<int16_t>(tipo), vmx::ModeNext, QString(), d) == 0) {
        const QString numero = numerorecord(d, tipo);
        // A record without a number of this kind is not a document of this kind.
        if (numero.isEmpty()) continue;
        const QString data = tipo == TipoDocumento::Fattura       ? d.data_fattura
                             : tipo == TipoDocumento::NotaCredito ? d.data_nota_credito
                                                                  : d.data_proforma;
        // Both ends are included: from "20240110" to "20240131", a document of "20240131" is kept
        // and one of "20240201" skipped. An undated record sorts before any limit, so it appears
        // only when no dates are set.
        if (!dal.isEmpty() && (data < dal || data > al)) continue;
        RecPc cliente;
        const bool noto = clientedocumento(d.cliente, cliente);
        // A number ending in "00012" shows as 12. When the client is not found, name and town stay
        // blank but the document is still listed.
        righe.push_back({QString::number(numero.right(5).toInt()), datadocumento(d, tipo),
                         noto ? cliente.descrizione : QString(), noto ? cliente.citta : QString(),
                         formattaimporto(Importo::dadouble(d.totale_documento))});
    }
    chiudixx();
    return righe;
}

ELDOC::ELDOC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ELDOC"));
    setWindowTitle(QStringLiteral("Elenco documenti emessi"));
    auto* g = new QGridLayout(this);

    // Kind and dates have a button group each; in a single group, choosing a kind would clear the
    // choice of dates.
    auto* tipi = new QButtonGroup(this);
    Option1 = creaopzione(tipi, this, "Option1", QStringLiteral("Fattura/parcella"));
    Option2 = creaopzione(tipi, this, "Option2", QStringLiteral("Nota di credito"));
    Option3 = creaopzione(tipi, this, "Option3", QStringLiteral("Fattura/nota proforma"));
    auto* date = new QButtonGroup(this);
    Option13 = creaopzione(date, this, "Option13", QStringLiteral("Tutti"));
    Option14 = creaopzione(date, this, "Option14", QStringLiteral("Dalla data:"));
    text2 = creadata(this, "text2");
    text3 = creadata(this, "text3");
    Grid1 = creagriglia(this, "Grid1", intestazioniapertura);
    command2 = creapulsante(this, "command2", QStringLiteral("OK"));
    command1 = creapulsante(this, "command1", QStringLiteral("&Copia nel foglio el."));
    Command3 = creapulsante(this, "Command3", QStringLiteral("&Annulla"));
    Option14->setAccessibleName(QStringLiteral("Dalla data:"));
    text2->setAccessibleName(QStringLiteral("Dalla data:"));

    g->addWidget(Option1, 0, 0);
    g->addWidget(Option2, 0, 1);
    g->addWidget(Option3, 0, 2);
    g->addWidget(Option13, 1, 0);
    g->addWidget(Option14, 1, 1);
    g->addWidget(text2, 1, 2);
    aggiungiriga(g, 1, "Label2", QStringLiteral("Alla data:"), text3, 3);
    g->addWidget(command2, 1, 5);
    g->addWidget(Grid1, 2, 0, 1, 6);
    g->addLayout(rigapulsanti({command1, Command3}), 3, 0, 1, 6);

    for (int c = 0; c < Grid1->columnCount(); ++c) {
        // Whole-number division: 3500 twips give 233 pixels.
        Grid1->setColumnWidth(c, larghezze[c] / 15);
        Grid1->horizontalHeaderItem(c)->setTextAlignment(
            (adestra[c] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // Checking a button from code does not emit clicked, so the opening headings stay until the
    // user clicks an option or OK loads the list.
    Option1->setChecked(true);
    Option13->setChecked(true);
    text2->setText(dataodierna);
    text3->setText(dataodierna);
    resize(1000, 520);
    installaguida(this, QStringLiteral("ELDOC"));
    preparafinestra(this);

    // Also empties the grid when the option clicked was already the chosen one.
    for (QRadioButton* o : {Option1, Option2, Option3, Option13, Option14})
        connect(o, &QRadioButton::clicked, this, &ELDOC::svuotagriglia);
    connect(command2, &QPushButton::clicked, this, &ELDOC::carica);
    connect(command1, &QPushButton::clicked, this, &ELDOC::riempifoglio);
    pulsantechiusura(Command3, this);
}

TipoDocumento ELDOC::tipo() const {
    if (Option2->isChecked()) return TipoDocumento::NotaCredito;
    if (Option3->isChecked()) return TipoDocumento::Proforma;
    return TipoDocumento::Fattura;
}

void ELDOC::svuotagriglia() {
    Grid1->setRowCount(0);
    for (int c = 0; c < Grid1->columnCount(); ++c)
        Grid1->horizontalHeaderItem(c)->setText(intestazionielenco[c]);
}

void ELDOC::carica() {
    QString dal, al;
    if (Option14->isChecked()) {
        // A blank first date becomes today's and a blank last date becomes the first one, so
        // 10/01/2024 alone lists that single day. The defaults are written back to the boxes, to
        // show the limits used.
        QString primo = testodata(text2);
        if (datavuota(primo)) {
            primo = dataodierna;
            text2->setText(primo);
        }
        // A refused date returns before the grid is emptied, so the previous list stays on view.
        if (!controlladataanno(primo)) {
            text2->setFocus();
            return;
        }
        QString ultimo = testodata(text3);
        if (datavuota(ultimo)) {
            ultimo = primo;
            text3->setText(ultimo);
        }
        if (!controlladataanno(ultimo)) {
            text3->setFocus();
            return;
        }
        // Converted only after both checks. With "Tutti" both texts stay empty, which lifts the
        // date limit.
        dal = dataaaaammgg(primo);
        al = dataaaaammgg(ultimo);
    }
    Clessidra clessidra;
    svuotagriglia();
    const auto righe = elencodocumentiemessi(tipo(), dal, al);
    Grid1->setRowCount(static_cast<int>(righe.size()));
    for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
        const QStringList& celle = righe[static_cast<size_t>(r)];
        for (int c = 0; c < celle.size(); ++c) {
            // The grid takes ownership of the item and deletes it when its row is removed. Rows
            // have five cells, so the last five columns get no item.
            auto* cella = new QTableWidgetItem(celle[c]);
            cella->setTextAlignment((adestra[c] ? Qt::AlignRight : Qt::AlignLeft) |
                                    Qt::AlignVCenter);
            Grid1->setItem(r, c, cella);
        }
    }
}

// Copies headings and rows as displayed; with an empty grid only the headings go.
void ELDOC::riempifoglio() {
    ElencoFoglio foglio;
    for (int c = 0; c < Grid1->columnCount(); ++c)
        foglio.intestazioni << Grid1->horizontalHeaderItem(c)->text();
    for (int r = 0; r < Grid1->rowCount(); ++r) {
        QStringList celle;
        for (int c = 0; c < Grid1->columnCount(); ++c) {
            // Null for the columns that carica leaves without an item; an empty text takes their
            // place, so that each row keeps the full number of columns.
            const QTableWidgetItem* cella = Grid1->item(r, c);
            celle << (cella ? cella->text() : QString());
        }
        foglio.righe.push_back(celle);
    }
    foglio.numerica = [](int colonna) { return colonna == 5 || colonna == 6; };
    foglio.primacolonnaformato = 5;
    foglio.ultimacolonnaformato = 6;
    foglio.ultimacolonnalarghezza = 13;
    // The grid shows names with a single "&": they go as they are.
    foglio.eraddoppiate = false;
    ::riempifoglio(foglio);
}
