// The benches' workbook: a sheet "Clienti" of a header and righe rows of 8 columns (texts and
// numbers, an accented town), written by xlwt as another program writes an old workbook.
#pragma once

#include "cartella.h"

#include <QFile>
#include <QProcess>
#include <QString>

namespace {

const char* scriptclienti = R"(
import sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Clienti')
for c, v in enumerate(["Nome", "Indirizzo", "Città", "Provincia", "CAP", "P.IVA", "Email", "Telefono"]):
    ws.write(0, c, v)
for r in range(1, int(sys.argv[2]) + 1):
    ws.write(r, 0, "Cliente %d" % r); ws.write(r, 1, "Via Roma %d" % (r % 300))
    ws.write(r, 2, "Forlì"); ws.write(r, 3, "FC"); ws.write(r, 4, 47121)
    ws.write(r, 5, "01404480202"); ws.write(r, 6, "c%d@esempio.it" % r); ws.write(r, 7, 543000000 + r)
wb.save(sys.argv[1])
)";

// clienti.xls in cartella (which ends with its separator).
QString scriviclienti(const QString& cartella, int righe) {
    const QString file = cartella + QStringLiteral("clienti.xls");
    QProcess python;
    python.start(
        QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                          : QStringLiteral("python3"),
        {QStringLiteral("-c"), QString::fromUtf8(scriptclienti), file, QString::number(righe)});
    check(python.waitForFinished(120000) && python.exitCode() == 0, "xlwt");
    return file;
}

} // namespace
