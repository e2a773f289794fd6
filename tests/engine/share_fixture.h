// Shares whose locks are each workstation's own (NFS "nolock", SMB "nobrl": every lock granted
// at once, SQLite's and the engine's), and shares whose locks work: a data folder told as a
// share's, and workstations forked from the test.
#pragma once

#include "engine/announce.h"
#include "engine/locks.h"
#include "engine_fixture.h"
#include "support/sistemafile.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace enginetest {

// An announcement unchanged this long is stale here; its holder renews it far more often.
inline constexpr auto kStale = std::chrono::milliseconds(1000);
inline constexpr auto kRenewal = std::chrono::milliseconds(50);

// The records of "pr" a save of many pages writes over: each nearly a tenth of a page.
inline constexpr int kRecords = 40;
inline constexpr int kAdded = 8; // beside each, by the save
inline std::string recordKey(int i) {
    return "r" + std::to_string(i);
}
inline std::string addedKey(int i, int j) {
    return recordKey(i) + "-" + std::to_string(j);
}
inline std::string filledText(const std::string& value) {
    return value + std::string(400, 'x');
}
inline vmx::Record filled(int i, const std::string& value) {
    return {int32_t{i}, filledText(value)};
}

class Share : public EngineTest {
protected:
    using Blocchi = sistemafile::Blocchi;
    void SetUp() override {
        EngineTest::SetUp();
        vmx::detail::setAnnouncementTimes(kStale, kRenewal);
        ASSERT_EQ(VmxCreate(path("2015ABpr"), 10, 0, 0, 0, "&,$"), vmx::Ok);
    }
    void TearDown() override {
        sistemafile::guastoapertura({});
        sistemafile::guastorimozione({});
        sistemafile::guastorinomina({});
        sistemafile::guastocollegamento({});
        sistemafile::guastostato({});
        sistemafile::guastoscrittura({});
        locks(Blocchi::Condivisi);
        sistemafile::suunacondivisione(false);
        vmx::detail::setAnnouncementTimes(std::chrono::milliseconds(10000),
                                          std::chrono::milliseconds(1000));
        EngineTest::TearDown();
    }
    // On a network share, its locks as given.
    static void locks(Blocchi mode) {
        sistemafile::suunacondivisione(true);
        sistemafile::blocchi(mode);
        sistemafile::blocchiprocesso(mode);
    }
    // Every one of the records holding value, and none of those a save adds beside them
    // (saveHeldInsideItsWrite), written through a handle of their own.
    void fill(const std::string& value) {
        const int32_t h = open("2015ABpr");
        for (int i = 0; i < kRecords; ++i) {
            ASSERT_EQ(VmxPut(h, recordKey(i), filled(i, value), vmx::PutInsertOrReplace), vmx::Ok);
            for (int j = 0; j < kAdded; ++j)
                VmxDelete(h, addedKey(i, j));
        }
        closeAll();
    }
    // The announcements left in the data folder, with every name they had for a moment.
    std::vector<std::string> announcements() const {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(path("")))
            if (const std::string name = entry.path().filename().string();
                name.find(".db.lck.") != std::string::npos ||
                name.find(".db.writer") != std::string::npos)
                left.push_back(name);
        return left;
    }
};

using ShareOnDisk = testsupport::SuDisco<Share>;

// The announcement of the lock of record key of "pr".
inline std::string recordAnnouncement(const std::string& folder, const std::string& key) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(vmx::detail::lockOffset("pr", key)));
    return folder + "2015AB.db.lck." + hex;
}

// A status or count as a child sends it: never 0, which is no answer.
inline char told(int value) {
    return static_cast<char>('A' + value);
}

inline std::string contentOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// In a child: from now on a workstation of its own, by its host name.
inline void anotherWorkstation() {
    sistemafile::nomepostazione("postazione2");
}

// Waits for the child to have stopped itself (SIGSTOP), then past the bound, its
// announcements left unrenewed meanwhile.
inline bool stoppedPastTheBound(const Child& child, std::chrono::milliseconds bound = kStale) {
    int status = 0;
    if (waitpid(child.pid(), &status, WUNTRACED) != child.pid() || !WIFSTOPPED(status))
        return false;
    std::this_thread::sleep_for(3 * bound);
    return true;
}

} // namespace enginetest
