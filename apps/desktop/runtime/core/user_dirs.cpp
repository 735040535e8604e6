/*
 * Finds the documents folder by locating the home and config folders, parsing the user-dirs text
 * there, and falling back to a fixed name under home.
 */
#include "core/user_dirs.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace orvanne::runtime {

namespace {

namespace fs = std::filesystem;

fs::path home_dir() {
    // An empty HOME counts as unset; the password database comes next, then the root.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

}  // namespace

std::optional<fs::path> documents_entry(std::string_view text, const fs::path& home) {
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    std::istringstream lines{std::string(text)};
    std::string line;
    std::optional<fs::path> found;
    // Lines that do not fit are skipped, and the last usable one wins.
    while (std::getline(lines, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0) continue;
        std::string value = line.substr(start + kKey.size());
        if (value.size() < 2 || value.front() != '"') continue;
        const auto close = value.find('"', 1);
        if (close == std::string::npos) continue;
        value = value.substr(1, close - 1);
        std::string unescaped;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            unescaped += value[i];
        }
        if (unescaped.rfind("$HOME", 0) == 0) {
            const std::string rest = unescaped.substr(5);
            // Skips a longer variable name such as "$HOMES/x", which only begins with the same
            // letters.
            if (!rest.empty() && rest.front() != '/') continue;
            // The leading slash is dropped because joining an absolute path would replace home:
            // "$HOME/Docs" gives home / "Docs".
            found = rest.empty() ? home : home / rest.substr(1);
        } else if (!unescaped.empty() && unescaped.front() == '/') {
            found = fs::path(unescaped);
        }
    }
    // Purely textual, so the folder need not exist: "/a/./b" becomes "/a/b".
    if (found) *found = found->lexically_normal();
    return found;
}

fs::path document_dir() {
    const fs::path home = home_dir();
    fs::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') config = xdg;
    else config = home / ".config";
    std::ifstream file(config / "user-dirs.dirs");
    if (file) {
        std::stringstream text;
        text << file.rdbuf();
        // An entry equal to home itself is not taken as a documents folder, so the default below
        // applies.
        if (auto entry = documents_entry(text.str(), home); entry && *entry != home) return *entry;
    }
    return home / "Documents";
}

}  // namespace orvanne::runtime
