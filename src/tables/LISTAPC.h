// The window "Lista piano dei conti": the mastri and accounts as a tree of revenues and costs.
// A click copies a node's text to the clipboard.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

struct NodoPc {
    QString chiave;
    QString testo;
    QString genitore;
};

// The nodes in the order they are added: the root, "Ricavi", "Costi", the cost mastri, the
// revenue mastri, the accounts. A node whose parent is missing is left for the tree to drop.
std::vector<NodoPc> nodipianoconti();

class LISTAPC : public QWidget {
    Q_OBJECT
public:
    explicit LISTAPC(QWidget* parent = nullptr);

    QTreeWidget* TreeView1;

    // The tree item of a node's key, nullptr when it is not in the tree.
    QTreeWidgetItem* nodo(const QString& chiave) const;
};
