/*
 * Checks the detailed list of Qt's own file dialog through its child view named "treeView". A test
 * can make a file of known size and date, read its row with rigadialogofile, and pass those cells
 * to colonnenascoste, which measures the columns against them. NomeLargoSalvato prepares the
 * stored header layout, so it has to be built before the dialog that should start from it.
 */
#include "support/dialogofile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>
#include <QStyle>
#include <QThread>
#include <QTreeView>

namespace testsupport {

bool filedatato(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(194, 'x')) != 194) return false;
    file.close(); // the write reaches the file here, and would move its time
    // setFileTime needs an open file, and opening it for reading leaves no later write to change
    // the time just set.
    return file.open(QIODevice::ReadOnly) &&
           file.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(10, 30)),
                            QFileDevice::FileModificationTime);
}

QStringList rigadialogofile(QFileDialog* dialogo, const QString& nome) {
    QStringList celle;
    QTreeView* vista = dialogo->findChild<QTreeView*>("treeView");
    if (!vista) return celle;
    dialogo->setViewMode(QFileDialog::Detail);
    // The folder is read by another thread: wait for it by the clock, since on a loaded
    // machine an empty event queue returns at once.
    const QDeadlineTimer scadenza(10000);
    // Each turn lets the dialog take in what the reading thread has found, then searches all rows
    // again. The loop ends at the first match, or after ten seconds with the list still empty.
    while (celle.isEmpty() && !scadenza.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
        const QAbstractItemModel* m = vista->model();
        for (int r = 0; r < m->rowCount(vista->rootIndex()); ++r)
            if (m->index(r, 0, vista->rootIndex()).data().toString() == nome)
                for (int c = 0; c < m->columnCount(vista->rootIndex()); ++c)
                    celle << m->index(r, c, vista->rootIndex()).data().toString();
    }
    return celle;
}

QStringList colonnenascoste(QFileDialog* dialogo, const QStringList& riga) {
    QStringList nascoste;
    const QTreeView* vista = dialogo->findChild<QTreeView*>("treeView");
    if (!vista) return {QStringLiteral("no detailed list")};
    const QHeaderView* testata = vista->header();
    const int larghezza = vista->viewport()->width();
    // The room an item view leaves beside its text, on both sides: with a style margin of 2 pixels
    // this is 2 * (2 + 1) = 6.
    const int margine =
        2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1);
    const int icona = vista->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, vista);
    for (int c = 0; c < 4; ++c) {
        const QString titolo = vista->model()->headerData(c, Qt::Horizontal).toString();
        // Positions are relative to the visible area, so a column scrolled off to the left starts
        // below zero. One starting at 446 and 111 wide ends at 557, and in a list 500 wide is
        // reported as "446 to 557 of 500". Each column gets only the first reason that applies,
        // and the text check is skipped for columns that riga does not reach.
        const int inizio = testata->sectionViewportPosition(c), ampiezza = testata->sectionSize(c);
        if (c >= testata->count() || testata->isSectionHidden(c))
            nascoste << titolo + QStringLiteral(": hidden");
        else if (inizio < 0 || inizio + ampiezza > larghezza)
            nascoste << QStringLiteral("%1: %2 to %3 of %4")
                            .arg(titolo)
                            .arg(inizio)
                            .arg(inizio + ampiezza)
                            .arg(larghezza);
        else if (c < riga.size() && ampiezza < vista->fontMetrics().horizontalAdvance(riga[c]) +
                                                   margine + (c == 0 ? icona : 0))
            nascoste << QStringLiteral("%1: %2 pixels for \"%3\"")
                            .arg(titolo)
                            .arg(ampiezza)
                            .arg(riga[c]);
    }
    // The columns may fit the list while the list itself runs past the dialog's edge, so its
    // rectangle is compared in the dialog's coordinates.
    const QRect lista(vista->viewport()->mapTo(dialogo, QPoint(0, 0)), vista->viewport()->size());
    if (!dialogo->rect().contains(lista)) nascoste << QStringLiteral("the list beyond the dialog");
    return nascoste;
}

namespace {

const QString chiave = QStringLiteral("FileDialog/treeViewHeader");

} // namespace

NomeLargoSalvato::NomeLargoSalvato() {
    QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
    // An absent key gives an invalid QVariant, which the destructor uses to tell "nothing was
    // stored" from a stored value.
    prima_ = qt.value(chiave);
    // A header has sections only for its model's columns, so an empty model with four of them is
    // enough to size and save the layout.
    QStandardItemModel modello(0, 4);
    QTreeView vista;
    vista.setModel(&modello);
    // Otherwise the last section would stretch to fill the view instead of keeping its 200 pixels.
    vista.header()->setStretchLastSection(false);
    for (const auto& [c, ampiezza] : {std::pair{0, 446}, {1, 111}, {2, 112}, {3, 200}})
        vista.header()->resizeSection(c, ampiezza);
    qt.setValue(chiave, vista.header()->saveState());
}

NomeLargoSalvato::~NomeLargoSalvato() {
    QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
    // Removing the key when there was none before leaves the settings without an entry, rather
    // than with an empty one.
    if (prima_.isValid())
        qt.setValue(chiave, prima_);
    else
        qt.remove(chiave);
}

} // namespace testsupport
