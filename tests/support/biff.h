// Old workbooks (.xls) made byte by byte, for what no writer on this system writes: a BIFF5
// book, records a writer runs on into the next, a chart inside a sheet, the compound file
// laid out as SheetJS lays it, and one of a stream of some megabytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstring>
#include <vector>

namespace testsupport::biff {

inline QByteArray le16(quint16 v) {
    return QByteArray(1, static_cast<char>(v & 0xFF)) + QByteArray(1, static_cast<char>(v >> 8));
}
inline QByteArray le32(quint32 v) {
    return le16(static_cast<quint16>(v & 0xFFFF)) + le16(static_cast<quint16>(v >> 16));
}

inline QByteArray record(quint16 tipo, const QByteArray& dati) {
    return le16(tipo) + le16(static_cast<quint16>(dati.size())) + dati;
}

// A text as BIFF8 writes it inside a record: its length in 16 bits, a byte for its width, its
// characters (a byte each when none is past Latin-1).
inline QByteArray testo8(const QString& t) {
    const bool largo = std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() > 0xFF; });
    QByteArray d = le16(static_cast<quint16>(t.size())) + QByteArray(1, largo ? 1 : 0);
    if (!largo) return d + t.toLatin1();
    for (const QChar c : t)
        d += le16(c.unicode());
    return d;
}

inline QByteArray numero(quint16 riga, quint16 colonna, double v, quint16 formato = 0) {
    QByteArray d = le16(riga) + le16(colonna) + le16(formato);
    char b[8];
    std::memcpy(b, &v, 8);
    return record(0x0203, d + QByteArray(b, 8));
}

// A cell that holds an error (its code: 0x07 #DIV/0! …) or a yes/no (BOOLERR).
inline QByteArray errore(quint16 riga, quint16 colonna, quint8 codice, bool errore = true) {
    return record(0x0205, le16(riga) + le16(colonna) + le16(0) +
                              QByteArray(1, static_cast<char>(codice)) +
                              QByteArray(1, errore ? 1 : 0));
}

// The seven errors a cell may hold, in row riga from its first column, as gnumeric writes them:
// #N/A, #DIV/0!, #VALUE!, #REF!, #NAME?, #NUM!, #NULL!.
inline QByteArray errori(quint16 riga) {
    const quint8 codici[] = {0x2A, 0x07, 0x0F, 0x17, 0x1D, 0x24, 0x00};
    QByteArray d;
    for (quint16 c = 0; c < 7; ++c)
        d += errore(riga, c, codici[c]);
    return d;
}

// The date system (DATE1904): 1 counts days from 1904.
inline QByteArray data1904(bool dal1904) {
    return record(0x0022, le16(dal1904 ? 1 : 0));
}

// A text cell of its own (LABEL); BIFF5 writes its characters a byte each.
inline QByteArray etichetta(bool biff8, quint16 riga, quint16 colonna, const QString& t) {
    const QByteArray d = le16(riga) + le16(colonna) + le16(0);
    return record(0x0204,
                  d + (biff8 ? testo8(t) : le16(static_cast<quint16>(t.size())) + t.toLatin1()));
}

inline QByteArray condiviso(quint16 riga, quint16 colonna, quint32 indice) {
    return record(0x00FD, le16(riga) + le16(colonna) + le16(0) + le32(indice));
}

// The shared strings in one record.
inline QByteArray sst(const std::vector<QString>& testi) {
    QByteArray d =
        le32(static_cast<quint32>(testi.size())) + le32(static_cast<quint32>(testi.size()));
    for (const QString& t : testi)
        d += testo8(t);
    return record(0x00FC, d);
}

// A number format of the book (FORMAT) at indice.
inline QByteArray formato(bool biff8, quint16 indice, const QString& codice) {
    return record(0x041E, le16(indice) + (biff8 ? testo8(codice)
                                                : QByteArray(1, static_cast<char>(codice.size())) +
                                                      codice.toLatin1()));
}

// A cell format (XF) that shows numbers in the number format at indice.
inline QByteArray xf(bool biff8, quint16 indice) {
    return record(0x00E0, le16(0) + le16(indice) + QByteArray(biff8 ? 16 : 12, '\0'));
}

inline QByteArray inizio(bool biff8, quint16 genere) {
    return record(0x0809,
                  le16(biff8 ? 0x0600 : 0x0500) + le16(genere) + QByteArray(biff8 ? 12 : 4, '\0'));
}
inline QByteArray fine() {
    return record(0x000A, {});
}

