/*
 * Answers a page's prompt by running a command-line tool as a child process and streaming its
 * output back. The command checks its arguments first, then hands the blocking run to the pool.
 * There the request goes in on standard input, and each chunk of output passes through a UTF-8
 * splitter before it is sent on the channel. The final answer comes after the streaming: null for
 * exit status 0, otherwise an error.
 */
#include "lib/commands/claude_code_prompt.hpp"

#include <string_view>
#include <vector>

#include "core/blocking_answer.hpp"
#include "core/child_process.hpp"
#include "core/command_args.hpp"
#include "core/utf8.hpp"

namespace orvanne::shell {

namespace {

constexpr const char* kDisallowedTools = "Bash,Edit,Write,Read,Glob,Grep,WebFetch,WebSearch,NotebookEdit,Task";
constexpr const char* kSystemSeparator = "\n\n---\n\n";
constexpr const char* kNotInstalledStart = "Claude Code n'est pas installé ou absent du PATH (";
constexpr const char* kNotInstalledEnd =
    "). Installez-le (npm i -g @anthropic-ai/claude-code) ou indiquez son chemin complet dans Réglages → "
    "Intelligence artificielle.";
constexpr const char* kReadFailed = "Lecture de Claude Code impossible : ";
constexpr const char* kStoppedStart = "Claude Code s'est arrêté (code ";
constexpr const char* kStoppedEnd = ").";

// The result is a view into the argument, so the string behind it must outlive it. Text made only
// of ASCII white space gives an empty view.
std::string_view trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const std::size_t start = text.find_first_not_of(kSpace);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(kSpace) - start + 1);
}

// Option and value are separate elements, so a model name with a space inside stays one argument.
// A blank model adds no --model at all.
std::vector<std::string> tool_arguments(const std::string& program, std::string_view model) {
    std::vector<std::string> argv{program, "-p", "--output-format", "text", "--disallowedTools", kDisallowedTools};
    model = trim(model);
    if (!model.empty()) {
        argv.emplace_back("--model");
        argv.emplace_back(model);
    }
    return argv;
}

// Trimming serves only the blank test; the system text itself is joined as it came. "S" and "P"
// give "S\n\n---\n\nP", while "  " and "P" give just "P".
std::string tool_input(const std::string& system, const std::string& prompt) {
    if (trim(system).empty()) return prompt;
    return system + kSystemSeparator + prompt;
}

runtime::Result<ClaudeCodePromptArgs> read_args(const runtime::Invocation& call) {
    ClaudeCodePromptArgs args;
    // Reading stops at the first argument that fails, so this order decides which error the page
    // gets.
    for (auto [key, into] : {std::pair{"system", &args.system}, std::pair{"prompt", &args.prompt},
                             std::pair{"model", &args.model}, std::pair{"bin", &args.bin}}) {
        auto value = runtime::string_arg(call, key);
        if (!value) return value.error();
        *into = std::move(*value);
    }
    return args;
}

// The exit status as the message tags it: "Some(N)" for an exit code, "None" for a signal.
std::string tagged(const runtime::ExitStatus& status) {
    return status.code ? "Some(" + std::to_string(*status.code) + ")" : "None";
}

}  // namespace

runtime::Status run_claude_cli(const std::string& program, const std::string& model, const std::string& system,
                               const std::string& prompt, const std::shared_ptr<runtime::Channel>& channel) {
    auto child = runtime::ChildProcess::spawn(tool_arguments(program, model));
    if (!child) {
        return runtime::fail(kNotInstalledStart + ("« " + program + " » : " + child.error().message) + kNotInstalledEnd);
    }
    // The splitter must live across the whole exchange: a character may begin in one read and end
    // in a later one. A read that completes no character gives an empty piece, which is not sent.
    runtime::Utf8Splitter splitter;
    auto exchanged = child->exchange(tool_input(system, prompt), [&](std::string_view bytes) {
        std::string piece = splitter.push(bytes);
        if (!piece.empty()) channel->send(runtime::Json(std::move(piece)));
    });
    if (!exchanged) return runtime::fail(kReadFailed + exchanged.error().message);

    auto status = child->wait();
    if (!status) return status.error();
    // A child ended by a signal has no code, so the comparison is false and the run counts as
    // failed.
    if (status->code == 0) return runtime::Done{};
    const std::string& errors = child->error_output();
    // Error output that is not valid UTF-8 is dropped as a whole; the message with the exit status
    // then takes its place, as it does for blank output.
    const std::string_view reported = runtime::is_valid_utf8(errors) ? trim(errors) : std::string_view();
    if (!reported.empty()) return runtime::fail(std::string(reported));
    return runtime::fail(kStoppedStart + tagged(*status) + kStoppedEnd);
}

void claude_code_prompt(runtime::Invocation& call) {
    auto args = read_args(call);
    if (!args) return runtime::answer(call.reply, args.error());
    auto on_chunk = runtime::json_arg(call, "onChunk");
    if (!on_chunk) return runtime::answer(call.reply, on_chunk.error());
    const auto channel_id = runtime::Channel::id_from(*on_chunk);
    if (!channel_id) {
        return runtime::answer(call.reply,
                               runtime::fail(runtime::argument_error(call.command, "onChunk", "expected a channel")));
    }

    // This is a view into args->bin, so the program name is copied out before args is moved into
    // the task below.
    const std::string_view bin = trim(args->bin);
    std::string program = bin.empty() ? std::string(kClaudeProgram) : std::string(bin);
    auto channel = std::make_shared<runtime::Channel>(call.app->page_link(), call.window_label, *channel_id);
    runtime::answer_from_blocking_pool(
        call, [program = std::move(program), args = std::move(*args), channel]() -> runtime::Result<runtime::Json> {
            if (auto ran = run_claude_cli(program, args.model, args.system, args.prompt, channel); !ran) return ran.error();
            return runtime::Json(nullptr);
        });
}

}  // namespace orvanne::shell
