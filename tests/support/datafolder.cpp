/*
 * Gives each test a private folder: SetUp runs the installed reset hook, then creates a uniquely
 * named folder under the chosen base, and TearDown deletes it with its contents. The hook is one
 * pointer for the whole run, so a later installation replaces the earlier one.
 */
#include "support/datafolder.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

namespace {

Azzeramento azzeramento = nullptr;

} // namespace

std::filesystem::path sourceDir() {
    return TARVO_SOURCE_DIR;
}

std::filesystem::path oraclesDir() {
    // Carried in the repository, so that a clone tests with nothing beside it.
    return sourceDir() / "tests" / "data";
}

std::filesystem::path baseCartelle(bool suDisco) {
    static const std::filesystem::path memoria = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        if (std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK | X_OK) == 0)
            return shm;
        return std::filesystem::temp_directory_path();
    }();
    return suDisco ? std::filesystem::temp_directory_path() : memoria;
}

void impostaazzeramento(Azzeramento azzera) {
    azzeramento = azzera;
}

void DataFolderTest::SetUp() {
    if (azzeramento) azzeramento();
    // mkdtemp writes the real name over the six X's, so it needs this writable string, which
    // afterwards holds the folder's path.
    auto pattern = (baseCartelle(suDisco_) / "tarvo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    folder_ = dir_.string() + "/";
}

void DataFolderTest::TearDown() {
    std::error_code ec;
    // With an error_code a failed removal does not throw out of the teardown.
    std::filesystem::remove_all(dir_, ec);
}

} // namespace testsupport
