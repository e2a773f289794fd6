// Every record of an archive, read straight from its file, for tests that check what was
// written.
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"

#include <QString>
#include <gtest/gtest.h>
#include <map>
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

} // namespace testsupport
