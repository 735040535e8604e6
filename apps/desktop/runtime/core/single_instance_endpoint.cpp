/*
 * Makes one process per user the listener on a Unix socket and lets later ones send it their
 * command line. claim_endpoint tries to connect first: success means handing over, a dead or
 * absent socket means binding a new one. The listener then calls accept_launch repeatedly and
 * passes complete messages to decode_launch, and release_endpoint removes the socket file at the
 * end. Both sides check the peer's user id through the kernel before any message byte is sent or
 * read.
 */
#include "core/single_instance_endpoint.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "core/poll_deadline.hpp"
#include "core/utf8.hpp"

namespace orvanne::runtime {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kLockWait{2000};
constexpr std::chrono::milliseconds kSendTime{2000};
constexpr int kBacklog = 16;
constexpr std::chrono::milliseconds kAcceptPause{100};
constexpr const char* kSharedFolder = "/tmp/";
// Owner only, and sticky: a runtime folder's periodic clean-up spares files with the sticky bit.
constexpr mode_t kEndpointMode = S_ISVTX | 0600;

std::optional<sockaddr_un> address_of(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy below includes the closing NUL, so a path as long as sun_path no longer fits.
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// A folder that this user owns and nobody else may enter.
bool is_private_folder(const char* path) {
    if (!path || path[0] != '/') return false;
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 0777) == 0700;
}

bool peer_is_same_user(int fd) {
    // The kernel fills in these credentials; the peer cannot choose them in its message.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::geteuid();
}

// Serialises the check-and-replace of the endpoint between launches of this user; best effort.
UniqueFd lock_endpoint(const std::string& path) {
    // O_NOFOLLOW makes the open fail on a symbolic link, which in a shared folder could point at
    // another file.
    UniqueFd lock(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock) return {};
    struct stat info {};
    // Checked on the open descriptor rather than the path, so the answer holds for the very file
    // that gets locked.
    if (::fstat(lock.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return {};
    ::fchmod(lock.get(), kEndpointMode);
    const auto until = Clock::now() + kLockWait;
    // flock has no timeout of its own, so a non-blocking try is repeated every 10 ms until
    // kLockWait has passed. The lock goes when the returned descriptor is closed.
    while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return {};
        if (Clock::now() > until) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lock;
}

void send_all(int fd, std::string_view bytes) {
    // 2000 ms becomes 2 s and 0 µs. A send that stays blocked that long fails with EAGAIN, which
    // ends the loop below, so a stuck listener cannot hold this launch forever.
    const timeval limit{kSendTime.count() / 1000, (kSendTime.count() % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would end
        // the process.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Removes what is left at the path when it is a socket of this user; false when something else is there.
bool clear_stale(const std::string& path) {
    struct stat info {};
    // A path with nothing there counts as cleared. lstat looks at a symbolic link itself, so a
    // link is not a socket here and stays untouched.
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid()) return false;
    ::unlink(path.c_str());
    return true;
}

EndpointClaim listen_at(const std::string& path, const sockaddr_un& address) {
    EndpointClaim claim;
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return claim;
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return claim;
    ::chmod(path.c_str(), kEndpointMode);
    struct stat info {};
    // The device and inode are read while the path still names the new socket; release_endpoint
    // compares them later. When either call fails, the file is removed and the descriptor closes
    // on return, as the claim has not taken it yet.
    if (::listen(fd.get(), kBacklog) != 0 || ::lstat(path.c_str(), &info) != 0) {
        ::unlink(path.c_str());
        return claim;
    }
    claim.kind = EndpointClaim::Kind::Listening;
    claim.listener = std::move(fd);
    claim.device = info.st_dev;
    claim.inode = info.st_ino;
    return claim;
}

}  // namespace

std::string single_instance_path(std::string_view identifier, const char* runtime_dir) {
    std::string name(identifier);
    // For example, "org.sample-app" becomes "org_sample_app_si.sock".
    std::replace(name.begin(), name.end(), '.', '_');
    std::replace(name.begin(), name.end(), '-', '_');
    name += "_si.sock";
    if (is_private_folder(runtime_dir)) {
        std::string path = std::string(runtime_dir) + (std::string_view(runtime_dir).ends_with('/') ? "" : "/") + name;
        // A private folder whose path is too long for a socket address is passed over in favour of
        // the short shared one.
        if (address_of(path)) return path;
    }
    return kSharedFolder + name;
}

std::string encode_launch(const SingleInstanceMessage& message) {
    std::string out = message.cwd;
    // Written even when the directory is empty, so the first double NUL still ends it: "/w" with
    // "app" and "x" gives "/w", NUL, NUL, "app", NUL, "x".
    out.append(2, '\0');
    for (std::size_t i = 0; i < message.args.size(); ++i) {
        if (i > 0) out += '\0';
        out += message.args[i];
    }
    return out;
}

std::optional<SingleInstanceMessage> decode_launch(std::string_view bytes) {
    if (!is_valid_utf8(bytes)) return std::nullopt;
    // The first double NUL is the split; later ones belong to the arguments, where they stand for
    // an empty one.
    const std::size_t split = bytes.find(std::string_view("\0\0", 2));
    if (split == std::string_view::npos) return std::nullopt;
    SingleInstanceMessage message;
    message.cwd = std::string(bytes.substr(0, split));
    std::string_view rest = bytes.substr(split + 2);
    // Each pass takes the text up to the next NUL, and the last takes the remainder. An empty
    // remainder still yields one empty argument, so args is never empty in a decoded message.
    for (;;) {
        const std::size_t end = rest.find('\0');
        message.args.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return message;
}

EndpointClaim claim_endpoint(const std::string& path, std::string_view message) {
    const auto address = address_of(path);
    if (!address) return {};
    // Held until this function returns. Between bind and listen a connect is refused, so without
    // the lock a second launch could take the new socket for a stale one and unlink it. When the
    // lock cannot be had, the claim goes on without it.
    const UniqueFd lock = lock_endpoint(path);

    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return {};
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
        // Somebody listens: only an instance of this same user gets the command line.
        if (!peer_is_same_user(fd.get())) return {};
        send_all(fd.get(), message);
        EndpointClaim claim;
        claim.kind = EndpointClaim::Kind::HandedOver;
        return claim;
    }
    // ENOENT means no file, ECONNREFUSED a file that nobody listens on. After another error the
    // state of the endpoint is unknown, so nothing is removed.
    if (errno != ENOENT && errno != ECONNREFUSED) return {};
    if (!clear_stale(path)) return {};
    return listen_at(path, *address);
}

Accepted accept_launch(int listener, int stop_fd, std::string& message, std::chrono::milliseconds read_time) {
    pollfd waiting[2] = {{listener, POLLIN, 0}, {stop_fd, POLLIN, 0}};
    while (::poll(waiting, 2, -1) < 0) {
        if (errno != EINTR) return Accepted::Stopped;
    }
    // Tested before the listener, so a stop wins over connections that are still waiting.
    if (waiting[1].revents != 0) return Accepted::Stopped;
    // The connection is non-blocking, so a read after a misleading poll returns EAGAIN instead of
    // waiting past the deadline.
    UniqueFd connection(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!connection) {
        // Out of descriptors or the like: the pending connection stays, so pause rather than spin.
        if (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED) std::this_thread::sleep_for(kAcceptPause);
        return Accepted::Refused;
    }
    if (!peer_is_same_user(connection.get())) return Accepted::Refused;

    message.clear();
    // One deadline for the whole message: a peer that sends a byte now and then cannot extend it.
    const auto until = Clock::now() + read_time;
    char buffer[16 * 1024];
    for (;;) {
        const int left = poll_timeout_until(until);
        if (left == 0) return Accepted::Refused;
        pollfd reading[2] = {{connection.get(), POLLIN, 0}, {stop_fd, POLLIN, 0}};
        const int ready = ::poll(reading, 2, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Accepted::Refused;
        if (reading[1].revents != 0) return Accepted::Stopped;
        if (ready == 0) continue;
        const ssize_t n = ::read(connection.get(), buffer, sizeof buffer);
        // The message carries no length; end of stream marks it as whole. The sender's socket
        // closes when its claim_endpoint returns.
        if (n == 0) return Accepted::Message;
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return Accepted::Refused;
        }
        // Checked before appending, so the buffer never grows past the bound: 1048576 bytes in
        // total pass, one more is refused.
        if (message.size() + static_cast<std::size_t>(n) > kMaxSingleInstanceMessageBytes) return Accepted::Refused;
        message.append(buffer, static_cast<std::size_t>(n));
    }
}

void release_endpoint(const std::string& path, const EndpointClaim& claim) {
    struct stat info {};
    // If another launch has since put its own socket at this path, the inode or device differs and
    // that file stays.
    if (::lstat(path.c_str(), &info) == 0 && info.st_dev == claim.device && info.st_ino == claim.inode) {
        ::unlink(path.c_str());
    }
}

}  // namespace orvanne::runtime
