#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "core/unique_fd.hpp"

namespace orvanne::runtime {

/// How a child process ended: its exit code, or no code when a signal ended it.
struct ExitStatus {
    std::optional<int> code;
};

/// A child process started from an argument vector (never through a shell), its three standard
/// streams on pipes. A child that is dropped before it was waited for is killed and reaped.
class ChildProcess {
public:
    /// The size of one read of the child's output.
    static constexpr std::size_t kReadChunk = 4096;

    /// Starts argv[0] with the arguments that follow; a name without "/" is looked up through
    /// PATH. The environment (without the start variables, see child_environment) and working
    /// directory are this process's; SIGPIPE is back to its default in the child. A failure is
    /// the operating system's text.
    static Result<ChildProcess> spawn(const std::vector<std::string>& argv);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    /// Writes `input` to the child's standard input and closes it, while handing each read of its
    /// standard output to `on_output` and collecting its error output, until both outputs end.
    /// An input the child does not take is no error; a failed read is the operating system's text.
    Status exchange(std::string_view input, const std::function<void(std::string_view)>& on_output);

    /// What the child wrote to its error output during `exchange`.
    const std::string& error_output() const { return error_output_; }

    /// Waits for the child to end; a failure is the operating system's text.
    Result<ExitStatus> wait();

private:
    ChildProcess(pid_t pid, UniqueFd input, UniqueFd output, UniqueFd errors);

    pid_t pid_ = -1;  // -1 once reaped
    UniqueFd input_;
    UniqueFd output_;
    UniqueFd errors_;
    std::string error_output_;
};

}  // namespace orvanne::runtime
