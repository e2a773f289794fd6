// Old workbooks (.xls) for the tests: written by Debian's xlwt, and damaged by a byte or two
// where a file from another program may differ.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// Runs the xlwt script with argomenti after it (the file's path first).
inline bool scrivixlwt(const QString& script, const QStringList& argomenti) {
    QProcess python;
    // Debian's interpreter, which has the packaged xlwt, before any other on the path.
    python.start(QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                   : QStringLiteral("python3"),
                 QStringList{"-c", script} + argomenti);
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// A sheet "Clienti" (a header and two rows of texts) and an empty sheet "Vuoto".
inline bool libroclienti(const QString& percorso) {
    return scrivixlwt(QStringLiteral(R"(
import sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Clienti')
rows = [["Nome", "Indirizzo", "Città", "P.IVA", "Email"],
        ["Studio Bianchi & C.", "Via Roma 12", "Forlì", "01404480202", "info@bianchi.it"],
        ["Rossi Mario", "Corso Garibaldi 3", "Milano", "00595000217", ""]]
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        ws.write(r, c, v)
wb.add_sheet('Vuoto')
wb.save(sys.argv[1])
)"),
                      {percorso});
}

// A small first sheet "Prima", then lontani sheets with a cell in the far corner.
inline bool librolontano(const QString& percorso, int lontani) {
    return scrivixlwt(QStringLiteral("import sys, xlwt\n"
                                     "w = xlwt.Workbook(); s = w.add_sheet('Prima')\n"
                                     "s.write(0, 0, 1)\n"
                                     "for k in range(int(sys.argv[2])):\n"
                                     "    t = w.add_sheet('Lontana%d' % k)\n"
                                     "    t.write(0, 0, 1); t.write(65535, 255, 2)\n"
                                     "w.save(sys.argv[1])\n"),
                      {percorso, QString::number(lontani)});
}

// The n-th (from 0) place where the file holds record, the byte scostamento past it set to
// valore: a record's header (its type and length, little-endian) names one kind of record.
inline bool cambiabyte(const QString& percorso, const QByteArray& record, int n, int scostamento,
                       char valore) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray dati = file.readAll();
    qsizetype p = -1;
    for (int i = 0; i <= n; ++i)
        if ((p = dati.indexOf(record, p + 1)) < 0) return false;
    dati[p + scostamento] = valore;
    return file.seek(0) && file.write(dati) == dati.size();
}

// The bytes from posizione on set to byte.
inline bool sovrascrivi(const QString& percorso, qsizetype posizione, const QByteArray& byte) {
    QFile file(percorso);
    return file.open(QIODevice::ReadWrite) && file.size() >= posizione + byte.size() &&
           file.seek(posizione) && file.write(byte) == byte.size();
}

// The workbook's compound file with the size its root entry declares (that of the small
// streams' own stream) set to dimensione: the sheets stay as they are.
inline bool radicedichiara(const QString& percorso, quint32 dimensione) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray dati = file.readAll();
    if (dati.size() < 512) return false;
    const auto u32 = [&](qsizetype p) {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<quint8>(dati[p + i]);
        return v;
    };
    const qsizetype settore = qsizetype(1) << static_cast<quint8>(dati[0x1E]);
    const qsizetype voce = (static_cast<qsizetype>(u32(0x30)) + 1) * settore;
    if (voce + 128 > dati.size() || dati[voce + 66] != 5) return false;
    for (int i = 0; i < 4; ++i)
        dati[voce + 120 + i] = static_cast<char>(dimensione >> (8 * i));
    return file.seek(0) && file.write(dati) == dati.size();
}

// The clients' workbook with the length of a cell's record changed: freexl reads past its end
// and dies.
inline bool librorotto(const QString& percorso) {
    return libroclienti(percorso) &&
           cambiabyte(percorso, QByteArray("\xFD\x00\x0A\x00", 4), 9, 2, '\xE5');
}

} // namespace testsupport
