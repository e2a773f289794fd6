/*
 * Fills a tree with the rows ritenutesubite answers and hands what the tree shows to a
 * spreadsheet. The window opens empty: Command2 runs caricadati, which reads the archive, and
 * XPButton201 runs riempifoglio, which reads nothing again but takes the texts back from the tree.
 * The copy is therefore of the last load, with no rows before one, and it leaves out the grand
 * total, which stands in Label3.
 */
#include "cashbook/ELRIT.h"

#include "cashbook/elenchi.h"
#include "common/controlli.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "office/riempifoglio.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

ELRIT::ELRIT(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ELRIT"));
    setWindowTitle(QStringLiteral("Elenco ritenute subite (fatture incassate)"));
    XPLV1 = new QTreeWidget(this);
    XPLV1->setObjectName(QStringLiteral("XPLV1"));
    XPLV1->setRootIsDecorated(false);
    XPLV1->setHeaderLabels({QStringLiteral("Nominativo"), QStringLiteral("Importo"), QString()});
    XPLV1->setColumnWidth(0, 300);
    XPLV1->setColumnWidth(1, 130);
    XPLV1->setColumnWidth(2, 30);
    Command2 = creapulsante(this, "Command2", QStringLiteral("Carica dati"));
    XPButton201 = creapulsante(this, "XPButton201", QStringLiteral("Copia nel foglio"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(caratterefisso());
    Label2 = creaetichetta(this, "Label2", QStringLiteral("Totale:"), XPLV1);
    auto* g = new QGridLayout(this);
    g->addWidget(XPLV1, 0, 0, 1, 4);
    g->addWidget(Command2, 1, 0);
    g->addWidget(XPButton201, 1, 1);
    g->addWidget(Label2, 1, 2);
    g->addWidget(Label3, 1, 3);
    resize(560, 420);
    installaguida(this, QStringLiteral("ELRIT"));
    preparafinestra(this);
    connect(Command2, &QPushButton::clicked, this, &ELRIT::caricadati);
    connect(XPButton201, &QPushButton::clicked, this, &ELRIT::riempifoglio);
}

void ELRIT::caricadati() {
    Clessidra clessidra;
    XPLV1->clear();
    Label3->clear();
    const RitenuteSubite ritenute = ritenutesubite();
    // List and total were emptied before the reading, so a failure leaves both blank rather than
    // showing the figures of an earlier load.
    if (ritenute.fallita) return;
    for (const RitenutaCliente& r : ritenute.righe) {
        // The tree given as parent appends the row and owns it: the clear() of the next load
        // deletes it.
        auto* riga = new QTreeWidgetItem(XPLV1, {r.nome, formattaimporto(r.totale)});
        riga->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    Label3->setText(formattaimporto(ritenute.totale));
}

void ELRIT::riempifoglio() {
    ElencoFoglio foglio;
    foglio.intestazioni = {QStringLiteral("Nominativo"), QStringLiteral("Importo"), QString()};
    // Amounts travel as the formatted text of the list, not as numbers.
    for (int r = 0; r < XPLV1->topLevelItemCount(); ++r)
        foglio.righe.push_back({XPLV1->topLevelItem(r)->text(0), XPLV1->topLevelItem(r)->text(1)});
    foglio.numerica = [](int colonna) { return colonna >= 2; };
    foglio.primacolonnaformato = 2;
    foglio.ultimacolonnalarghezza = 3;
    ::riempifoglio(foglio);
}
