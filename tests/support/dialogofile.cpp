#include "support/dialogofile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QThread>
#include <QTreeView>

namespace testsupport {

bool filedatato(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(194, 'x')) != 194) return false;
    file.close(); // the write reaches the file here, and would move its time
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
