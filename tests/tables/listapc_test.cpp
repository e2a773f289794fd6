/*
 * Builds the chart window on entries written straight into "pc" and reads the resulting tree. The
 * window loads when constructed, so the entries must be written first. Nodes are then found by
 * key, and a key without a node tells that an entry was left out.
 */
#include "cartellatabelle.h"
#include "tables/LISTAPC.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTreeWidget>

namespace {

class ListaPc : public CartellaTabelle {
protected:
    static QStringList figli(QTreeWidgetItem* nodo) {
        QStringList testi;
        // A null node gives an empty list instead of a crash, so a missing node and a childless
        // one look alike here.
        for (int i = 0; nodo && i < nodo->childCount(); ++i)
            testi.append(nodo->child(i)->text(0));
        return testi;
    }
};

TEST_F(ListaPc, EmptyChartShowsTheRootOnly) {
    LISTAPC finestra;
    ASSERT_EQ(finestra.TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem* radice = finestra.TreeView1->topLevelItem(0);
    EXPECT_EQ(radice->text(0), "Piano dei conti");
    EXPECT_EQ(figli(radice), QStringList({"Ricavi", "Costi"}));
    EXPECT_EQ(figli(radice->child(0)), QStringList());
    EXPECT_EQ(figli(radice->child(1)), QStringList());
}

TEST_F(ListaPc, MastriAndAccountsSortedUnderTheirParents) {
    voce("00060", "Spese varie", "m", "00060", "c");
    voce("00050", "Affitti", "m", "00050", "c");
    voce("00052", "Onorari", "m", "00052", "r");
    // The sign "x" is neither cost nor revenue, so this mastro gets no node, and neither does its
    // account "Sotto strano" below.
    voce("00053", "Strano", "m", "00053", "x");
    voce("00061", "telefono", "cc", "00060", "c");
    voce("00062", "Cancelleria", "cc", "00060", "c");
    // Mastro 00099 does not exist, so the account has no parent to hang from.
    voce("00063", "Orfano", "cc", "00099", "c");
    voce("00064", "Sotto strano", "cc", "00053", "x");
    voce("00065", "Rossi", "c", "00001");

    LISTAPC finestra;
    EXPECT_EQ(figli(finestra.nodo("costi")), QStringList({"Affitti", "Spese varie"}));
    EXPECT_EQ(figli(finestra.nodo("ricavi")), QStringList({"Onorari"}));
    EXPECT_EQ(figli(finestra.nodo("x00060")), QStringList({"Cancelleria", "telefono"}));
    // An account's key is "x" followed by the mastro's code and its own: 00060 and 00062.
    EXPECT_EQ(finestra.nodo("x0006000062")->text(0), "Cancelleria");
    EXPECT_FALSE(finestra.nodo("x00053"));
    EXPECT_FALSE(finestra.nodo("x0005300064"));
    EXPECT_FALSE(finestra.nodo("x0009900063"));
    int nodi = 0;
    for (QTreeWidgetItemIterator it(finestra.TreeView1); *it; ++it)
        ++nodi;
    // The root and its two branches, three mastri and two accounts. Counting them all also catches
    // a node placed under an unexpected key.
    EXPECT_EQ(nodi, 3 + 3 + 2);

    finestra.show();
    // visualItemRect() gives an empty rectangle for an item inside a collapsed branch, and its
    // coordinates are those of the viewport, which therefore receives the click.
    finestra.TreeView1->expandAll();
    QTreeWidgetItem* costi = finestra.nodo("costi");
    QTest::mouseClick(finestra.TreeView1->viewport(), Qt::LeftButton, {},
                      finestra.TreeView1->visualItemRect(costi).center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Costi");
}

} // namespace