// A sheet's grid (DIMENSIONS): BIFF8 counts its rows in 32 bits.
inline QByteArray griglia(bool biff8, quint32 righe, quint16 colonne) {
    return record(0x0200, biff8 ? le32(0) + le32(righe) + le16(0) + le16(colonne) + le16(0)
                                : le16(0) + le16(static_cast<quint16>(righe)) + le16(0) +
                                      le16(colonne) + le16(0));
}

struct Foglio {
    QString nome;
    QByteArray celle;
    quint32 righe = 0;
    quint16 colonne = 0;
};

// A book's stream: the globals (the start, the code page, twenty cell formats of the general
// number format, then globali and the sheets' names), and each sheet (its grid, then its cells).
inline QByteArray librofogli(bool biff8, const QByteArray& globali,
                             const std::vector<Foglio>& fogli) {
    QByteArray testa = inizio(biff8, 0x0005) + record(0x0042, le16(biff8 ? 1200 : 1252));
    for (int i = 0; i < 20; ++i)
        testa += xf(biff8, 0);
    testa += globali;
    std::vector<QByteArray> nomi, parti;
    qint64 dopo = testa.size() + fine().size();
    for (const Foglio& f : fogli) {
        nomi.push_back(biff8 ? testo8(f.nome).remove(1, 1)
                             : QByteArray(1, static_cast<char>(f.nome.size())) + f.nome.toLatin1());
        parti.push_back(inizio(biff8, 0x0010) + griglia(biff8, f.righe, f.colonne) + f.celle +
                        fine());
        dopo += 4 + 6 + nomi.back().size();
    }
    QByteArray d = testa;
    for (size_t i = 0; i < fogli.size(); ++i) {
        d += record(0x0085, le32(static_cast<quint32>(dopo)) + le16(0) + nomi[i]);
        dopo += parti[i].size();
    }
    d += fine();
    for (const QByteArray& parte : parti)
        d += parte;
    return d;
}

// The same with one sheet named foglio.
inline QByteArray libro(bool biff8, const QString& foglio, const QByteArray& globali,
                        const QByteArray& celle, quint16 righe, quint16 colonne) {
    return librofogli(biff8, globali, {{foglio, celle, righe, colonne}});
}

// A compound file's directory entry at p of d: its name, its kind (5 the root, 2 a stream), the
// entries beside and below it, its first sector and its size.
inline void voce(QByteArray& d, qint64 p, const QString& nome, int tipo, quint32 sinistra,
                 quint32 destra, quint32 figlio, quint32 primo, quint32 dimensione) {
    const auto poni = [&](qint64 q, const QByteArray& b) { d.replace(q, b.size(), b); };
    for (qsizetype i = 0; i < nome.size(); ++i)
        poni(p + 2 * i, le16(nome[i].unicode()));
    poni(p + 64, le16(static_cast<quint16>(2 * (nome.size() + 1))));
    d[p + 66] = static_cast<char>(tipo);
    d[p + 67] = 1;
    poni(p + 68, le32(sinistra) + le32(destra) + le32(figlio));
    poni(p + 116, le32(primo) + le32(dimensione));
}

