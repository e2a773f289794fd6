/*
 * Shows clients or suppliers in a read-only list. The constructor builds the options and the
 * columns, then fills the list; a click on either option fills it again. The checked state of
 * Option2 alone decides which of the two is read.
 */
#include "office/RUBRICA.h"

#include "common/controlli.h"
#include "company/preparafinestra.h"
#include "office/rubrica.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

RUBRICA::RUBRICA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RUBRICA"));
    setWindowTitle(QStringLiteral("Rubrica"));
    auto* gruppo = new QButtonGroup(this);
    Option1 = creaopzione(gruppo, this, "Option1", QStringLiteral("Clienti"));
    Option2 = creaopzione(gruppo, this, "Option2", QStringLiteral("Fornitori"));
    Option1->setChecked(true);
    XPLV1 = new QTreeWidget(this);
    XPLV1->setObjectName(QStringLiteral("XPLV1"));
    XPLV1->setRootIsDecorated(false);
    XPLV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    XPLV1->setAccessibleName(QStringLiteral("Rubrica"));
    // Headings and widths in the list's own units, as pixels.
    const struct {
        const char* intestazione;
        int larghezza;
    } colonne[] = {{"Nominativo", 240}, {"Tel.", 130},      {"Email", 130},
                   {"Città", 210},      {"Indirizzo", 210}, {"Fax", 130}};
    QStringList intestazioni;
    for (const auto& c : colonne)
        intestazioni << QString::fromUtf8(c.intestazione);
    // Six labels give the tree its six columns, so they come before the widths: a width set on a
    // column that does not exist is ignored.
    XPLV1->setHeaderLabels(intestazioni);
    for (int i = 0; i < static_cast<int>(std::size(colonne)); ++i)
        XPLV1->setColumnWidth(i, colonne[i].larghezza);

    auto* opzioni = new QHBoxLayout;
    opzioni->addWidget(Option1);
    opzioni->addWidget(Option2);
    opzioni->addStretch();
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(opzioni);
    colonna->addWidget(XPLV1);
    resize(760, 280);
    preparafinestra(this);
    installaguida(this, QStringLiteral("RUBRICA"));
    installaesc(this);

    // A click by the user also fires on the option already checked, and so reads the list again;
    // setChecked does not fire it, hence the direct call below.
    connect(Option1, &QRadioButton::clicked, this, [this] { caricarubrica(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { caricarubrica(); });
    caricarubrica();
}

void RUBRICA::caricarubrica() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    XPLV1->setUpdatesEnabled(false);
    XPLV1->clear();
    // The rows have no parent until the tree takes them, and their deletion, in one insertion. The
    // "::" reaches the free function, which this method's own name hides.
    QList<QTreeWidgetItem*> righe;
    // Item views show "&" as it is: nothing to double.
    for (const VoceRubrica& v : ::caricarubrica(Option2->isChecked()))
        righe << new QTreeWidgetItem(
            QStringList{v.nome, v.telefono, v.email, v.citta, v.indirizzo, v.fax});
    XPLV1->addTopLevelItems(righe);
    XPLV1->setUpdatesEnabled(true);
    // Override cursors stack, so each one set needs its own restore.
    QApplication::restoreOverrideCursor();
}
