// A fresh temporary data folder for each test, removed afterwards. The folder sits on a memory
// file system where the machine has one: the engine syncs every commit, and on a disk those
// syncs are most of a suite's time.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

// The project's source tree and the public test data it carries (tests/data).
std::filesystem::path sourceDir();
std::filesystem::path oraclesDir();

// Where the data folders are made: /dev/shm when it is a writable folder, else the system's
// temporary folder; on disk, always the system's temporary folder.
std::filesystem::path baseCartelle(bool suDisco);

// Put back the run's shared state as the program starts with it. A suite with the program's
// archives installs it; the data folder fixture calls it before each test.
using Azzeramento = void (*)();
void impostaazzeramento(Azzeramento azzera);

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder, as the program names it: ending with "/".
    const std::string& folder() const { return folder_; }
    std::string path(const std::string& name) const { return folder_ + name; }

    // Called from a fixture's constructor: this test's folder goes on disk.
    void cartellasudisco() { suDisco_ = true; }
    bool sudisco() const { return suDisco_; }

private:
    std::filesystem::path dir_;
    std::string folder_;
    bool suDisco_ = false;
};

// The fixture F with its data folder on disk, for the tests of what must survive a crash or
// another process: those depend on real syncs and file locks.
template <typename F> class SuDisco : public F {
protected:
    SuDisco() { this->cartellasudisco(); }
};

} // namespace testsupport
