// Where an archive lives: its scope database and its code, derived from the archive's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vmx::detail {

struct ArchiveName {
    std::string folder;    // as given, with its trailing "/" ("" for the working folder)
    std::string scopeFile; // "2015AB.db", "AB.db" or "installazione.db"
    std::string code;      // lower case, letters and digits only
};

// Answers nothing when the last component does not end in a valid code.
std::optional<ArchiveName> parseArchiveName(const std::string& name);

// Letters and digits only: codes become table names.
bool isValidCode(std::string_view code);

} // namespace vmx::detail
