/*
 * Runs the claude_code_prompt command from the call to the answer, with small shell scripts in
 * place of the real tool. ToolFolder puts the scripts first on PATH, request builds the arguments,
 * and prompt makes the call through a TestApp and gathers the answer with the pieces sent to the
 * page. The tests then compare these with what the script recorded or was told to print. PATH
 * belongs to the whole process, so a ToolFolder has to outlive the calls that rely on it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "lib/commands/claude_code_prompt.hpp"
#include "lib/invoke_handler.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"

using namespace orvanne::shell;
using namespace orvanne::runtime::testing;
using orvanne::runtime::AppBuilder;
using orvanne::runtime::Json;

namespace {

// The callback id the calls use as their channel; a delivery counts as a piece of output only when
// it carries this id.
constexpr std::uint64_t kChannel = 77;
// The tool receives this list as one argument, so the recorder writes it on a single line.
constexpr const char* kDisallowed = "Bash,Edit,Write,Read,Glob,Grep,WebFetch,WebSearch,NotebookEdit,Task";

// A folder of stand-ins for the tool, first on PATH for the time of a test.
class ToolFolder {
public:
    // The old value is saved before PATH changes. The system folders stay on it because the
    // scripts call dirname, cat, head, tr and sleep.
    ToolFolder() : old_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", (dir_.path().string() + ":/usr/bin:/bin").c_str(), 1);
    }
    ~ToolFolder() { ::setenv("PATH", old_path_.c_str(), 1); }

    /// Writes an executable shell script.
    std::string script(const std::string& name, const std::string& body, mode_t mode = 0755) const {
        // The body needs no first line of its own. With mode 0644 the file exists but cannot be
        // executed, which is how a test provokes "Permission denied".
        dir_.write(name, "#!/bin/sh\n" + body);
        const std::string path = (dir_ / name).string();
        ::chmod(path.c_str(), mode);
        return path;
    }
    std::string read(const std::string& name) const {
        std::ifstream file(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::string old_path_;
};

// Records its arguments one per line, and its standard input, beside itself; then answers.
const std::string kRecorder = R"(here=$(dirname "$0")
: > "$here/args.txt"
for a in "$@"; do printf '%s\n' "$a" >> "$here/args.txt"; done
cat > "$here/stdin.txt"
printf 'Réponse'
)";

// What one call produced: the answer's success, value and error, and the output pieces in index
// order.
struct ToolRun {
    bool ok = false;
    Json value;
    std::string error;
    std::vector<std::string> pieces;
};

// The pieces the page has received so far.
std::size_t pieces_received(FakeBackend& backend) {
    // Runs on the watching thread while the call is still in progress, and counts over its own
    // copy of the deliveries.
    const auto deliveries = backend.deliveries();
    return std::count_if(deliveries.begin(), deliveries.end(), [](const auto& d) { return d.callback_id == kChannel; });
}

// Work on another thread for the time of a call; told when the call has answered.
using Alongside = std::function<void(FakeBackend&, const std::atomic<bool>& answered)>;

class AlongsideThread {
public:
    // Empty work starts no thread, so prompt can create this object for every call. The thread
    // starts in the body, once answered_ is initialised, because the work reads it.
    AlongsideThread(const Alongside& work, FakeBackend& backend) {
        if (work) thread_ = std::thread([this, work, &backend] { work(backend, answered_); });
    }
    ~AlongsideThread() {
        // The flag is set before the join: work that waits for a piece that never comes sees it
        // and stops, where the join would otherwise hang.
        answered_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<bool> answered_ = false;
    std::thread thread_;
};

// Makes one call in a fresh application and collects its result. `alongside` runs during the call
// and can release a script step by step.
ToolRun prompt(const Json& args, const Alongside& alongside = {}) {
    AppBuilder builder;
    builder.invoke_handler(invoke_handler);
    TestApp app(std::move(builder));
    Json full = args;
    // A channel supplied by the test is kept, so a test can send a malformed one.
    if (!full.contains("onChunk")) full["onChunk"] = {{"__channel__", kChannel}};
    Answer answer;
    {
        // The inner scope ends the watching thread before the deliveries are drained and read.
        const AlongsideThread watching(alongside, app.backend());
        answer = app.call("claude_code_prompt", full);
    }
    app.backend().drain();
    std::vector<std::pair<std::uint64_t, std::string>> received;
    for (const auto& delivery : app.backend().deliveries()) {
        if (delivery.callback_id == kChannel) {
            received.emplace_back(delivery.message["index"].get<std::uint64_t>(),
                                  delivery.message["message"].get<std::string>());
        }
    }
    // The order comes from the index in each message, not from the order in which the deliveries
    // were recorded.
    std::sort(received.begin(), received.end());
    ToolRun run{answer.ok, answer.value, answer.error, {}};
    for (auto& [index, piece] : received) run.pieces.push_back(std::move(piece));
    return run;
}

// Leaves out the channel, which prompt adds. The default prompt contains accents, so ordinary
// calls carry multi-byte text too.
Json request(const std::string& bin, const std::string& prompt_text = "Écris un haïku", const std::string& system = "",
             const std::string& model = "") {
    return {{"system", system}, {"prompt", prompt_text}, {"model", model}, {"bin", bin}};
}

// Keeps only text that ends in a newline: "a\nb\n" gives "a" and "b", while a last unfinished line
// would be dropped. The recorder ends each argument with a newline.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        out.push_back(text.substr(start, end - start));
    }
    return out;
}

}  // namespace

// Checks both ways a request reaches the tool: settings as arguments, text on standard input. The
// model is trimmed, and a blank system text is left out with its separator, while " x " keeps its
// spaces. Shell characters arrive unchanged, which shows that no shell interprets them.
TEST(ClaudeCodePrompt, StartsTheToolWithTheFixedArgumentsAndTheRequestOnItsInput) {
    ToolFolder tools;
    tools.script("claude", kRecorder);
    const std::vector<std::string> fixed{"-p", "--output-format", "text", "--disallowedTools", kDisallowed};
    EXPECT_EQ(std::string(kDisallowed).size(), 67u);

    struct Case {
        Json args;
        std::vector<std::string> extra;
        std::string input;
    };
    const Case cases[] = {
        // A blank program is "claude" through PATH; a blank model adds no --model.
        {request("   ", "Bonjour", "", "  "), {}, "Bonjour"},
        {request("", "P", "Tu es concis.", " opus "), {"--model", "opus"}, "Tu es concis.\n\n---\n\nP"},
        {request("claude", "P", " x "), {}, " x \n\n---\n\nP"},
        {request("claude", "P", " \n\t "), {}, "P"},
        {request("claude", "; rm -rf \"$HOME\" `id` $(id)", "", "m; id"), {"--model", "m; id"},
         "; rm -rf \"$HOME\" `id` $(id)"},
    };
    // The recorder empties args.txt at the start of each run, so no case sees the arguments of the
    // one before.
    for (const Case& c : cases) {
        const ToolRun run = prompt(c.args);
        EXPECT_TRUE(run.ok) << run.error;
        EXPECT_EQ(run.value, nullptr);
        EXPECT_EQ(run.pieces, std::vector<std::string>{"Réponse"});
        // The fixed arguments come first and --model, when present, last; the comparison covers
        // the order and the count.
        std::vector<std::string> expected = fixed;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(lines(tools.read("args.txt")), expected) << c.args.dump();
        EXPECT_EQ(tools.read("stdin.txt"), c.input) << c.args.dump();
    }
}

// The blanks around the path are trimmed, while those inside it stay part of one program name and
// do not split it into arguments.
TEST(ClaudeCodePrompt, RunsAProgramPathWithSpacesAsOnePathWithoutAShell) {
    ToolFolder tools;
    std::filesystem::create_directories(tools.dir() / "mes outils");
    const std::string path = tools.script("mes outils/claude code", kRecorder);
    const ToolRun run = prompt(request("  " + path + "  "));
    EXPECT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.pieces, std::vector<std::string>{"Réponse"});
}

// The first write ends with \303, the first byte of "é". The page gets "a" at once and the byte is
// held back until \251 completes it, giving "éb". In the third write \377 can begin no character,
// so U+FFFD takes its place.
TEST(ClaudeCodePrompt, StreamsTheOutputInPiecesCutAtCharacterBoundaries) {
    ToolFolder tools;
    // Each write once the page has the piece before it, so that each is read on its own.
    tools.script("split",
                 "here=$(dirname \"$0\")\n"
                 "printf 'a\\303'\n"
                 "until [ -e \"$here/go1\" ]; do sleep 0.01; done\n"
                 "printf '\\251b'\n"
                 "until [ -e \"$here/go2\" ]; do sleep 0.01; done\n"
                 "printf 'c\\377d'\n");
    const ToolRun split = prompt(request("split"), [&](FakeBackend& backend, const std::atomic<bool>& answered) {
        // go1 is written after one piece and go2 after two. Once the call has answered, the waits
        // end at once, so a failing call cannot trap this thread.
        for (const auto& [go, pieces] : {std::pair{"go1", 1u}, {"go2", 2u}}) {
            while (!answered && pieces_received(backend) < pieces) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            tools.dir().write(go, "");
        }
    });
    EXPECT_TRUE(split.ok) << split.error;
    // The literal is split before "d" because d is a hex digit and would otherwise be read as part
    // of the \xBD escape.
    EXPECT_EQ(split.pieces, (std::vector<std::string>{"a", "éb", "c\xEF\xBF\xBD" "d"}));

    tools.script("quiet", "exit 0\n");
    const ToolRun quiet = prompt(request("quiet"));
    EXPECT_TRUE(quiet.ok);
    EXPECT_TRUE(quiet.pieces.empty()) << "no empty piece is sent";

    // \342\202 begins a three-byte character that never gets its last byte; the unfinished bytes
    // are dropped at the end of the output.
    tools.script("dangling", "printf 'fin \\342\\202'\n");
    EXPECT_EQ(prompt(request("dangling")).pieces, std::vector<std::string>{"fin "});
}

// On success the error output is ignored. On failure its trimmed text becomes the error; when that
// is blank or not UTF-8, a message with the exit code is used, and a tool killed by a signal has
// the code None.
TEST(ClaudeCodePrompt, AnswersByTheExitStatusAndTheErrorOutput) {
    ToolFolder tools;
    struct Case {
        std::string body;
        bool ok;
        std::string error;
    };
    const Case cases[] = {
        {"echo 'avertissement' >&2; printf ok\n", true, ""},
        {"printf '  Quota dépassé.\\n\\n' >&2; exit 3\n", false, "Quota dépassé."},
        {"printf '\\n  \\n' >&2; exit 2\n", false, "Claude Code s'est arrêté (code Some(2))."},
        {"exit 1\n", false, "Claude Code s'est arrêté (code Some(1))."},
        {"printf '\\377\\376' >&2; exit 5\n", false, "Claude Code s'est arrêté (code Some(5))."},
        {"printf 'partiel'; kill -9 $$\n", false, "Claude Code s'est arrêté (code None)."},
    };
    for (const Case& c : cases) {
        // The same script name is overwritten for each case.
        tools.script("tool", c.body);
        const ToolRun run = prompt(request("tool"));
        EXPECT_EQ(run.ok, c.ok) << c.body;
        EXPECT_EQ(run.error, c.error) << c.body;
    }
}

// Two causes give the same sentence with a different system error: a name missing from PATH gives
// error 2, and a file without execute permission gives error 13.
TEST(ClaudeCodePrompt, NamesAProgramThatCannotBeStarted) {
    ToolFolder tools;
    const std::string not_executable = tools.script("plain", "printf x\n", 0644);
    const std::string end =
        "). Installez-le (npm i -g @anthropic-ai/claude-code) ou indiquez son chemin complet dans Réglages → "
        "Intelligence artificielle.";
    EXPECT_EQ(prompt(request("orvanne-absent")).error,
              "Claude Code n'est pas installé ou absent du PATH (« orvanne-absent » : No such file or directory (os "
              "error 2)" + end);
    EXPECT_EQ(prompt(request(not_executable)).error,
              "Claude Code n'est pas installé ou absent du PATH (« " + not_executable +
                  " » : Permission denied (os error 13)" + end);
}

// The error output has to be read while the tool is still running: a full pipe would block the
// script before it prints "fini". The input side must survive a reader that has gone, since
// writing to a closed pipe raises SIGPIPE, which by default ends the process.
TEST(ClaudeCodePrompt, ALargeErrorOutputOrAnUnreadInputNeverStallsOrEndsTheProgram) {
    ToolFolder tools;
    // A MiB of error output before any standard output, more than a pipe holds.
    tools.script("noisy", "head -c 1048576 /dev/zero | tr '\\0' 'e' >&2; printf fini; exit 4\n");
    // A stall would leave the call unanswered, which fails it.
    const ToolRun noisy = prompt(request("noisy"));
    // The error output comes back whole, all 1,048,576 bytes, without a cut.
    EXPECT_EQ(noisy.error, std::string(1048576, 'e'));
    EXPECT_EQ(noisy.pieces, std::vector<std::string>{"fini"});

    // A tool that exits without reading a request larger than a pipe holds.
    tools.script("deaf", "printf ok\n");
    // 1 << 20 is 1,048,576 bytes of prompt, so the write cannot finish unless someone reads it.
    const ToolRun deaf = prompt(request("deaf", std::string(1 << 20, 'p')));
    EXPECT_TRUE(deaf.ok) << deaf.error;
    EXPECT_EQ(deaf.pieces, std::vector<std::string>{"ok"});
}

// The recorder is installed under the requested name, so a call that got past the argument checks
// would leave args.txt behind. The missing file at the end therefore covers all three refusals.
TEST(ClaudeCodePrompt, RefusesMissingOrMistypedArgumentsBeforeStartingAnything) {
    ToolFolder tools;
    tools.script("claude", kRecorder);
    Json no_prompt = request("claude");
    no_prompt.erase("prompt");
    EXPECT_EQ(prompt(no_prompt).error,
              "invalid args `prompt` for command `claude_code_prompt`: missing required key prompt");
    Json numeric_model = request("claude");
    numeric_model["model"] = 4;
    EXPECT_EQ(prompt(numeric_model).error, "invalid args `model` for command `claude_code_prompt`: expected a string");
    Json bad_channel = request("claude");
    // A plain string holding the right number is still no channel.
    bad_channel["onChunk"] = "77";
    EXPECT_EQ(prompt(bad_channel).error, "invalid args `onChunk` for command `claude_code_prompt`: expected a channel");
    EXPECT_FALSE(std::filesystem::exists(tools.dir() / "args.txt")) << "the tool never ran";
}
