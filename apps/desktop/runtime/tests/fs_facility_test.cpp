/*
 * Sends fs commands to a running test app by name with JSON arguments, then checks both the
 * answers and what is left on disk. FsFixture gives a test its own temporary home with a Documents
 * folder and an app built on that folder; fs_call sends the command, and doc() supplies the
 * options that make paths relative to Documents. The tests count on Documents/Notes being the
 * admitted folder, so files beside Notes or outside Documents serve as targets that must stay
 * untouched. Links, pipes and odd names are set up directly on disk, not through the app.
 */
#include "core/fs_facility.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "core/base64.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"

using namespace orvanne::runtime;
using namespace orvanne::runtime::testing;
namespace fs = std::filesystem;

namespace {

AppBuilder with_fs(const fs::path& documents) {
    AppBuilder builder;
    builder.plugin(std::make_unique<FsFacility>(documents));
    return builder;
}

// Merges `extra` over the default base folder: a recursive call gets baseDir "Document" and
// recursive true. A baseDir given in `extra` would replace the default.
Json doc(Json extra = Json::object()) {
    Json options{{"baseDir", "Document"}};
    options.update(extra);
    return options;
}

// Members are initialised in declaration order, so `documents` must stay after the `home` it is
// built from, and `app`, declared last, is destroyed first. SetUp makes Documents but not Notes: a
// test that needs Notes makes it itself.
struct FsFixture : ::testing::Test {
    TempDir home;
    fs::path documents = home / "Documents";
    std::unique_ptr<TestApp> app;

    void SetUp() override {
        fs::create_directories(documents);
        app = std::make_unique<TestApp>(with_fs(documents));
    }
    Answer fs_call(const std::string& command, Json args) { return app->call("plugin:fs|" + command, std::move(args)); }
};

}  // namespace

TEST_F(FsFixture, TheMirrorsOperationsWorkInsideTheFolder) {
    // Notes does not exist yet, so `recursive` is what lets one call make both Notes and assets.
    EXPECT_TRUE(fs_call("mkdir", {{"path", "Notes/assets"}, {"options", doc({{"recursive", true}})}}).ok);
    EXPECT_TRUE(fs_call("write_text_file", {{"path", "Notes/Idées.md"}, {"data", "# Titre\n\"é\"\\"}, {"options", doc()}}).ok);
    // The explicit length keeps the bytes from the NUL onwards; without it the string would end
    // after 8 bytes, and the size of 11 checked below would be wrong.
    const std::string png("\x89PNG\r\n\x1A\n\0\1\2", 11);
    EXPECT_TRUE(fs_call("write_file", {{"path", "Notes/assets/a.png"}, {"data", base64_encode(png)}, {"options", doc()}}).ok);

    EXPECT_EQ(fs_call("read_text_file", {{"path", "Notes/Idées.md"}, {"options", doc()}}).value, "# Titre\n\"é\"\\");
    Answer listing = fs_call("read_dir", {{"path", "Notes"}, {"options", doc()}});
    ASSERT_TRUE(listing.ok);
    EXPECT_EQ(listing.value.size(), 2u);
    // Entries are recognised by name, so the test does not depend on the order of the listing.
    for (const Json& entry : listing.value) {
        EXPECT_EQ(entry["isDirectory"], entry["name"] == "assets");
        EXPECT_EQ(entry["isFile"], entry["name"] == "Idées.md");
        EXPECT_EQ(entry["isSymlink"], false);
    }
    Answer info = fs_call("stat", {{"path", "Notes/assets/a.png"}, {"options", doc()}});
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.value["size"], 11);
    EXPECT_EQ(info.value["isFile"], true);
    EXPECT_TRUE(info.value["mtime"].is_number());
    EXPECT_EQ(fs_call("exists", {{"path", "Notes/assets/a.png"}, {"options", doc()}}).value, true);
    EXPECT_EQ(fs_call("exists", {{"path", "Notes/nothing.md"}, {"options", doc()}}).value, false);

    EXPECT_TRUE(fs_call("remove", {{"path", "Notes/assets"}, {"options", doc({{"recursive", true}})}}).ok);
    EXPECT_FALSE(fs::exists(documents / "Notes/assets"));
}

