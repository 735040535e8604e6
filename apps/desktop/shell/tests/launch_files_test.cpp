/*
 * Checks how a launch's arguments become an opened note, against real files, links and pipes in
 * temporary folders. The FindOpenedFile tests call the lookup directly: it picks one argument by
 * its name, then reads that file or returns nothing. The LaunchFiles tests hand a later launch to
 * a TestApp and look at where its file ends up: in an event for a listening page, or in
 * PendingOpen until take_opened_file collects it. Relative names depend on the process's current
 * directory, which the tests change and restore, so two of these tests cannot share a process at
 * the same time.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <future>

#include "lib/invoke_handler.hpp"
#include "lib/launch_files.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"

using namespace orvanne::shell;
using namespace orvanne::runtime::testing;
using orvanne::runtime::AppBuilder;
using orvanne::runtime::Json;

namespace {

// Runs the test inside a directory, for the relative paths; the old one comes back afterwards.
class InDirectory {
public:
    // The old directory is read in the initialiser, before the body changes it. Declare this
    // object after the TempDir it enters: locals are destroyed in reverse order, so the process
    // has left the folder before the TempDir's destructor runs.
    explicit InDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// Runs `work`, which must not wait on the pipe at `fifo`; a call that waits there anyway is
// released by a writer (so that the test ends) and fails the test.
template <typename F>
auto without_waiting_on(const std::filesystem::path& fifo, F work) {
    // The work gets a thread of its own so that this one can keep time. Lambdas may capture the
    // caller's locals by reference, because this function does not return before the work has
    // ended.
    auto running = std::async(std::launch::async, work);
    // A bound far above the work on a loaded machine: the wait on a pipe never ends by itself.
    if (running.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // The failure is recorded without leaving the function, since the blocked thread must
        // still be released and joined.
        ADD_FAILURE() << "waited on the pipe " << fifo;
        // A writer that comes and goes ends the wait in open and then the read.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // With O_NONBLOCK, opening a pipe for writing fails at once when no reader has it open,
        // instead of blocking here too; that is why the descriptor is checked before closing.
        if (writer >= 0) ::close(writer);
        running.wait();
    }
    // Passes on the result, or rethrows what the work threw. It also compiles for work that
    // returns nothing, as the on_second_instance call below does.
    return running.get();
}

// Puts a program path in front, because the lookup skips the first element. An empty result covers
// two outcomes: no argument was chosen, or the chosen one could not be read.
std::optional<std::string> chosen_name(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/orvanne-notes");
    auto file = find_opened_file(args);
    return file ? std::optional(file->name) : std::nullopt;
}

}  // namespace

TEST(FindOpenedFile, ChoosesTheFirstArgumentNamingAMarkdownFileByItsLastExtension) {
    TempDir dir;
    for (const char* name : {"a.md", "b.MD", "c.Markdown", "d.txt", "e.md.bak", ".md", "f.g.md", "h.", "-x.md",
                             "..md", "sub/i.md"}) {
        // Every listed name exists on disk, so an empty result for one of them comes from its name
        // and not from a missing file.
        dir.write(name, std::string("# ") + name);
    }
    const InDirectory here(dir.path());
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> name;
    };
    // A leading dash rules a name out even though "-x.md" exists. ".md" is a bare hidden name
    // without an extension, while "..md" has the extension ".md" after the stem ".". In the mixed
    // case, "--open=a.md", the empty string and "d.txt" are passed over and "b.MD" is taken. The
    // name that is not UTF-8 is passed over as well: had it been chosen, its failure to open would
    // have ended the search before "a.md".
    const Case cases[] = {
        {{"a.md"}, "a.md"},
        {{"b.MD"}, "b.MD"},
        {{"c.Markdown"}, "c.Markdown"},
        {{"d.txt"}, std::nullopt},
        {{"e.md.bak"}, std::nullopt},
        {{".md"}, std::nullopt},
        {{"f.g.md"}, "f.g.md"},
        {{"h."}, std::nullopt},
        {{"..md"}, "..md"},
        {{"-x.md"}, std::nullopt},
        {{"--open=a.md", "", "d.txt", "b.MD"}, "b.MD"},
        {{"sub/i.md"}, "i.md"},
        {{"./sub/./i.md"}, "i.md"},
        {{"sub/i.md/."}, std::nullopt},  // chosen by "i.md", then not a folder to read through
        {{"/", ".", "..", "sub/.."}, std::nullopt},
        {{"bad\xFF.md", "a.md"}, "a.md"},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The label needs the check for an empty list, as front() on an empty vector is undefined.
        EXPECT_EQ(chosen_name(c.args), c.name) << (c.args.empty() ? "(none)" : c.args.front());
    }
    // "a.md" exists in the current directory, so only its place as first element can explain the
    // empty result.
    EXPECT_EQ(find_opened_file({"a.md"}), std::nullopt) << "the program's own path is never chosen";
}

TEST(FindOpenedFile, ReadsTheFirstChosenFileWholeAndKeepsTheArgumentAsGiven) {
    TempDir dir;
    // Quotes, a backslash, a CRLF, a tab and accents must come back byte for byte, with no line
    // ending translated.
    const std::string content = "# Titre \"cité\"\n\\ chemin\r\n\ttab é\n";
    dir.write("notes/Idée.md", content);
    dir.write("other.md", "second");
    // A lone 0xE9 byte opens a three-byte UTF-8 sequence that never follows, so this content is
    // not valid text.
    dir.write("latin1.md", "caf\xE9");
    std::filesystem::create_directory(dir / "folder.md");
    const InDirectory here(dir.path());

    const auto relative = find_opened_file({"prog", "notes/Idée.md"});
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->name, "Idée.md");
    EXPECT_EQ(relative->path, "notes/Idée.md");
    EXPECT_EQ(relative->content, content);

    const std::string absolute = (dir / "other.md").string();
    EXPECT_EQ(find_opened_file({"prog", absolute})->path, absolute);

    // The first chosen argument decides, even when a later one could be read.
    for (const char* first : {"missing.md", "latin1.md", "folder.md", "other.md/"}) {
        // Each first argument fails in its own way: no such file, content that is not UTF-8, a
        // directory, and a trailing slash after a regular file. "other.md" behind it is readable,
        // so a lookup that moved on would return a file and fail the test.
        EXPECT_EQ(find_opened_file({"prog", first, "other.md"}), std::nullopt) << first;
    }
}

TEST(FindOpenedFile, OpensOnlyARegularFileWithinTheSizeLimitAndNeverWaits) {
    TempDir dir;
    dir.write("target.txt", "# Cible\n");
    const InDirectory here(dir.path());
    ASSERT_EQ(::mkfifo("pipe.md", 0600), 0);
    std::filesystem::create_symlink("target.txt", "link.md");
    std::filesystem::create_symlink("pipe.md", "pipe-link.md");
    std::filesystem::create_symlink("/dev/null", "null.md");
    // The two sizes sit on either side of the boundary: the limit itself still opens, one byte
    // more does not.
    for (const auto& [name, size] : {std::pair{"limit.md", kMaxOpenedFileBytes}, {"big.md", kMaxOpenedFileBytes + 1}}) {
        dir.write(name, "");
        std::filesystem::resize_file(name, size);  // sparse: NUL bytes are UTF-8 text
    }
    struct Case {
        std::string arg;
        std::optional<std::size_t> content_size;  // nothing: nothing opens
    };
    // "# Cible\n" is 8 bytes, the size expected through "link.md". The target is called
    // "target.txt", so the choice goes by the link's own name and not by what it points to.
    const Case cases[] = {
        {"link.md", 8},                    // a link to a regular file is followed
        {"pipe.md", std::nullopt},          // a pipe nobody writes to
        {"pipe-link.md", std::nullopt},
        {"null.md", std::nullopt},          // a device
        {"limit.md", kMaxOpenedFileBytes},
        {"big.md", std::nullopt},
    };
    for (const Case& c : cases) {
        // "link.md" follows as a readable second choice: skipping a refused file would show up as
        // 8 bytes instead of nothing. Watching "pipe.md" also covers "pipe-link.md", which leads
        // to the same pipe.
        const auto file = without_waiting_on(dir / "pipe.md", [&] { return find_opened_file({"prog", c.arg, "link.md"}); });
        EXPECT_EQ(file ? std::optional(file->content.size()) : std::nullopt, c.content_size) << c.arg;
        if (file) {
            EXPECT_EQ(file->name, c.arg);
        }
    }
}

TEST(LaunchFiles, ALaterLaunchNamingAPipeNeitherWaitsNorStopsTheLaunchesAfterIt) {
    TempDir dir;
    dir.write("n.md", "# Note\n");
    const InDirectory here(dir.path());
    ASSERT_EQ(::mkfifo("pipe.md", 0600), 0);
    AppBuilder builder;
    builder.manage(std::make_shared<PendingOpen>()).invoke_handler(invoke_handler);
    TestApp app(std::move(builder));
    // The handler number comes back as callback_id in the deliveries, which is how the loop below
    // finds this listener's events.
    ASSERT_TRUE(app.call("plugin:event|listen", {{"event", kOpenedFileEvent}, {"target", {{"kind", "Any"}}}, {"handler", 5}}).ok);

    // The lookup inside on_second_instance could block the application on the pipe, so this call
    // runs under the time bound.
    without_waiting_on(dir / "pipe.md", [&] { on_second_instance(app.app(), {"/other/orvanne-notes", "pipe.md"}, dir.path()); });
    on_second_instance(app.app(), {"/other/orvanne-notes", "n.md"}, dir.path());
    app.backend().drain(3);
    std::vector<Json> payloads;
    for (const auto& delivery : app.backend().deliveries()) {
        if (delivery.callback_id == 5) payloads.push_back(delivery.message["payload"]);
    }
    // One payload for two launches: the pipe produced no event, and the launch after it was still
    // handled.
    EXPECT_EQ(payloads, (std::vector<Json>{{{"name", "n.md"}, {"path", "n.md"}, {"content", "# Note\n"}}}));
    // The window is focused for both launches, including the one whose file was refused.
    EXPECT_EQ(app.backend().focused_, (std::vector<std::string>{"main", "main"}));
}

// Both folders hold an "n.md" with different text, so the content delivered tells which folder was
// read.
TEST(LaunchFiles, ALaterLaunchReadsARelativeNameFromItsOwnFolder) {
    TempDir own;
    TempDir other;
    own.write("n.md", "ici");
    other.write("n.md", "là-bas");
    other.write("seul.md", "seul");
    const InDirectory here(own.path());
    AppBuilder builder;
    builder.manage(std::make_shared<PendingOpen>()).invoke_handler(invoke_handler);
    TestApp app(std::move(builder));
    ASSERT_TRUE(app.call("plugin:event|listen", {{"event", kOpenedFileEvent}, {"target", {{"kind", "Any"}}}, {"handler", 7}}).ok);

    on_second_instance(app.app(), {"/other/orvanne-notes", "n.md"}, other.path());
    on_second_instance(app.app(), {"/other/orvanne-notes", "./seul.md"}, other.path());
    on_second_instance(app.app(), {"/other/orvanne-notes", (own.path() / "n.md").string()}, other.path());
    // With no folder given, the name falls back to the process's current directory, which is `own`
    // here, hence the second "ici".
    on_second_instance(app.app(), {"/other/orvanne-notes", "n.md"}, "");
    app.backend().drain(5);
    std::vector<std::string> contents;
    for (const auto& delivery : app.backend().deliveries()) {
        if (delivery.callback_id == 7) contents.push_back(delivery.message["payload"]["content"]);
    }
    EXPECT_EQ(contents, (std::vector<std::string>{"là-bas", "seul", "ici", "ici"}))
        << "relative names from the launch's folder; absolute ones and a launch without a folder as they are";
}

TEST(LaunchFiles, ALaterLaunchSendsOpenedFileToThePagesAndFocusesTheMainWindow) {
    TempDir dir;
    dir.write("n.md", "# Note\n\"x\"\n");
    const InDirectory here(dir.path());
    AppBuilder builder;
    builder.manage(std::make_shared<PendingOpen>()).invoke_handler(invoke_handler);
    TestApp app(std::move(builder));
    // The answer is kept because its value is the listener's id, which appears again in the event
    // text checked below.
    const Answer listening =
        app.call("plugin:event|listen", {{"event", kOpenedFileEvent}, {"target", {{"kind", "Any"}}}, {"handler", 41}});
    ASSERT_TRUE(listening.ok);

    on_second_instance(app.app(), {"/other/orvanne-notes", "--x", "n.md"}, dir.path());
    // A launch without a file sends no event but still focuses the window, which gives the second
    // "main" in focused_.
    on_second_instance(app.app(), {"/other/orvanne-notes"}, dir.path());
    app.backend().drain(3);

    std::vector<Json> payloads;
    std::vector<std::string> texts;
    for (const auto& delivery : app.backend().deliveries()) {
        if (delivery.callback_id != 41) continue;
        payloads.push_back(delivery.message["payload"]);
        // The raw text is kept beside the parsed payload to pin the key order and the escaping
        // exactly as the page receives them.
        texts.push_back(delivery.text);
    }
    EXPECT_EQ(payloads, (std::vector<Json>{{{"name", "n.md"}, {"path", "n.md"}, {"content", "# Note\n\"x\"\n"}}}));
    EXPECT_EQ(texts, std::vector<std::string>{R"({"event":"opened-file","id":)" + listening.value.dump() +
                                              R"(,"payload":{"name":"n.md","path":"n.md","content":"# Note\n\"x\"\n"}})"})
        << "the page receives the keys in the order name, path, content";
    EXPECT_EQ(app.backend().focused_, (std::vector<std::string>{"main", "main"}));
    EXPECT_EQ(app.call("take_opened_file").value, nullptr) << "a later launch's file does not wait in PendingOpen";
}

// Follows the one waiting place through its states: filled by the first launch, overwritten by a
// later one, emptied by the page, and then bypassed once a listener exists. The steps depend on
// each other, so their order matters.
TEST(LaunchFiles, ALaterLaunchBeforeThePageListensWaitsForThePageToTakeIt) {
    TempDir dir;
    dir.write("early.md", "# Tôt\n");
    dir.write("later.md", "# Plus tard\n");
    dir.write("own.md", "# Propre\n");
    AppBuilder builder;
    // The test keeps its own pointer to the object it hands to the builder, so it can store the
    // first launch's file before the application exists.
    auto pending = std::make_shared<PendingOpen>();
    pending->store({"own.md", "own.md", "# Propre\n"});
    builder.manage(pending).invoke_handler(invoke_handler);
    TestApp app(std::move(builder));

    // Nobody listens yet: the later launch's file takes the place of the launch's own.
    on_second_instance(app.app(), {"/other/orvanne-notes", "early.md"}, dir.path());
    EXPECT_EQ(app.call("take_opened_file").value, (Json{{"name", "early.md"}, {"path", "early.md"}, {"content", "# Tôt\n"}}));
    // Taking the file empties the place, so a second call answers null rather than the same file
    // or the replaced "own.md".
    EXPECT_EQ(app.call("take_opened_file").value, nullptr);

    // Once the page listens, the event brings it and nothing waits.
    ASSERT_TRUE(app.call("plugin:event|listen", {{"event", kOpenedFileEvent}, {"target", {{"kind", "Any"}}}, {"handler", 5}}).ok);
    on_second_instance(app.app(), {"/other/orvanne-notes", "later.md"}, dir.path());
    app.backend().drain(3);
    std::vector<Json> payloads;
    for (const auto& delivery : app.backend().deliveries()) {
        if (delivery.callback_id == 5) payloads.push_back(delivery.message["payload"]);
    }
    // Only "later.md" arrives: listening does not replay "early.md", which the page had already
    // taken.
    EXPECT_EQ(payloads, (std::vector<Json>{{{"name", "later.md"}, {"path", "later.md"}, {"content", "# Plus tard\n"}}}));
    EXPECT_EQ(app.call("take_opened_file").value, nullptr);
}
