// What the benchmarks share: a failed step stops the run, and each data folder is a fresh
// temporary folder removed at the end.
#pragma once

#include <QString>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

class TempFolder {
public:
    TempFolder() {
        auto pattern = (std::filesystem::temp_directory_path() / "tarvo-bench-XXXXXX").string();
        check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
        dir_ = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(dir_); }
    QString folder() const { return QString::fromStdString(dir_.string() + "/"); }

private:
    std::filesystem::path dir_;
};

} // namespace