// Notes gets seven entries: a file, a folder, four links (to an outside file, an outside folder,
// an inside file and nothing) and a file whose name is not UTF-8. Only the first two may carry
// metadata.
TEST_F(FsFixture, AListingWithMetadataGivesEachEntryWhatItsStatWouldAndNothingOfALinksTarget) {
    home.write("outside/private.md", "secret outside");
    home.write("Documents/Notes/a.md", "abc");
    home.write("Documents/Notes/sub/b.md", "longer text");
    fs::create_symlink(home / "outside/private.md", documents / "Notes/out.md");
    fs::create_directory_symlink(home / "outside", documents / "Notes/out-dir");
    fs::create_symlink(documents / "Notes/a.md", documents / "Notes/alias.md");
    fs::create_symlink(home / "absent.md", documents / "Notes/dangling.md");
    home.write(std::string("Documents/Notes/latin1-\xE9.md"), "x");

    Answer plain = fs_call("read_dir", {{"path", "Notes"}, {"options", doc()}});
    Answer listing = fs_call("read_dir", {{"path", "Notes"}, {"options", doc({{"metadata", true}})}});
    ASSERT_TRUE(listing.ok) << listing.error;
    // The loop pairs the two listings by index, so it needs equal sizes, and both calls must give
    // the same order.
    ASSERT_EQ(listing.value.size(), plain.value.size());
    std::set<std::string> described;
    for (std::size_t i = 0; i < listing.value.size(); ++i) {
        const Json& entry = listing.value[i];
        const std::string name = entry["name"];
        EXPECT_FALSE(plain.value[i].contains("size")) << "asked for names only: " << name;
        for (const char* key : {"name", "isDirectory", "isFile", "isSymlink"}) EXPECT_EQ(entry[key], plain.value[i][key]);
        // Size and mtime come together or not at all. An entry without them skips the stat
        // comparison and stays out of `described`.
        if (!entry.contains("size")) {
            EXPECT_FALSE(entry.contains("mtime")) << name;
            continue;
        }
        described.insert(name);
        Answer info = fs_call("stat", {{"path", "Notes/" + name}, {"options", doc()}});
        ASSERT_TRUE(info.ok) << name << ": " << info.error;
        EXPECT_EQ(entry["size"], info.value["size"]) << name;
        EXPECT_EQ(entry["mtime"], info.value["mtime"]) << name;
    }
    // Links are reported as links with nothing of what they lead to; a name that is not UTF-8
    // cannot be asked for by its reported name, so it gets nothing either.
    EXPECT_EQ(described, (std::set<std::string>{"a.md", "sub"}));
}

// Asking for metadata must not widen what can be listed. "." and "Notes/.." both mean Documents
// itself, and out-dir is a name inside Notes that leads outside.
TEST_F(FsFixture, AListingWithMetadataIsConfinedLikeAnyListing) {
    home.write("Documents/secret.txt", "keep");
    home.write("outside/private.md", "secret");
    fs::create_directories(documents / "Notes");
    fs::create_directory_symlink(home / "outside", documents / "Notes/out-dir");
    for (const char* path : {".", "Notes/..", "Notes/out-dir", "../outside"}) {
        Answer answer = fs_call("read_dir", {{"path", path}, {"options", doc({{"metadata", true}})}});
        EXPECT_FALSE(answer.ok) << path;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check.
        EXPECT_EQ(answer.error.rfind("forbidden path: ", 0), 0u) << path << ": " << answer.error;
    }
}

