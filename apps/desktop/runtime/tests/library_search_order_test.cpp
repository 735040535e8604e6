/*
 * Checks which of the asked library names come back as paths, and in what order. Folders differ
 * between machines, so the paths are cut down to their file names before they are compared.
 */
#include "core/library_search_order.hpp"

#include <gtest/gtest.h>

using orvanne::runtime::loaded_library_paths;

namespace {

std::vector<std::string> file_names(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths) {
        EXPECT_EQ(path.front(), '/') << path;
        names.push_back(path.substr(path.rfind('/') + 1));
    }
    return names;
}

}  // namespace

TEST(LibrarySearchOrder, LoadedLibrariesComeInTheOrderAskedAndOthersAreLeftOut) {
    struct Case {
        std::vector<std::string_view> asked;
        std::vector<std::string> expected;
    };
    // The same two names are asked in both orders, so a result in load order would fail one case.
    // `c.so.6` and `libc.so` are mere parts of a loaded name and must not match.
    const Case cases[] = {
        {{"libstdc++.so.6", "libc.so.6"}, {"libstdc++.so.6", "libc.so.6"}},
        {{"libc.so.6", "libstdc++.so.6"}, {"libc.so.6", "libstdc++.so.6"}},
        {{"libnot-loaded-here.so.1", "libc.so.6"}, {"libc.so.6"}},
        {{"c.so.6", "libc.so"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_names(loaded_library_paths(c.asked)), c.expected) << c.asked.size() << " names";
    }
}
