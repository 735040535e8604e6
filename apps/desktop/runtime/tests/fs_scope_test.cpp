/*
 * Checks how FsScope decides whether a path may be used, against real folders and links in a
 * temporary home. resolve joins a relative path to a base folder and returns either the full path
 * or a "forbidden path: " error, admits judges an absolute path by the patterns, and
 * entry_admission gives a test for bare names in a folder already resolved. The three have to
 * agree, with links judged by where they lead and deny patterns winning over allow patterns.
 */
#include "core/fs_scope.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

using namespace orvanne::runtime;
using orvanne::runtime::testing::TempDir;
namespace fs = std::filesystem;

namespace {

struct ScopeFixture : ::testing::Test {
    TempDir home;
    fs::path documents = home / "Documents";
    fs::path notes = documents / "Notes";
    FsScope scope{{notes.string(), (notes / "**").string()}, {}};
    std::error_code ec;

    void SetUp() override {
        fs::create_directories(notes / "sub");
        home.write("Documents/secret.txt", "outside");
        home.write("elsewhere/private.txt", "outside");
    }
    bool admitted(std::string_view path) { return scope.resolve(documents, path).ok(); }
};

}  // namespace

TEST_F(ScopeFixture, AdmitsTheFolderAndEverythingBelowIt) {
    // Several of these do not exist on disk, such as Notes/sub/deeper/new.md: a path must be
    // admitted before something can be created there.
    for (const char* path : {"Notes", "Notes/", "Notes/a.md", "Notes/sub/deeper/new.md", "./Notes/./a.md",
                             "Notes//sub//b.md", "Notes/assets/image.png"}) {
        EXPECT_TRUE(admitted(path)) << path;
    }
    EXPECT_EQ(*scope.resolve(documents, "Notes/sub/x.md"), notes / "sub" / "x.md");
}

TEST_F(ScopeFixture, RefusesPathsOutsideWithTheForbiddenPathText) {
    // The length of 11 keeps the NUL and what follows it. Without it the string would be
    // "Notes/a", which is admitted.
    const std::string with_nul("Notes/a\0.md", 11);
    // "NotesOld" and "Note" catch a comparison by characters where whole path components are
    // meant. An absolute path is refused even when it points inside Notes.
    for (const std::string& path : {std::string("secret.txt"), std::string("NotesOld/x"), std::string("NotesOld"),
                                    std::string("Note"), std::string("Notes/../secret.txt"),
                                    std::string("Notes/sub/../../secret.txt"), std::string("../elsewhere/private.txt"),
                                    std::string(".."), std::string(""), std::string("."),
                                    (documents / "Notes/a.md").string(), std::string("/etc/passwd"), with_nul}) {
        auto result = scope.resolve(documents, path);
        ASSERT_FALSE(result) << path;
        EXPECT_EQ(result.error().message.rfind("forbidden path: ", 0), 0u) << path;
    }
    EXPECT_EQ(scope.resolve(documents, "secret.txt").error().message,
              "forbidden path: " + (documents / "secret.txt").string());
    EXPECT_EQ(scope.resolve(documents, "/etc/passwd").error().message, "forbidden path: /etc/passwd");
}

// The dangling link is refused although nothing is there to reach, and "up" leads only as far as
// Documents, which is already outside Notes.
TEST_F(ScopeFixture, RefusesLinksThatLeadOutside) {
    fs::create_symlink(home / "elsewhere/private.txt", notes / "file-link.md");
    fs::create_symlink(home / "elsewhere", notes / "dir-link");
    fs::create_symlink(home / "nowhere", notes / "dangling.md");
    fs::create_symlink(documents, notes / "sub" / "up");
    for (const char* path : {"Notes/file-link.md", "Notes/dir-link", "Notes/dir-link/private.txt",
                             "Notes/dir-link/new.md", "Notes/dangling.md", "Notes/sub/up/secret.txt"}) {
        EXPECT_FALSE(admitted(path)) << path;
    }
}

TEST_F(ScopeFixture, AdmitsLinksThatStayInside) {
    home.write("Documents/Notes/sub/real.md", "inside");
    fs::create_symlink(notes / "sub" / "real.md", notes / "alias.md");
    // The target "sub" is relative, so it has to be resolved from the folder that holds the link.
    fs::create_symlink("sub", notes / "relative-dir");
    EXPECT_TRUE(admitted("Notes/alias.md"));
    EXPECT_TRUE(admitted("Notes/relative-dir/real.md"));
}

