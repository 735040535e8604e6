#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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
    explicit InDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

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
        dir.write(name, std::string("# ") + name);
    }
    const InDirectory here(dir.path());
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> name;
    };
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
        EXPECT_EQ(chosen_name(c.args), c.name) << (c.args.empty() ? "(none)" : c.args.front());
    }
    EXPECT_EQ(find_opened_file({"a.md"}), std::nullopt) << "the program's own path is never chosen";
}

TEST(FindOpenedFile, ReadsTheFirstChosenFileWholeAndKeepsTheArgumentAsGiven) {
    TempDir dir;
    const std::string content = "# Titre \"cité\"\n\\ chemin\r\n\ttab é\n";
    dir.write("notes/Idée.md", content);
    dir.write("other.md", "second");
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
        EXPECT_EQ(find_opened_file({"prog", first, "other.md"}), std::nullopt) << first;
    }
}

TEST(LaunchFiles, ALaterLaunchSendsOpenedFileToThePagesAndFocusesTheMainWindow) {
    TempDir dir;
    dir.write("n.md", "# Note\n\"x\"\n");
    const InDirectory here(dir.path());
    AppBuilder builder;
    builder.manage(std::make_shared<PendingOpen>()).invoke_handler(invoke_handler);
    TestApp app(std::move(builder));
    ASSERT_TRUE(app.call("plugin:event|listen", {{"event", kOpenedFileEvent}, {"target", {{"kind", "Any"}}}, {"handler", 41}}).ok);

    on_second_instance(app.app(), {"/other/orvanne-notes", "--x", "n.md"}, "/elsewhere");
    on_second_instance(app.app(), {"/other/orvanne-notes"}, "/elsewhere");
    app.backend().drain(3);

    std::vector<Json> payloads;
    for (const auto& delivery : app.backend().deliveries()) {
        if (delivery.callback_id == 41) payloads.push_back(delivery.message["payload"]);
    }
    EXPECT_EQ(payloads, (std::vector<Json>{{{"name", "n.md"}, {"path", "n.md"}, {"content", "# Note\n\"x\"\n"}}}));
    EXPECT_EQ(app.backend().focused_, (std::vector<std::string>{"main", "main"}));
    EXPECT_EQ(app.call("take_opened_file").value, nullptr) << "a later launch's file does not wait in PendingOpen";
}
