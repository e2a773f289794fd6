#include "support/dialogofile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QThread>
#include <QTreeView>

namespace testsupport {

QStringList rigadialogofile(QFileDialog* dialogo, const QString& nome) {
    QStringList celle;
    QTreeView* vista = dialogo->findChild<QTreeView*>("treeView");
    if (!vista) return celle;
    dialogo->setViewMode(QFileDialog::Detail);
    // The folder is read by another thread: wait for it by the clock, since on a loaded
    // machine an empty event queue returns at once.
    const QDeadlineTimer scadenza(10000);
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

} // namespace testsupport
