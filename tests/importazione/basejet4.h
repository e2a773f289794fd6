// A small Access 2000 database (Jet 4, pages of 4 KiB) made byte by byte as Access lays one
// out: the header, the catalogue, and for each table its definition, with its primary key, and
// one page of rows. The second column number of each definition counts from 1, as Access 2000
// and later write it. Where each table's definition and rows lie is told, for a test to damage.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <optional>
#include <vector>

namespace basejet4 {

constexpr int pagina = 4096;

enum Tipo : quint8 { Lungo = 4, Testo = 10 };

struct Colonna {
    QString nome;
    Tipo tipo;
};

// A row's values, a text for each column (a long integer as its digits); nullopt for null.
using Riga = std::vector<std::optional<QString>>;

struct Tabella {
    QString nome;
    std::vector<Colonna> colonne;
    std::vector<Riga> righe;
    int chiave = -1; // the column of the primary key, if any
};

// Where a table lies in the database made: its definition's page, and each row's first byte
// and length.
struct Posto {
    int definizione = 0;
    std::vector<std::pair<int, int>> righe;
};

namespace dettaglio {

inline void metti16(QByteArray& b, qsizetype o, quint16 v) {
    qToLittleEndian(v, b.data() + o);
}
inline void metti32(QByteArray& b, qsizetype o, quint32 v) {
    qToLittleEndian(v, b.data() + o);
}
inline QByteArray n16(quint16 v) {
    QByteArray b(2, '\0');
    metti16(b, 0, v);
    return b;
}
inline QByteArray n32(quint32 v) {
    QByteArray b(4, '\0');
    metti32(b, 0, v);
    return b;
}
inline QByteArray ucs2(const QString& t) {
    return QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
}
inline QByteArray nome(const QString& t) {
    return n16(static_cast<quint16>(t.size() * 2)) + ucs2(t);
}

// The header's 128 bytes from 0x18 are stored through RC4 under a fixed key: all zero, so that
// the database has no key of its own and its pages are as written.
inline void cifratestata(QByteArray& b) {
    const unsigned char chiave[4] = {0xC7, 0xDA, 0x39, 0x6B};
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + chiave[i % 4]) % 256;
        std::swap(s[i], s[j]);
    }
    for (int k = 0, i = 0, j = 0; k < 128; ++k) {
        i = (i + 1) % 256;
        j = (j + s[i]) % 256;
        std::swap(s[i], s[j]);
        b[0x18 + k] = static_cast<char>(b[0x18 + k] ^ s[(s[i] + s[j]) % 256]);
    }
}

