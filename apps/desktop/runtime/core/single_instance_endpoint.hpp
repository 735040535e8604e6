#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/unique_fd.hpp"

namespace orvanne::runtime {

// The local socket through which a later launch hands its command line to the running instance.
// Only a peer of the same user is spoken to, in either direction.

/// The longest message a later launch may send.
inline constexpr std::size_t kMaxSingleInstanceMessageBytes = 1 << 20;
/// How long the running instance waits for one launch's whole message.
inline constexpr std::chrono::milliseconds kLaunchReadTime{2000};

/// The endpoint of an application: the identifier with "." and "-" as "_", then "_si.sock", in the
/// user's private runtime folder `runtime_dir` ($XDG_RUNTIME_DIR) when that is an absolute path to
/// a folder of this user that only this user may enter (mode 0700), else in "/tmp". A socket in
/// /tmp can be taken first by another user, or removed by a cleaner; the lock file lies beside it.
std::string single_instance_path(std::string_view identifier, const char* runtime_dir);

/// A later launch's working directory and argument list (its program path first).
struct SingleInstanceMessage {
    std::string cwd;
    std::vector<std::string> args;
};

/// The bytes a later launch sends: the directory, two NULs, the arguments joined by one NUL.
std::string encode_launch(const SingleInstanceMessage& message);

/// The message back from its bytes; nothing when they are not UTF-8 or hold no two NULs.
std::optional<SingleInstanceMessage> decode_launch(std::string_view bytes);

/// What a launch made of the endpoint.
struct EndpointClaim {
    enum class Kind { HandedOver, Listening, Unavailable };
    Kind kind = Kind::Unavailable;
    UniqueFd listener;  // the bound socket, when Listening
    dev_t device = 0;   // the socket file, so that only this one is removed at the end
    ino_t inode = 0;
};

/// Hands `message` to the instance of the same user that listens at `path`, or, when nothing
/// listens there, replaces a stale socket of this user and listens there itself. Anything else
/// at the path (another user's socket or file) leaves the endpoint unavailable.
EndpointClaim claim_endpoint(const std::string& path, std::string_view message);

/// The result of waiting for the next launch.
enum class Accepted { Message, Refused, Stopped };

/// Waits for a connection on `listener` and reads its whole message into `message`: Refused for
/// another user's peer, a message over the size bound, one not whole within `read_time` or a
/// failed read; Stopped once `stop_fd` is readable.
Accepted accept_launch(int listener, int stop_fd, std::string& message,
                       std::chrono::milliseconds read_time = kLaunchReadTime);

/// Removes the socket file at `path` when it is still the one claimed.
void release_endpoint(const std::string& path, const EndpointClaim& claim);

}  // namespace orvanne::runtime