// The stream in a compound file as SheetJS lays one out: the root named "R", a stream of four
// bytes "\x01Sh33tJ5" before the workbook's in the directory and in the small streams' stream,
// the table of small streams and the directory before the data, and the workbook's stream
// (named nome) a small one when it is under 4,096 bytes.
inline QByteArray sheetjs(const QByteArray& flusso, const QString& nome) {
    constexpr quint32 libero = 0xFFFFFFFF, fine = 0xFFFFFFFE;
    const bool piccolo = flusso.size() < 4096;
    const qint64 minisegno = 1, miniflusso = piccolo ? (flusso.size() + 63) / 64 : 0;
    const qint64 mini = minisegno + miniflusso;         // small sectors
    const qint64 settoremini = (mini * 64 + 511) / 512; // the small streams' stream
    const qint64 grandi = piccolo ? 0 : (flusso.size() + 511) / 512;
    // The table, the small streams' table, the directory, the data, the small streams.
    const qint64 dati = 3;
    const qint64 radice = dati + grandi, settori = radice + settoremini;
    QByteArray d(512 * (settori + 1), '\0');
    const auto poni = [&](qint64 p, const QByteArray& b) { d.replace(p, b.size(), b); };
    poni(0, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    poni(0x18, le16(0x3E) + le16(3) + le16(0xFFFE) + le16(9) + le16(6));
    poni(0x2C, le32(1) + le32(2) + le32(0) + le32(4096) + le32(1) + le32(1) + le32(fine) + le32(0));
    poni(0x4C, le32(0));
    for (int i = 1; i < 109; ++i)
        poni(0x4C + 4 * i, le32(libero));
    const auto settore = [](qint64 s) { return 512 * (s + 1); };
    std::vector<quint32> tavola(128, libero);
    tavola[0] = 0xFFFFFFFD;
    tavola[1] = tavola[2] = fine;
    for (qint64 s = dati; s < settori; ++s)
        tavola[s] = s + 1 == radice || s + 1 == settori ? fine : static_cast<quint32>(s + 1);
    for (int i = 0; i < 128; ++i)
        poni(settore(0) + 4 * i, le32(tavola[i]));
    std::vector<quint32> tavolapiccoli(128, libero);
    tavolapiccoli[0] = fine;
    for (qint64 s = 1; s < mini; ++s)
        tavolapiccoli[s] = s + 1 == mini ? fine : static_cast<quint32>(s + 1);
    for (int i = 0; i < 128; ++i)
        poni(settore(1) + 4 * i, le32(tavolapiccoli[i]));
    voce(d, settore(2), QStringLiteral("R"), 5, libero, libero, 1, static_cast<quint32>(radice),
         static_cast<quint32>(mini * 64));
    voce(d, settore(2) + 128, QStringLiteral("\x01Sh33tJ5"), 2, libero, 2, libero, 0, 4);
    voce(d, settore(2) + 256, nome, 2, libero, libero, libero,
         piccolo ? 1 : static_cast<quint32>(dati), static_cast<quint32>(flusso.size()));
    poni(settore(radice), QByteArray("7262", 4));
    poni(piccolo ? settore(radice) + 64 : settore(dati), flusso);
    return d;
}

// A book's stream with one sheet "F" of numbers, six a row, each its row * 10 + its column (from
// 0), as many as keep the stream no longer than byte and no shorter than a number's record less.
inline QByteArray librodinumeri(qint64 byte) {
    constexpr quint16 colonne = 6;
    const qint64 vuoto = libro(true, "F", {}, {}, 0, colonne).size();
    const qint64 quanti = std::max<qint64>(0, (byte - vuoto) / numero(0, 0, 0).size());
    QByteArray celle;
    celle.reserve(quanti * numero(0, 0, 0).size());
    for (qint64 n = 0; n < quanti; ++n) {
        const auto riga = static_cast<quint16>(n / colonne);
        const auto colonna = static_cast<quint16>(n % colonne);
        celle += numero(riga, colonna, riga * 10.0 + colonna);
    }
    return libro(true, "F", {}, celle, static_cast<quint16>((quanti + colonne - 1) / colonne),
                 colonne);
}

// The stream, named nome, in a compound file of sectors of 512 bytes whose allocation table
// takes as many sectors as the stream needs (the header lists up to 109 of them, a stream of
// some 6.9 MB): the table first, then the directory, then the stream in regular sectors (it
// must not be under 4,096 bytes).
inline QByteArray composto(const QByteArray& flusso, const QString& nome) {
    constexpr quint32 libero = 0xFFFFFFFF, fine = 0xFFFFFFFE, tavola = 0xFFFFFFFD;
    const qint64 dati = (flusso.size() + 511) / 512;
    qint64 tavole = 1;
    while (tavole * 128 < tavole + 1 + dati)
        ++tavole;
    if (flusso.size() < 4096 || tavole > 109) return {};
    const qint64 cartella = tavole, settori = tavole + 1 + dati;
    QByteArray d(512 * (tavole + 2), '\0');
    const auto poni = [&](qint64 p, const QByteArray& b) { d.replace(p, b.size(), b); };
    poni(0, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    poni(0x18, le16(0x3E) + le16(3) + le16(0xFFFE) + le16(9) + le16(6));
    poni(0x2C, le32(static_cast<quint32>(tavole)) + le32(static_cast<quint32>(cartella)) + le32(0) +
                   le32(4096) + le32(fine) + le32(0) + le32(fine) + le32(0));
    for (qint64 i = 0; i < 109; ++i)
        poni(0x4C + 4 * i, le32(i < tavole ? static_cast<quint32>(i) : libero));
    const auto settore = [](qint64 s) { return 512 * (s + 1); };
    for (qint64 s = 0; s < tavole * 128; ++s) {
        quint32 v = libero;
        if (s < tavole)
            v = tavola;
        else if (s == cartella || s == settori - 1)
            v = fine;
        else if (s < settori)
            v = static_cast<quint32>(s + 1);
        poni(settore(0) + 4 * s, le32(v));
    }
    voce(d, settore(cartella), QStringLiteral("Root Entry"), 5, libero, libero, 1, fine, 0);
    voce(d, settore(cartella) + 128, nome, 2, libero, libero, libero,
         static_cast<quint32>(cartella + 1), static_cast<quint32>(flusso.size()));
    return d + flusso + QByteArray((512 - flusso.size() % 512) % 512, '\0');
}

} // namespace testsupport::biff
