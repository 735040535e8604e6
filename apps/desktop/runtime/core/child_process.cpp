/*
 * Starts a program with its three standard streams on pipes, feeds it input while collecting its
 * output, and reaps it. The expected order is spawn, exchange, then wait: exchange returns when
 * both output streams have ended, which does not yet mean that the child has exited. The object
 * owns the process until wait has reaped it, and destroying it earlier kills the child. System
 * failures come back as error texts, not exceptions.
 */
#include "core/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "core/os_error.hpp"
#include "core/start_environment.hpp"

namespace orvanne::runtime {

namespace {

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

Result<Pipe> make_pipe() {
    int fds[2];
    // Close-on-exec keeps these descriptors out of started programs. A child that inherited a
    // spare write end would keep the stream from ever reaching its end.
    if (::pipe2(fds, O_CLOEXEC) != 0) return fail(os_error_text(errno));
    return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// The existing flags are read and kept, since F_SETFL replaces the whole set.
void set_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The spawn settings, released whatever happens.
struct SpawnSettings {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSettings() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    ~SpawnSettings() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    // A copy would destroy the same spawn objects twice.
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
};

enum class ReadEnd { Data, End, Again, Failed };

// Replaces the contents of `into` only when data arrived, and sets `error` only for Failed. Again
// means that the caller should poll once more.
ReadEnd read_some(int fd, std::string& into, int& error) {
    char buffer[ChildProcess::kReadChunk];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.assign(buffer, static_cast<std::size_t>(n));
        return ReadEnd::Data;
    }
    if (n == 0) return ReadEnd::End;
    if (errno == EAGAIN || errno == EINTR) return ReadEnd::Again;
    error = errno;
    return ReadEnd::Failed;
}

}  // namespace

Result<ChildProcess> ChildProcess::spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return fail(os_error_text(EINVAL));
    auto input = make_pipe();
    if (!input) return input.error();
    auto output = make_pipe();
    if (!output) return output.error();
    auto errors = make_pipe();
    if (!errors) return errors.error();

    SpawnSettings settings;
    ::posix_spawn_file_actions_adddup2(&settings.actions, input->read.get(), STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&settings.actions, output->write.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&settings.actions, errors->write.get(), STDERR_FILENO);
    // Ignored signals and the signal mask pass through exec. The child therefore gets the default
    // SIGPIPE action and an empty mask, whatever this process has set for itself.
    sigset_t defaults;
    ::sigemptyset(&defaults);
    ::sigaddset(&defaults, SIGPIPE);
    sigset_t no_mask;
    ::sigemptyset(&no_mask);
    ::posix_spawnattr_setsigdefault(&settings.attributes, &defaults);
    ::posix_spawnattr_setsigmask(&settings.attributes, &no_mask);
    ::posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // The pointers borrow from `argv` and `environment`, which must stay unchanged until the spawn
    // call returns; both arrays end with a null pointer, as exec requires.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const std::vector<std::string> environment = child_environment();
    std::vector<char*> entries;
    entries.reserve(environment.size() + 1);
    for (const std::string& entry : environment) entries.push_back(const_cast<char*>(entry.c_str()));
    entries.push_back(nullptr);

    pid_t pid = -1;
    const int started =
        ::posix_spawnp(&pid, args[0], &settings.actions, &settings.attributes, args.data(), entries.data());
    // posix_spawnp returns its error number instead of setting errno.
    if (started != 0) return fail(os_error_text(started));

    // Only this side's ends become non-blocking; the child's ends keep ordinary blocking
    // behaviour. A blocking write of long input could otherwise stall here while the child is
    // itself stuck on a full output pipe.
    set_nonblocking(input->write.get());
    set_nonblocking(output->read.get());
    set_nonblocking(errors->read.get());
    return ChildProcess(pid, std::move(input->write), std::move(output->read), std::move(errors->read));
}

ChildProcess::ChildProcess(pid_t pid, UniqueFd input, UniqueFd output, UniqueFd errors)
    : pid_(pid), input_(std::move(input)), output_(std::move(output)), errors_(std::move(errors)) {}

// The source is left with pid -1, so just one object kills or reaps the child.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      input_(std::move(other.input_)),
      output_(std::move(other.output_)),
      errors_(std::move(other.errors_)),
      error_output_(std::move(other.error_output_)) {}

ChildProcess::~ChildProcess() {
    input_.reset();
    output_.reset();
    errors_.reset();
    // The test matters beyond skipping work: kill with pid -1 would signal every process this one
    // may signal. After the kill, waitpid collects the child so that no zombie remains.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

// Writes `input` and reads both output streams in one poll loop. Standard output goes to
// `on_output` piece by piece, and standard error is gathered in error_output_. The view given to
// the callback is valid only during that call, because the next read reuses the string.
Status ChildProcess::exchange(std::string_view input, const std::function<void(std::string_view)>& on_output) {
    // With nothing to write, closing at once lets the child see the end of its input.
    if (input.empty()) input_.reset();
    std::string piece;
    // Unwritten input does not keep the loop going; once both outputs have ended, the rest is
    // dropped.
    while (output_ || errors_) {
        pollfd fds[3];
        nfds_t count = 0;
        const auto watch = [&](const UniqueFd& fd, short events) {
            fds[count] = {fd.get(), events, 0};
            return count++;
        };
        // The index 3 marks a closed stream, as count never exceeds 3. With the input closed,
        // output gets 0, errors gets 1 and count is 2, so the input index fails the range test
        // below.
        const nfds_t at_input = input_ ? watch(input_, POLLOUT) : 3;
        const nfds_t at_output = output_ ? watch(output_, POLLIN) : 3;
        const nfds_t at_errors = errors_ ? watch(errors_, POLLIN) : 3;
        if (::poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            return fail(os_error_text(errno));
        }
        // Any event counts, including a hang-up without data, so that the following read can
        // report the end of the stream.
        const auto ready = [&](nfds_t at) { return at < count && fds[at].revents != 0; };

        if (ready(at_input)) {
            const ssize_t n = ::write(input_.get(), input.data(), input.size());
            if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
            // A child that leaves its input unread ends the writing, not the run.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || input.empty()) input_.reset();
        }
        if (ready(at_output)) {
            int error = 0;
            switch (read_some(output_.get(), piece, error)) {
                case ReadEnd::Data: on_output(piece); break;
                case ReadEnd::End: output_.reset(); break;
                case ReadEnd::Again: break;
                // A failed read of standard output ends the exchange, but the child still has to
                // be waited for or is killed by the destructor.
                case ReadEnd::Failed:
                    input_.reset();
                    output_.reset();
                    errors_.reset();
                    return fail(os_error_text(error));
            }
        }
        if (ready(at_errors)) {
            int error = 0;
            switch (read_some(errors_.get(), piece, error)) {
                case ReadEnd::Data: error_output_ += piece; break;
                case ReadEnd::Again: break;
                case ReadEnd::End:
                case ReadEnd::Failed: errors_.reset(); break;  // what was read so far is kept
            }
        }
    }
    input_.reset();
    return Done{};
}

Result<ExitStatus> ChildProcess::wait() {
    // A second wait, or one on a moved-from object, reports that there is no child.
    if (pid_ <= 0) return fail(os_error_text(ECHILD));
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) return fail(os_error_text(errno));
    }
    // Once reaped, the number may be given to another process, so the destructor must no longer
    // signal it.
    pid_ = -1;
    if (WIFEXITED(status)) return ExitStatus{WEXITSTATUS(status)};
    // A child ended by a signal has no exit code, which the empty status expresses.
    return ExitStatus{std::nullopt};
}

}  // namespace orvanne::runtime
