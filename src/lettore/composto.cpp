/*
 * Builds the fixed front part of a compound file from the stream's size alone, then writes front,
 * stream and zero padding one after the other into a memory file. The sector numbers recorded in
 * the front hold only because the data follows it directly, in one unbroken run.
 */
#include "lettore/composto.h"

#include <algorithm>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr qint64 settore = 4096;
constexpr quint32 libero = 0xFFFFFFFFu, finecatena = 0xFFFFFFFEu, tavola = 0xFFFFFFFDu;

// Writes the low bytes of v at p, least significant first, whatever the machine's own order; d
// must already reach that far.
void poni(QByteArray& d, qint64 p, quint32 v, int byte = 4) {
    for (int i = 0; i < byte; ++i)
        d[p + i] = static_cast<char>(v >> (8 * i));
}

// A directory entry at p: its name, its kind (5 the root, 2 a stream), the entry below it, its
// first sector and size.
void voce(QByteArray& d, qint64 p, const QString& nome, int tipo, quint32 figlio, quint32 inizio,
          quint32 dimensione) {
    for (qsizetype i = 0; i < nome.size(); ++i)
        poni(d, p + 2 * i, nome[i].unicode(), 2);
    // The length is in bytes and counts the closing null: "Workbook" gives 18.
    poni(d, p + 64, static_cast<quint32>(2 * (nome.size() + 1)), 2);
    d[p + 66] = static_cast<char>(tipo);
    d[p + 67] = 1; // black, as a tree of one entry is
    poni(d, p + 68, libero);
    poni(d, p + 72, libero);
    poni(d, p + 76, figlio);
    poni(d, p + 116, inizio);
    poni(d, p + 120, dimensione);
}

// What comes before a stream of dimensione bytes: the header's sector, the allocation table
// and the directory.
QByteArray testacomposta(qint64 dimensione) {
    const qint64 dati = std::max<qint64>(1, (dimensione + settore - 1) / settore);
    qint64 tavole = 1;
    // The table also describes its own sectors and the directory's, so its size depends on itself.
    // One sector holds 1,024 entries: 1,022 data sectors still fit with one, 1,023 need two.
    while (tavole * (settore / 4) < tavole + 1 + dati)
        ++tavole;
    const qint64 settori = tavole + 1 + dati;
    QByteArray d((tavole + 2) * settore, '\0');
    d.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    poni(d, 0x18, 0x003E, 2);
    poni(d, 0x1A, 4, 2);
    poni(d, 0x1C, 0xFFFE, 2);
    poni(d, 0x1E, 12, 2);
    poni(d, 0x20, 6, 2);
    poni(d, 0x28, 1);
    poni(d, 0x2C, static_cast<quint32>(tavole));
    poni(d, 0x30, static_cast<quint32>(tavole));
    poni(d, 0x38, 4096);
    poni(d, 0x3C, finecatena);
    poni(d, 0x44, finecatena);
    for (qint64 i = 0; i < 109; ++i)
        poni(d, 0x4C + 4 * i, i < tavole ? static_cast<quint32>(i) : libero);
    // The header takes the file's first sector and has no number, so sector 0 starts at byte
    // 4,096.
    const auto posizione = [](qint64 s) { return (s + 1) * settore; };
    // For 10,000 bytes: sector 0 is the table, 1 the directory, and the data runs 2, 3, 4, with
    // the end mark in 4.
    for (qint64 s = 0; s < tavole * (settore / 4); ++s) {
        quint32 v = libero;
        if (s < tavole)
            v = tavola;
        else if (s == tavole || s == settori - 1)
            v = finecatena;
        else if (s < settori)
            v = static_cast<quint32>(s + 1);
        poni(d, posizione(0) + 4 * s, v);
    }
    voce(d, posizione(tavole), QStringLiteral("Root Entry"), 5, 1, finecatena, 0);
    voce(d, posizione(tavole) + 128, QStringLiteral("Workbook"), 2, libero,
         static_cast<quint32>(tavole + 1), static_cast<quint32>(dimensione));
    return d;
}

} // namespace

QString inmemoria(const QByteArray& flusso) {
    const int fd = memfd_create("cartella", MFD_CLOEXEC);
    if (fd < 0) return {};
    const QByteArray testa = testacomposta(flusso.size());
    // The last sector whole, as a compound file's are.
    const QByteArray coda(
        (settore - flusso.size() % settore) % settore + (flusso.isEmpty() ? settore : 0), '\0');
    for (const QByteArray* parte : {&testa, &flusso, &coda})
        for (qint64 fatti = 0; fatti < parte->size();) {
            // A write may take only part of the bytes, so the loop goes on from where it stopped.
            const ssize_t n = write(fd, parte->constData() + fatti, parte->size() - fatti);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(fd);
                return {};
            }
            fatti += n;
        }
    // The descriptor stays open on purpose: the path leads to the memory file only while it is.
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}
