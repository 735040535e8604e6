/*
 * Checks how documents_entry finds the documents folder in the text of a user-dirs file, given the
 * home folder to put in place of $HOME.
 */
#include "core/user_dirs.hpp"

#include <gtest/gtest.h>

using orvanne::runtime::documents_entry;

TEST(UserDirs, ReadsTheDocumentsEntryOfTheUserDirsFile) {
    struct Case {
        const char* text;
        std::optional<std::filesystem::path> expected;
    };
    // $HOME counts only as a whole name, so "$HOMEX/docs" gives nothing, as do a relative path and
    // a text without the documents key.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/u/Documents"},
        {"# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"", "/home/u/Mes documents"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs/\"", "/srv/docs/"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"", "/home/u"},
        {"XDG_DOCUMENTS_DIR=relative", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOMEX/docs\"", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOME/Musique\"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(documents_entry(c.text, "/home/u"), c.expected) << c.text;
}
