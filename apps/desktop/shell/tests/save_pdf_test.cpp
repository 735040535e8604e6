/*
 * Runs the save_pdf command from its JSON arguments to the file on disk, with a scripted presenter
 * in place of the platform's dialog. `save_as` turns bytes into JSON, `save` builds an application
 * around the presenter and calls the command, and the returned Answer carries true, false or an
 * error text. The test and the presenter share a Script: the test sets the reply beforehand and
 * reads the recorded requests after the call. The remaining tests cover failed writes, a dialog
 * that never replies and arguments refused before a dialog opens.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/dialog_facility.hpp"
#include "lib/commands/save_pdf.hpp"
#include "lib/invoke_handler.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"

using namespace orvanne::shell;
using namespace orvanne::runtime;
using namespace orvanne::runtime::testing;
using namespace std::string_literals;

namespace {

constexpr uid_t kNobody = 65534;

// The save dialog as the test answers it: each request is recorded and answered from a thread of
// its own, as the platform's dialog layer does; `drop` leaves a request unanswered for good.
class AnsweringDialogs final : public DialogPresenter {
public:
    // Held by shared pointer, so the recorded requests can still be read after the application
    // that owned the presenter is gone. An unset `answer` stands for a cancelled dialog.
    struct Script {
        std::vector<SaveDialogRequest> requests;
        std::optional<std::string> answer;
        bool drop = false;
    };
    explicit AnsweringDialogs(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    ~AnsweringDialogs() override {
        // A std::thread destroyed while still joinable ends the process, so each answering thread
        // is joined first.
        for (auto& thread : threads_) thread.join();
    }
    void save(SaveDialogRequest request, std::function<void(std::optional<std::string>)> done) override {
        script_->requests.push_back(std::move(request));
        // The request is already recorded at this point. Returning destroys `done` without calling
        // it, which the command reports as a closed channel instead of waiting on.
        if (script_->drop) return;
        // The answer is copied into the thread's closure, so the thread never reads the shared
        // script.
        threads_.emplace_back([done = std::move(done), answer = script_->answer] { done(answer); });
    }

private:
    std::shared_ptr<AnsweringDialogs::Script> script_;
    std::vector<std::thread> threads_;
};

// Each call builds a new application with its own presenter; only the script carries over from one
// call to the next.
Answer save(const std::shared_ptr<AnsweringDialogs::Script>& script, const Json& args) {
    auto dialogs = std::make_unique<DialogFacility>();
    dialogs->set_presenter(std::make_unique<AnsweringDialogs>(script));
    AppBuilder builder;
    builder.plugin(std::move(dialogs)).invoke_handler(invoke_handler);
    TestApp app(std::move(builder));
    return app.call("save_pdf", args);
}

Answer save_as(const std::optional<std::string>& answer, const std::string& bytes, const std::string& name = "Note.pdf") {
    auto script = std::make_shared<AnsweringDialogs::Script>();
    script->answer = answer;
    Json data = Json::array();
    // Without the cast, a byte such as 0xFF would become -1 where char is signed, and the command
    // refuses negative numbers.
    for (const char c : bytes) data.push_back(static_cast<unsigned char>(c));
    return save(script, {{"defaultName", name}, {"data", data}});
}

// Keeps a missing file (nothing) apart from an empty one (an empty string), which the "vide.pdf"
// case relies on.
std::optional<std::string> contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Drops the process's rights to another user's for a while (for a root test run).
class AsNobody {
public:
    // Root ignores permission bits, so the read-only folders below would not refuse it. When the
    // run is not root, the first test fails, nothing is switched and active_ stays false.
    AsNobody() : active_(::geteuid() == 0 && ::seteuid(kNobody) == 0) {}
    ~AsNobody() {
        // Only the effective user was changed, so the way back is open. If it fails, the process
        // stops rather than run the remaining tests under the wrong user.
        if (active_ && ::seteuid(0) != 0) std::abort();
    }

private:
    bool active_;
};

}  // namespace

TEST(SavePdf, AsksTheDialogWithTheProposedNameAndTheOneFilterPdf) {
    auto script = std::make_shared<AnsweringDialogs::Script>();
    // The script has no answer set, so the dialog counts as cancelled and the command answers
    // false.
    EXPECT_EQ(save(script, {{"defaultName", "Réunion du lundi.pdf"}, {"data", {37, 80}}}).value, false);
    ASSERT_EQ(script->requests.size(), 1u);
    EXPECT_EQ(script->requests[0].default_name, "Réunion du lundi.pdf");
    using Filters = std::vector<std::pair<std::string, std::vector<std::string>>>;
    EXPECT_EQ(script->requests[0].filters, (Filters{{"PDF", {"pdf"}}}));
}

TEST(SavePdf, AsksTheDialogAsAChildOfTheCallingWindow) {
    auto script = std::make_shared<AnsweringDialogs::Script>();
    save(script, {{"defaultName", "a.pdf"}, {"data", Json::array()}});
    ASSERT_EQ(script->requests.size(), 1u);
    EXPECT_EQ(script->requests[0].parent_window, "main");
}

TEST(SavePdf, WritesTheBytesToThePathExactlyAsChosen) {
    TempDir dir;
    // The `s` suffix keeps the literal's full length; as a plain C string it would end at the NUL
    // byte.
    const std::string pdf = "%PDF-1.7\n\x00\xFF\x80 binaire\n%%EOF"s;
    // The old content is 5000 bytes and its replacement "court" is 5, so any remainder of the old
    // file would show in the comparison.
    dir.write("existant.pdf", std::string(5000, 'o'));
    struct Case {
        std::string chosen;
        std::string bytes;
    };
    const Case cases[] = {
        {"Note.pdf", pdf},
        {"rapport", pdf},                  // no ".pdf" added
        {"existant.pdf", "court"},         // truncated and rewritten
        {"vide.pdf", ""},                  // an empty file
    };
    for (const Case& c : cases) {
        const Answer answer = save_as((dir / c.chosen).string(), c.bytes);
        EXPECT_TRUE(answer.ok) << c.chosen << ": " << answer.error;
        EXPECT_EQ(answer.value, true) << c.chosen;
        EXPECT_EQ(contents(dir / c.chosen), c.bytes) << c.chosen;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "rapport.pdf"));
}

TEST(SavePdf, ACancelledDialogAnswersFalseAndWritesNothing) {
    TempDir dir;
    // The proposed name is a full path inside the folder, so a command that fell back to it after
    // a cancel would leave a file there.
    const Answer answer = save_as(std::nullopt, "%PDF", (dir / "Note.pdf").string());
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.value, false);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(SavePdf, RejectsWithTheSystemsTextWhenTheFileCannotBeWritten) {
    TempDir dir;
    std::filesystem::create_directory(dir / "lecture seule");
    ::chmod((dir / "lecture seule").c_str(), 0555);
    {
        // The guard lives only in this block, so the later calls run with the original rights
        // again.
        const AsNobody unprivileged;
        EXPECT_EQ(save_as((dir / "lecture seule/Note.pdf").string(), "%PDF").error, "Permission denied (os error 13)");
    }
    // The missing parent folder is reported, not created.
    EXPECT_EQ(save_as((dir / "absent/Note.pdf").string(), "%PDF").error, "No such file or directory (os error 2)");
    // System calls stop reading a path at its first NUL, so this name would otherwise end up as
    // "Note.pdf".
    EXPECT_EQ(save_as((dir / "Note.pdf").string() + "\0.txt"s, "%PDF").error,
              "file name contained an unexpected NUL byte");
    EXPECT_FALSE(std::filesystem::exists(dir / "Note.pdf")) << "nothing is written under the name before the NUL";
}

TEST(SavePdf, ReplacesAnExistingFileWholeAndKeepsItWhenTheWriteFails) {
    TempDir dir;
    const auto file = dir / "Note.pdf";
    std::filesystem::create_directory(dir / "fermé");
    { std::ofstream(dir / "fermé/Note.pdf") << "%PDF ancien"; }
    ::chmod((dir / "fermé").c_str(), 0555);
    {
        const AsNobody unprivileged;
        // In a run without root, the old file itself stays writable and only its folder refuses
        // changes. The expected error therefore shows that a save needs to create an entry in the
        // folder, rather than overwrite the file in place.
        EXPECT_EQ(save_as((dir / "fermé/Note.pdf").string(), "%PDF nouveau").error, "Permission denied (os error 13)");
    }
    std::ifstream kept(dir / "fermé/Note.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "%PDF ancien");

    { std::ofstream(file) << "%PDF un texte plus long que le nouveau"; }
    ASSERT_TRUE(write_pdf_file(file.string(), "%PDF court"));
    std::ifstream replaced(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(replaced), {}), "%PDF court");
    // The two entries are the folder "fermé" and "Note.pdf"; a leftover from the write would make
    // a third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no temporary file is left";
}

TEST(SavePdf, RejectsADialogThatNeverAnswers) {
    auto script = std::make_shared<AnsweringDialogs::Script>();
    script->drop = true;
    EXPECT_EQ(save(script, {{"defaultName", "a.pdf"}, {"data", Json::array()}}).error, "receiving on a closed channel");

    // An application without any dialog plugin gives the same error as a dialog that drops its
    // request.
    AppBuilder without_dialogs;
    without_dialogs.invoke_handler(invoke_handler);
    TestApp app(std::move(without_dialogs));
    EXPECT_EQ(app.call("save_pdf", {{"defaultName", "a.pdf"}, {"data", Json::array()}}).error,
              "receiving on a closed channel");
}

TEST(SavePdf, RefusesDataThatAreNotBytesBeforeAnyDialogOpens) {
    auto script = std::make_shared<AnsweringDialogs::Script>();
    // The cases are one above the range, one below it, a string, a fraction, and a value that is
    // no array at all. In the first, the valid 1 does not excuse the 256 after it.
    for (const Json& data : {Json::array({1, 256}), Json::array({-1}), Json::array({"1"}), Json::array({1.5}), Json("AQID")}) {
        EXPECT_EQ(save(script, {{"defaultName", "a.pdf"}, {"data", data}}).error,
                  data.is_array() ? "invalid args `data` for command `save_pdf`: expected integers from 0 to 255"
                                  : "invalid args `data` for command `save_pdf`: expected an array of bytes")
            << data.dump();
    }
    EXPECT_EQ(save(script, {{"data", Json::array()}}).error,
              "invalid args `defaultName` for command `save_pdf`: missing required key defaultName");
    // All the calls above share this script, so one check shows that none of them reached the
    // dialog.
    EXPECT_TRUE(script->requests.empty());
}
