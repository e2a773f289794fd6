// Every record of an archive, read straight from its file, for tests that check what was
// written.
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/shared.h"

#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace testsupport {

// The records of the archive of that full name in primary-key order, each with its key.
template <typename R> std::vector<std::pair<QString, R>> recordinordine(const QString& nome) {
    std::vector<std::pair<QString, R>> righe;
    int32_t handle = 0;
    EXPECT_EQ(apriarchivio(nome, handle, passwordarchivio), 0) << nome.toStdString();
    R record;
    QString chiave;
    VmxBOF(handle, 0);
    while (leggirecord(handle, 0, vmx::ModeNext, QString(), record, nullptr, &chiave) == 0)
        righe.emplace_back(chiave, record);
    VmxClose(handle);
    return righe;
}

// The same, looked up by key.
template <typename R> std::map<QString, R> recordperchiave(const QString& nome) {
    std::map<QString, R> righe;
    for (auto& [chiave, record] : recordinordine<R>(nome))
        righe[chiave] = std::move(record);
    return righe;
}

// A statement on the company-year database's own connection, for a fault the program never
// makes (a trigger that refuses an insert, a record removed behind its back).
inline void sqlannoazienda(const char* istruzione) {
    const QByteArray percorso = (cartelladati + annolavoro + codiceazienda + ".db").toUtf8();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(percorso.constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, istruzione, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace testsupport
