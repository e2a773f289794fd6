/*
 * Splits an archive's name into folder, scope file and code by the shape of its last component.
 * The character tests cover plain ASCII, so the locale has no effect.
 */
#include "engine/names.h"

#include <algorithm>

namespace vmx::detail {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isLetterOrDigit(char c) {
    return isDigit(c) || isUpper(c) || (c >= 'a' && c <= 'z');
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (isUpper(c)) c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

bool isValidCode(std::string_view code) {
    return !code.empty() && std::all_of(code.begin(), code.end(), isLetterOrDigit);
}

std::optional<ArchiveName> parseArchiveName(const std::string& name) {
    auto slash = name.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string_view last(name.data() + start, name.size() - start);

    ArchiveName out;
    out.folder = name.substr(0, start);
    std::string_view code = last;
    // More than six characters are needed so that a code remains: "2015ABClienti" gives
    // "2015AB.db" and "clienti", while "2015AB" alone becomes code "2015ab" in "installazione.db".
    bool year = last.size() > 6 && std::all_of(last.begin(), last.begin() + 4, isDigit) &&
                isUpper(last[4]) && isUpper(last[5]);
    // Likewise "ABC" gives "AB.db" and code "c", but "AB" is itself a code.
    bool company = !year && last.size() > 2 && isUpper(last[0]) && isUpper(last[1]);
    if (year) {
        out.scopeFile = std::string(last.substr(0, 6)) + ".db";
        code = last.substr(6);
    } else if (company) {
        out.scopeFile = std::string(last.substr(0, 2)) + ".db";
        code = last.substr(2);
    } else {
        out.scopeFile = "installazione.db";
    }
    if (!isValidCode(code)) return std::nullopt;
    out.code = lower(code);
    return out;
}

} // namespace vmx::detail
