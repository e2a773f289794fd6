// Archives for the import programs' tests, written straight through the engine: a company
// register, payment terms, and company-years with their marker, chart and counters.
#pragma once

#include "common/accesso.h"
#include "common/password.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace archivitest {

// The handle comes back open, and the caller must pass it to VmxClose. A failed open is recorded
// as a test failure but does not stop the caller, which goes on with whatever h holds.
inline int32_t apri(const QString& nome) {
    int32_t h = 0;
    EXPECT_EQ(apriarchivio(nome, h, passwordarchivio), 0) << nome.toStdString();
    return h;
}

// ASSERT_EQ needs a function returning void, and on failure it leaves only this one: the caller
// still runs its next line.
template <typename R> void crea(const QString& nome) {
    ASSERT_EQ(creaarchivio<R>(nome), 0) << nome.toStdString();
}

// A company of the register, with its stored password form ("" for none).
inline void aggiungiazienda(const QString& cartella, const QString& codice, const QString& nome,
                            const QString& password = {}) {
    crea<RecDataz>(cartella + QStringLiteral("dataz"));
    const int32_t h = apri(cartella + QStringLiteral("dataz"));
    RecDataz r;
    r.ragione_sociale = nome;
    r.usato = r.occupato = 1;
    r.password = password;
    EXPECT_EQ(scrivirecord(h, codice, r, vmx::PutInsertOrReplace), 0);
    VmxClose(h);
}

inline void aggiungipagamenti(const QString& cartella, const QStringList& descrizioni) {
    crea<RecCpag>(cartella + QStringLiteral("cpag"));
    const int32_t h = apri(cartella + QStringLiteral("cpag"));
    int n = 0;
    for (const QString& d : descrizioni) {
        RecCpag r;
        r.pag_descrizione = d;
        // Keys count from 1 in the order of the list, so {"a", "b"} is stored under "1" and "2".
        EXPECT_EQ(scrivirecord(h, QString::number(++n), r, vmx::PutInsert), 0);
    }
    VmxClose(h);
}

// The marker, the chart and the counters of a company-year; "conto" at the value given.
inline void aggiungianno(const QString& cartella, const QString& anno, const QString& codice,
                         int32_t conto) {
    // Nothing is put between the parts, so cartella must bring its own final separator: "x/", "24"
    // and "abc" give "x/24abcct" for the first archive.
    const QString base = cartella + anno + codice;
    crea<RecCt>(base + QStringLiteral("ct"));
    crea<RecPc>(base + QStringLiteral("pc"));
    crea<RecPr>(base + QStringLiteral("pr"));
    const int32_t h = apri(base + QStringLiteral("pr"));
    RecPr r;
    r.valore = conto;
    EXPECT_EQ(scrivirecord(h, QStringLiteral("conto"), r, vmx::PutInsertOrReplace), 0);
    VmxClose(h);
}

inline RecPc connome(const QString& nome, const QString& tipo = QStringLiteral("c")) {
    RecPc r;
    r.descrizione = nome;
    r.tipo = tipo;
    return r;
}

// Opens the chart without creating it, so aggiungianno must have run for the same cartella, anno
// and codice.
inline void aggiungiconto(const QString& cartella, const QString& anno, const QString& codice,
                          const QString& chiave, const RecPc& conto) {
    const int32_t h = apri(cartella + anno + codice + QStringLiteral("pc"));
    EXPECT_EQ(scrivirecord(h, chiave, conto, vmx::PutInsert), 0);
    VmxClose(h);
}

inline std::map<QString, RecPc> piano(const QString& cartella, const QString& anno,
                                      const QString& codice) {
    std::map<QString, RecPc> conti;
    const int32_t h = apri(cartella + anno + codice + QStringLiteral("pc"));
    // Starts before the first record, so that the first ModeNext returns it.
    VmxBOF(h, 0);
    for (;;) {
        RecPc r;
        QString chiave;
        // Any nonzero result ends the loop, so an empty chart gives an empty map.
        if (leggirecord(h, 0, vmx::ModeNext, QString(), r, nullptr, &chiave) != 0) break;
        conti[chiave] = r;
    }
    VmxClose(h);
    return conti;
}

inline int32_t conto(const QString& cartella, const QString& anno, const QString& codice) {
    const int32_t h = apri(cartella + anno + codice + QStringLiteral("pr"));
    RecPr r;
    // Set before a read whose result is not checked: if r is left untouched, the caller gets -1,
    // distinct from a counter at 0.
    r.valore = -1;
    leggirecord(h, 0, vmx::ModeEqual, QStringLiteral("conto"), r);
    VmxClose(h);
    return r.valore;
}

} // namespace archivitest