TEST_F(ScopeFixture, APathTooLongToNameIsRefusedAndEveryLevelAboveItAdmitted) {
    // Folders of long names reach the system's path limit in a few levels.
    const std::string name(200, 'd');
    std::string path = "Notes";
    std::size_t nameable = 0;
    for (;;) {
        const std::string deeper = path + "/" + name;
        // Each round adds 201 characters, a slash and the name. The loop ends at the first folder
        // that cannot be made, leaving `path` as the deepest one that exists and `ec` with the
        // reason, which is checked next.
        if (!fs::create_directory(notes.parent_path() / deeper, ec)) break;
        path = deeper;
        ++nameable;
    }
    ASSERT_EQ(ec, std::errc::filename_too_long);
    ASSERT_GT(nameable, 5u);
    EXPECT_TRUE(admitted(path));
    EXPECT_TRUE(admitted(path + "/x.md"));  // not there yet: a file or folder to make
    for (const std::string& deeper : {path + "/" + name, path + "/" + name + "/" + name + "/x.md"}) {
        auto result = scope.resolve(documents, deeper);
        ASSERT_FALSE(result) << deeper.size();
        EXPECT_EQ(result.error().message.rfind("forbidden path: ", 0), 0u);
    }
}

// The patterns name the link, not synced/Notes where it leads, so comparing only the resolved
// target with the patterns as written would refuse the whole folder.
TEST(FsScope, AdmitsTheFolderWhenItIsItselfALink) {
    TempDir home;
    fs::create_directories(home / "Documents");
    fs::create_directories(home / "synced/Notes");
    fs::create_symlink(home / "synced/Notes", home / "Documents/Notes");
    const fs::path notes = home / "Documents/Notes";
    FsScope scope{{notes.string(), (notes / "**").string()}, {}};
    std::error_code ec;
    EXPECT_TRUE(scope.resolve(home / "Documents", "Notes/a.md"));
    EXPECT_FALSE(scope.resolve(home / "Documents", "Notes/../x"));
}

TEST(FsScope, DenyPatternsWinOverAllowPatterns) {
    FsScope scope{{"/data/**"}, {"/data/private", "/data/private/**"}};
    EXPECT_TRUE(scope.admits("/data/public/a"));
    EXPECT_FALSE(scope.admits("/data/private"));
    EXPECT_FALSE(scope.admits("/data/private/a"));
    EXPECT_FALSE(scope.admits("/data"));
}

TEST(FsScope, AdmitsTheEntriesOfAListedDirectoryExactlyAsItAdmitsTheirPaths) {
    TempDir home;
    const fs::path documents = home / "Documents";
    const fs::path notes = documents / "Notes";
    fs::create_directories(notes / "sub");
    fs::create_directories(notes / "private");
    fs::create_directories(notes / "Private");
    fs::create_directory_symlink(notes / "private", notes / "alias");
    fs::create_directory_symlink("sub", notes / "relative");
    // Only what lies below private is denied, so the folder itself still resolves and can be
    // listed while its entries are refused. Private differs from it only in case and must not be
    // caught by the same pattern.
    FsScope scope{{notes.string(), (notes / "**").string()}, {(notes / "private/**").string()}};
    for (const char* dir : {"Notes", "Notes/sub", "Notes/private", "Notes/Private", "Notes/alias", "Notes/relative"}) {
        auto listed = scope.resolve(documents, dir);
        ASSERT_TRUE(listed) << dir;
        // Made once for a folder, then asked for single names; its answers must match a full
        // resolve of the same path.
        const auto admitted = scope.entry_admission(*listed);
        for (const char* name : {"a.md", "sub", "private", "x.md"}) {
            const std::string path = std::string(dir) + "/" + name;
            EXPECT_EQ(admitted(name), scope.resolve(documents, path).ok()) << path;
        }
        // None of these names a direct entry of the folder, so they are refused even where the
        // folder's entries are admitted.
        for (const char* name : {"", ".", "..", "a/b"}) EXPECT_FALSE(admitted(name)) << dir << " '" << name << "'";
    }
}
