#pragma once
#include <memory>
#include <string>

#include "core/channel.hpp"
#include "core/invocation.hpp"
#include "core/result.hpp"

namespace orvanne::shell {

/// The program run when `bin` is blank.
inline constexpr const char* kClaudeProgram = "claude";

/// The command's JSON arguments, read in this order (the channel apart).
struct ClaudeCodePromptArgs {
    std::string system;
    std::string prompt;
    std::string model;  // blank for the tool's own default
    std::string bin;    // blank for kClaudeProgram
};

/// `claude_code_prompt` {system, prompt, model, bin, onChunk}: runs the tool with the request on
/// its standard input and streams its output over the channel; null once it exits with status 0,
/// otherwise the tool's error output or a French message.
void claude_code_prompt(runtime::Invocation& call);

/// Runs the tool to its end (blocking), sending each piece of its output, cut at character
/// boundaries, on the channel; the error text when it could not run or did not succeed.
runtime::Status run_claude_cli(const std::string& program, const std::string& model, const std::string& system,
                               const std::string& prompt, const std::shared_ptr<runtime::Channel>& channel);

}  // namespace orvanne::shell
