#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/poll_deadline.hpp"
#include "core/unique_fd.hpp"

extern char** environ;

namespace orvanne::runtime::testing {

/// How long a peer is waited for by default: a bound only for a line or an exit that never comes.
inline constexpr std::chrono::seconds kPeerWait{30};

/// Another real process for a test: its standard input and output on pipes, lines read with a
/// time limit; killed and reaped if the test leaves it running.
class PeerProcess {
public:
    /// Starts `argv` with this process's environment, with the variables of `env` ("NAME=value") set over it.
    explicit PeerProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<char*> variables;
        for (const auto& e : env) variables.push_back(const_cast<char*>(e.c_str()));
        for (char** e = environ; *e; ++e) {
            const std::string_view name(*e, std::string_view(*e).find('='));
            const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& set) {
                return set.size() > name.size() && set.compare(0, name.size(), name) == 0 && set[name.size()] == '=';
            });
            if (!replaced) variables.push_back(*e);
        }
        variables.push_back(nullptr);
        if (::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), variables.data()) != 0) pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_.reset(in[1]);
        output_.reset(out[0]);
    }
    ~PeerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    /// The next line of its output, or nothing when none comes within the time.
    std::optional<std::string> line(std::chrono::milliseconds within = kPeerWait) {
        const auto until = std::chrono::steady_clock::now() + within;
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string text = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return text;
            }
            const int left = poll_timeout_until(until);
            if (left == 0) return std::nullopt;
            pollfd fd{output_.get(), POLLIN, 0};
            if (::poll(&fd, 1, left) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(output_.get(), chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    /// Closes its standard input.
    void close_input() { input_.reset(); }

    /// Its exit code once it ended within the time; nothing otherwise (or when a signal ended it).
    std::optional<int> exit_code(std::chrono::milliseconds within = kPeerWait) {
        const auto until = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    UniqueFd input_;
    UniqueFd output_;
    std::string buffer_;
};

}  // namespace orvanne::runtime::testing
