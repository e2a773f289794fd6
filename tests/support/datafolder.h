// A fresh temporary data folder for each test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

// The project's source tree and the shared reference data beside it.
std::filesystem::path sourceDir();
std::filesystem::path oraclesDir();

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder, as the program names it: ending with "/".
    const std::string& folder() const { return folder_; }
    std::string path(const std::string& name) const { return folder_ + name; }

private:
    std::filesystem::path dir_;
    std::string folder_;
};

} // namespace testsupport
