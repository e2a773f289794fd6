/*
 * Builds the chart of accounts as a tree and copies a clicked node's text to the clipboard.
 * nodipianoconti reads the chart by kind through percorritipo into a flat list, in which a node
 * names its parent by key; the constructor hangs the nodes in that order, so parents must come
 * before their children. The reading uses the shared hpc, letturapc and statoarchivio, so the
 * chart must be open before the window is built.
 */
#include "tables/LISTAPC.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "company/preparafinestra.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int ruolochiave = Qt::UserRole;

// A walk of the kind index from tipo while the entries are of that kind.
template <typename F> void percorritipo(const QString& tipo, F aggiungi) {
    // The exact read finds the first entry of the kind and ModeNext goes on from there; the kind
    // is compared again because the index runs on into the next one. aggiungi receives the shared
    // record, which the next read overwrites, so it must copy what it keeps.
    QString codice;
    statoarchivio = leggirecord(hpc, 11, vmx::ModeEqual, tipo, letturapc, nullptr, &codice);
    while (statoarchivio != vmx::NotFound && letturapc.tipo == tipo) {
        if (statoarchivio == 0) aggiungi(letturapc);
        statoarchivio = leggirecord(hpc, 11, vmx::ModeNext, QString(), letturapc, nullptr, &codice);
        if (statoarchivio != 0 && statoarchivio != vmx::NotFound) break;
    }
}

// Inserts the item among its sorted siblings by text.
void inseriscicomeordinato(QTreeWidgetItem* genitore, QTreeWidgetItem* figlio) {
    // Equal texts count as smaller, so a newcomer goes after them: "cassa" added to "Banca",
    // "Cassa" lands at position 2.
    int posizione = 0;
    while (posizione < genitore->childCount() &&
           QString::compare(genitore->child(posizione)->text(0), figlio->text(0),
                            Qt::CaseInsensitive) <= 0)
        ++posizione;
    genitore->insertChild(posizione, figlio);
}

} // namespace

std::vector<NodoPc> nodipianoconti() {
    std::vector<NodoPc> nodi{
        {QStringLiteral("piano"), QStringLiteral("Piano dei conti"), {}},
        {QStringLiteral("ricavi"), QStringLiteral("Ricavi"), QStringLiteral("piano")},
        {QStringLiteral("costi"), QStringLiteral("Costi"), QStringLiteral("piano")}};
    // Walks all the mastri once for each side and keeps those whose costi_ricavi matches segno;
    // one with neither sign gives no node.
    const auto mastri = [&](const char* segno, const char* genitore) {
        percorritipo(QStringLiteral("m"), [&](const RecPc& voce) {
            if (voce.costi_ricavi == QLatin1String(segno))
                nodi.push_back({QLatin1Char('x') + voce.mastro, voce.descrizione,
                                QString::fromLatin1(genitore)});
        });
    };
    mastri("c", "costi");
    mastri("r", "ricavi");
    // The accounts come last, when their mastri are already listed. The "x" keeps chart codes
    // apart from the fixed keys: mastro "12" has key "x12", which its accounts name as parent.
    percorritipo(QStringLiteral("cc"), [&](const RecPc& voce) {
        nodi.push_back({QLatin1Char('x') + voce.codice_completo, voce.descrizione,
                        QLatin1Char('x') + voce.mastro});
    });
    return nodi;
}

LISTAPC::LISTAPC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LISTAPC"));
    setWindowTitle(QStringLiteral("Lista piano dei conti"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    auto* disposizione = new QVBoxLayout(this);
    disposizione->addWidget(TreeView1);
    resize(480, 520);
    installaguida(this, QStringLiteral("LISTAPC"));
    preparafinestra(this);

    // A node whose parent is missing or whose key is taken is left out, without a message.
    QHash<QString, QTreeWidgetItem*> perchiave;
    for (const NodoPc& nodo : nodipianoconti()) {
        if (perchiave.contains(nodo.chiave)) continue;
        // Created without a parent, so until it is placed nothing else owns it.
        auto* elemento = new QTreeWidgetItem(QStringList{nodo.testo});
        elemento->setData(0, ruolochiave, nodo.chiave);
        if (nodo.genitore.isEmpty()) {
            TreeView1->addTopLevelItem(elemento);
        } else if (QTreeWidgetItem* genitore = perchiave.value(nodo.genitore)) {
            // The root keeps "Ricavi" before "Costi"; every other parent sorts its children.
            if (nodo.genitore == QLatin1String("piano"))
                genitore->addChild(elemento);
            else
                inseriscicomeordinato(genitore, elemento);
        } else {
            // Its key is not recorded either, so nodes that name it as parent are dropped in turn.
            delete elemento;
            continue;
        }
        perchiave.insert(nodo.chiave, elemento);
    }

    connect(TreeView1, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* elemento) {
        QClipboard* appunti = QGuiApplication::clipboard();
        if (!appunti) return;
        appunti->clear();
        appunti->setText(elemento->text(0));
    });
}

// Compares the stored key, not the text, since two nodes may carry the same description.
QTreeWidgetItem* LISTAPC::nodo(const QString& chiave) const {
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if ((*it)->data(0, ruolochiave).toString() == chiave) return *it;
    return nullptr;
}