// A data page of the table whose definition is at page tdef, the rows laid from its end back;
// the first byte of each row into inizi.
inline QByteArray paginadati(quint32 tdef, const std::vector<QByteArray>& righe,
                             std::vector<int>* inizi = nullptr) {
    QByteArray p(pagina, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    metti32(p, 4, tdef);
    metti16(p, 12, static_cast<quint16>(righe.size()));
    int fine = pagina;
    for (size_t r = 0; r < righe.size(); ++r) {
        fine -= static_cast<int>(righe[r].size());
        p.replace(fine, righe[r].size(), righe[r]);
        metti16(p, 14 + 2 * static_cast<qsizetype>(r), static_cast<quint16>(fine));
        if (inizi) inizi->push_back(fine);
    }
    metti16(p, 2, static_cast<quint16>(fine - 14 - 2 * static_cast<int>(righe.size())));
    return p;
}

struct Definita {
    Colonna colonna;
    bool fissa;
    quint16 dimensione;
    quint16 posto; // its offset among the fixed values, or its place among the variable ones
};

inline std::vector<Definita> definite(const std::vector<Colonna>& colonne) {
    std::vector<Definita> d;
    quint16 fisse = 0, variabili = 0;
    for (const Colonna& c : colonne) {
        const bool fissa = c.tipo == Lungo;
        const quint16 dimensione = fissa ? 4 : 100;
        d.push_back({c, fissa, dimensione, fissa ? fisse : variabili});
        (fissa ? fisse : variabili) += fissa ? dimensione : 1;
    }
    return d;
}

// A row as Access lays it: the count of columns, the fixed values, the variable ones, their
// offsets from the last back, their count, and the null mask.
inline QByteArray riga(const std::vector<Definita>& d, const Riga& valori) {
    QByteArray fisse, variabili, maschera((d.size() + 7) / 8, '\0');
    std::vector<quint16> inizi;
    for (size_t c = 0; c < d.size(); ++c)
        if (d[c].fissa) fisse += QByteArray(d[c].dimensione, '\0');
    const int prima = 2 + static_cast<int>(fisse.size());
    for (size_t c = 0; c < d.size(); ++c) {
        const std::optional<QString>& v = valori[c];
        if (v) maschera[c / 8] = static_cast<char>(maschera[c / 8] | (1 << (c % 8)));
        if (d[c].fissa) {
            if (v) metti32(fisse, d[c].posto, v->toUInt());
        } else {
            inizi.push_back(static_cast<quint16>(prima + variabili.size()));
            if (v) variabili += ucs2(*v);
        }
    }
    QByteArray r = n16(static_cast<quint16>(d.size())) + fisse + variabili;
    if (!inizi.empty()) {
        r += n16(static_cast<quint16>(prima + variabili.size())); // where they end
        for (auto i = inizi.rbegin(); i != inizi.rend(); ++i)
            r += n16(*i);
        r += n16(static_cast<quint16>(inizi.size()));
    }
    return r + maschera;
}

// A table's definition at its page, its maps at rows mappa and mappa + 1 of page 1.
inline QByteArray definizione(bool sistema, quint32 righe, const std::vector<Definita>& d,
                              int chiave, int mappa) {
    QByteArray p(63, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    metti32(p, 16, righe);
    p[40] = sistema ? 0x53 : 0x4E;
    quint16 variabili = 0;
    for (const Definita& c : d)
        variabili += c.fissa ? 0 : 1;
    metti16(p, 41, static_cast<quint16>(d.size()));
    metti16(p, 43, variabili);
    metti16(p, 45, static_cast<quint16>(d.size()));
    const quint32 indici = chiave >= 0 ? 1 : 0;
    metti32(p, 47, indici);
    metti32(p, 51, indici);
    metti32(p, 55, static_cast<quint32>((1 << 8) | mappa));
    metti32(p, 59, static_cast<quint32>((1 << 8) | (mappa + 1)));
    if (indici) p += QByteArray(12, '\0');
    for (size_t c = 0; c < d.size(); ++c) {
        QByteArray col(25, '\0');
        col[0] = static_cast<char>(d[c].colonna.tipo);
        metti16(col, 5, static_cast<quint16>(c));
        metti16(col, 7, d[c].fissa ? 0 : d[c].posto);
        metti16(col, 9, static_cast<quint16>(c + 1));
        col[15] = static_cast<char>((d[c].fissa ? 0x01 : 0x00) | 0x02);
        metti16(col, 21, d[c].fissa ? d[c].posto : 0);
        metti16(col, 23, d[c].dimensione);
        p += col;
    }
    for (const Definita& c : d)
        p += nome(c.colonna.nome);
    if (indici) {
        QByteArray reale(52, '\0');
        for (int k = 0; k < 10; ++k) {
            metti16(reale, 4 + 3 * k, k == 0 ? static_cast<quint16>(chiave) : 0xFFFF);
            reale[4 + 3 * k + 2] = k == 0 ? 0x01 : 0x00;
        }
        QByteArray logico(28, '\0');
        metti32(logico, 13, 0xFFFFFFFF);
        logico[23] = 0x01; // the primary key
        p += reale + logico + nome(QStringLiteral("PrimaryKey"));
    }
    p += n16(0xFFFF);
    p.resize(pagina, '\0');
    return p;
}

} // namespace dettaglio

// The database holding the tables, their places into posti when asked.
inline QByteArray database(const std::vector<Tabella>& tabelle,
                           std::vector<Posto>* posti = nullptr) {
    using namespace dettaglio;
    QByteArray testata(pagina, '\0');
    testata[1] = 0x01;
    testata.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    testata[0x14] = 0x01; // Jet 4
    cifratestata(testata);
    // Pages: 0 the header, 1 the maps, 2 the catalogue's definition, 3 its rows, then each
    // table's definition and its rows.
    const std::vector<Colonna> catalogo = {{QStringLiteral("Id"), Lungo},
                                           {QStringLiteral("Name"), Testo},
                                           {QStringLiteral("Type"), Lungo},
                                           {QStringLiteral("Flags"), Lungo},
                                           {QStringLiteral("LvProp"), Testo}};
    const auto dcatalogo = definite(catalogo);
    std::vector<QByteArray> mappe, voci, pagine;
    const auto mappa = [](quint32 dati) {
        return QByteArray(1, '\0') + n32(dati) + QByteArray(1, '\x01');
    };
    mappe = {mappa(3), mappa(3)};
    for (size_t t = 0; t < tabelle.size(); ++t) {
        const quint32 tdef = 4 + 2 * static_cast<quint32>(t);
        const auto d = definite(tabelle[t].colonne);
        mappe.push_back(mappa(tdef + 1));
        mappe.push_back(mappa(tdef + 1));
        voci.push_back(riga(dcatalogo, {QString::number(tdef), tabelle[t].nome, QStringLiteral("1"),
                                        QStringLiteral("0"), std::nullopt}));
        std::vector<QByteArray> righe;
        for (const Riga& r : tabelle[t].righe)
            righe.push_back(riga(d, r));
        std::vector<int> inizi;
        pagine.push_back(definizione(false, static_cast<quint32>(righe.size()), d,
                                     tabelle[t].chiave, 2 + 2 * static_cast<int>(t)));
        pagine.push_back(paginadati(tdef, righe, &inizi));
        if (posti) {
            Posto posto{static_cast<int>(tdef) * pagina, {}};
            for (size_t r = 0; r < righe.size(); ++r)
                posto.righe.emplace_back(static_cast<int>(tdef + 1) * pagina + inizi[r],
                                         static_cast<int>(righe[r].size()));
            posti->push_back(posto);
        }
    }
    QByteArray b = testata + paginadati(0, mappe) +
                   definizione(true, static_cast<quint32>(voci.size()), dcatalogo, -1, 0) +
                   paginadati(2, voci);
    for (const QByteArray& p : pagine)
        b += p;
    return b;
}

} // namespace basejet4
