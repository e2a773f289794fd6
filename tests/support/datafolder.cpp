#include "support/datafolder.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

std::filesystem::path sourceDir() { return TARVO_SOURCE_DIR; }

std::filesystem::path oraclesDir() {
    // A clean clone has shared/ beside it; a work tree may sit one level deeper.
    for (auto dir = sourceDir(); dir.has_parent_path() && dir != dir.root_path();
         dir = dir.parent_path()) {
        auto candidate = dir.parent_path() / "shared" / "oracles";
        if (std::filesystem::is_directory(candidate)) return candidate;
    }
    return sourceDir().parent_path() / "shared" / "oracles";
}

void DataFolderTest::SetUp() {
    auto pattern = (std::filesystem::temp_directory_path() / "tarvo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    folder_ = dir_.string() + "/";
}

void DataFolderTest::TearDown() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

} // namespace testsupport