// The rows cover a file beside Notes, a climb out with "..", a folder whose name only begins with
// Notes, Documents itself, and an absolute path sent without options. The known content of
// secret.txt shows whether a refused call still did something.
TEST_F(FsFixture, CallsOutsideTheFolderAreRefusedAndChangeNothing) {
    home.write("Documents/secret.txt", "keep");
    for (const auto& [command, args] : std::vector<std::pair<std::string, Json>>{
             {"read_text_file", {{"path", "secret.txt"}, {"options", doc()}}},
             {"write_text_file", {{"path", "secret.txt"}, {"data", "x"}, {"options", doc()}}},
             {"write_text_file", {{"path", "Notes/../secret.txt"}, {"data", "x"}, {"options", doc()}}},
             {"remove", {{"path", "secret.txt"}, {"options", doc()}}},
             {"mkdir", {{"path", "NotesOld/x"}, {"options", doc({{"recursive", true}})}}},
             {"read_dir", {{"path", "."}, {"options", doc()}}},
             {"write_text_file", {{"path", (documents / "secret.txt").string()}, {"data", "x"}}},
         }) {
        Answer answer = fs_call(command, args);
        EXPECT_FALSE(answer.ok) << command;
        EXPECT_EQ(answer.error.rfind("forbidden path: ", 0), 0u) << command << ": " << answer.error;
    }
    std::ifstream file(documents / "secret.txt");
    std::string content((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(content, "keep");
    EXPECT_FALSE(fs::exists(documents / "NotesOld"));
}

TEST_F(FsFixture, AWriteNeverGoesThroughALinkAtItsName) {
    home.write("outside/private.txt", "outside");
    home.write("Documents/Notes/sub/real.md", "inside");
    fs::create_symlink(home / "outside/private.txt", documents / "Notes/out.md");
    fs::create_symlink(home / "outside/absent.md", documents / "Notes/dangling.md");
    fs::create_symlink(documents / "Notes/sub/real.md", documents / "Notes/alias.md");
    for (const char* command : {"write_text_file", "write_file"}) {
        for (const char* path : {"Notes/out.md", "Notes/dangling.md"}) {
            // Both commands get the same data; what it would decode to does not matter, since
            // neither may write it.
            Answer answer = fs_call(command, {{"path", path}, {"data", base64_encode("x")}, {"options", doc()}});
            EXPECT_FALSE(answer.ok) << command << " " << path;
            EXPECT_EQ(answer.error.rfind("forbidden path: ", 0), 0u) << command << " " << path << ": " << answer.error;
        }
    }
    const auto content = [](const fs::path& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    EXPECT_EQ(content(home / "outside/private.txt"), "outside");
    // Creating a file through a dangling link would make the link's target, so the refused write
    // must not have brought this file into being.
    EXPECT_FALSE(fs::exists(home / "outside/absent.md"));
    EXPECT_TRUE(fs::is_symlink(documents / "Notes/out.md"));

    // A link that stays inside is replaced by the file, and what it pointed to stays as it was.
    ASSERT_TRUE(fs_call("write_text_file", {{"path", "Notes/alias.md"}, {"data", "nouveau"}, {"options", doc()}}).ok);
    EXPECT_FALSE(fs::is_symlink(documents / "Notes/alias.md"));
    EXPECT_EQ(content(documents / "Notes/alias.md"), "nouveau");
    EXPECT_EQ(content(documents / "Notes/sub/real.md"), "inside");
}

// The link inside the removed folder must go as an entry of its own; descending through it would
// delete keep.txt.
TEST_F(FsFixture, RemovingAFolderNeverFollowsALinkOutOfIt) {
    home.write("outside/keep.txt", "keep");
    fs::create_directories(documents / "Notes/old");
    fs::create_directory_symlink(home / "outside", documents / "Notes/old/link");
    Answer answer = fs_call("remove", {{"path", "Notes/old"}, {"options", doc({{"recursive", true}})}});
    EXPECT_TRUE(answer.ok) << answer.error;
    EXPECT_FALSE(fs::exists(documents / "Notes/old"));
    EXPECT_TRUE(fs::exists(home / "outside/keep.txt"));
}

TEST_F(FsFixture, AFileThatIsNotUtf8TextCannotBeReadAsText) {
    // The literal is cut after "\xE9" because a hex escape takes in the hex digits that follow it,
    // and the "c" of "crit" is one.
    const std::string latin1 = "\xC9" "t" "\xE9" ", " "\xE9" "crit en Latin-1\n";
    home.write("Documents/Notes/latin1.md", latin1);
    Answer text = fs_call("read_text_file", {{"path", "Notes/latin1.md"}, {"options", doc()}});
    EXPECT_FALSE(text.ok);
    EXPECT_EQ(text.error, "stream did not contain valid UTF-8");
    std::ifstream file(documents / "Notes/latin1.md", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), {}), latin1);
}

// A plain open of a pipe for reading blocks until a writer comes, so one such file could hold up a
// command for good. The calls must fail instead of waiting, and later calls must still be
// answered.
TEST_F(FsFixture, APipeAtAFilesNameIsRefusedWithoutWaitingAndTheCallsAfterItAnswer) {
    home.write("Documents/Notes/n.md", "texte");
    const fs::path fifo = documents / "Notes/fifo.md";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, documents / "Notes/fifo-link.md");
    // A call stuck on the pipe is let go by a writer that comes and goes, so that the test ends.
    const auto call = [&](const std::string& command, Json args) {
        // A runtime_error is taken to mean that the call got no answer. It becomes a test failure
        // and an empty Answer, so the remaining checks still run.
        try {
            return fs_call(command, std::move(args));
        } catch (const std::runtime_error& stuck) {
            ADD_FAILURE() << command << " waited on the pipe";
            // With O_NONBLOCK this open fails at once if nobody has the pipe open for reading, so
            // the rescue cannot hang itself. If a reader is waiting, the open releases it and the
            // close gives it end of file.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
            return Answer{};
        }
    };
    // Reading follows a link that stays inside, so fifo-link.md is refused for what it points to.
    // Writing to that link is not in the table because it succeeds, as checked at the end. The
    // last row shows that a folder gets the same error.
    const struct {
        const char* command;
        const char* path;
    } refused[] = {{"read_text_file", "Notes/fifo.md"},  {"read_text_file", "Notes/fifo-link.md"},
                   {"write_text_file", "Notes/fifo.md"}, {"write_file", "Notes/fifo.md"},
                   {"read_text_file", "Notes"}};
    for (const auto& c : refused) {
        Answer answer = call(c.command, {{"path", c.path}, {"data", base64_encode("x")}, {"options", doc()}});
        EXPECT_FALSE(answer.ok) << c.command << " " << c.path;
        EXPECT_EQ(answer.error, "not a regular file") << c.command << " " << c.path;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_FALSE(call("read_dir", {{"path", "Notes/fifo.md"}, {"options", doc()}}).ok);

    EXPECT_EQ(call("read_text_file", {{"path", "Notes/n.md"}, {"options", doc()}}).value, "texte");
    EXPECT_EQ(call("stat", {{"path", "Notes/fifo.md"}, {"options", doc()}}).value["isFile"], false);
    EXPECT_EQ(call("exists", {{"path", "Notes/fifo.md"}, {"options", doc()}}).value, true);
    EXPECT_TRUE(call("write_text_file", {{"path", "Notes/n.md"}, {"data", "nouveau"}, {"options", doc()}}).ok);
    // The three are n.md, fifo.md and fifo-link.md; a temporary file left by the write just before
    // would make a fourth.
    EXPECT_EQ(call("read_dir", {{"path", "Notes"}, {"options", doc()}}).value.size(), 3u);
    // A link to a pipe is replaced by the file, never written through.
    EXPECT_TRUE(call("write_text_file", {{"path", "Notes/fifo-link.md"}, {"data", "lien"}, {"options", doc()}}).ok);
    EXPECT_FALSE(fs::is_symlink(documents / "Notes/fifo-link.md"));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(FsFixture, ReportsOperatingSystemErrorsAndArgumentErrors) {
    // Notes is not made in this test, so the read gets as far as the operating system and brings
    // back its error 2.
    Answer missing = fs_call("read_text_file", {{"path", "Notes/none.md"}, {"options", doc()}});
    EXPECT_EQ(missing.error, "No such file or directory (os error 2)");
    Answer no_path = fs_call("stat", {{"options", doc()}});
    EXPECT_EQ(no_path.error, "invalid args `path` for command `plugin:fs|stat`: missing required key path");
    Answer bad_base = fs_call("stat", {{"path", "Notes"}, {"options", {{"baseDir", "Desktop"}}}});
    EXPECT_EQ(bad_base.error, "unknown base directory: \"Desktop\"");
    // 256 is one more than a byte can hold. Only the failure is checked here, not its text.
    Answer bad_bytes = fs_call("write_file", {{"path", "Notes/a"}, {"data", Json::array({1, 256})}, {"options", doc()}});
    EXPECT_FALSE(bad_bytes.ok);
}

// The path lies inside Notes and nothing exists there, yet the error names the command: the
// refusal depends on neither the scope nor the disk.
TEST_F(FsFixture, CommandsOutsideTheGrantAreRefusedByTheAccessControl) {
    for (const char* command : {"read_file", "rename", "copy_file", "lstat", "truncate"}) {
        Answer answer = fs_call(command, {{"path", "Notes/a.md"}, {"options", doc()}});
        EXPECT_EQ(answer.error, std::string("Command plugin:fs|") + command + " not allowed by ACL");
    }
}

TEST_F(FsFixture, AWatchStreamsChangesUntilItsResourceIsClosed) {
    fs::create_directories(documents / "Notes");
    // Events go to callback 7, the number that `delivered` filters on, so the two must change
    // together.
    Answer watch = fs_call("watch", {{"paths", Json::array({"Notes"})},
                                     {"options", doc({{"recursive", true}, {"delayMs", 0}})},
                                     {"onEvent", {{"__channel__", 7}}}});
    ASSERT_TRUE(watch.ok) << watch.error;
    // Whether a change of `path` has reached the page; a bound only for one that never comes.
    const auto delivered = [&](const std::string& path) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            app->backend().drain();
            for (const auto& d : app->backend().deliveries()) {
                if (d.callback_id == 7 && d.message["message"]["paths"][0] == path) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    fs::create_directories(documents / "Notes/folder");
    ASSERT_TRUE(delivered("Notes/folder")) << "the new folder is watched once its creation is seen";
    home.write("Documents/Notes/folder/n.md", "x");
    EXPECT_TRUE(delivered("Notes/folder/n.md"));
    const auto deliveries = app->backend().deliveries();
    // Indexes must run from 0 without gaps. There is no filter on the callback here, so a second
    // channel in this app would upset the count.
    for (std::size_t i = 0; i < deliveries.size(); ++i) EXPECT_EQ(deliveries[i].message["index"], i);
    EXPECT_TRUE(app->call("plugin:resources|close", {{"rid", watch.value}}).ok);
    // The first close used up the id, so closing it again must fail.
    EXPECT_FALSE(app->call("plugin:resources|close", {{"rid", watch.value}}).ok);
}

// The arguments after the pattern are the Documents folder and the home folder. A path without a
// variable comes back unchanged, while an unknown variable gives no value, not a path with the
// variable's name left in it.
TEST(FsScopePaths, ExpandsTheDocumentAndHomeVariablesOnly) {
    EXPECT_EQ(expand_scope_path("$DOCUMENT/Notes/**", "/h/Docs", "/h"), "/h/Docs/Notes/**");
    EXPECT_EQ(expand_scope_path("$HOME/x", "/h/Docs", "/h"), "/h/x");
    EXPECT_EQ(expand_scope_path("/abs", "/h/Docs", "/h"), "/abs");
    EXPECT_EQ(expand_scope_path("$DESKTOP/x", "/h/Docs", "/h"), std::nullopt);
}
