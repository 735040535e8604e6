/*
 * Tests how a later launch of a program hands its command line to the instance already running,
 * over a Unix socket named after the application's identifier. The first tests cover the socket's
 * path and the message format as plain functions. The next ones start real peer processes and
 * follow their output and exit codes. The last two call claim_endpoint and accept_launch directly,
 * to reach what a well-behaved peer never does: foreign files and users, oversized or unfinished
 * messages. The parts with a second user run only as root.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/json.hpp"
#include "core/process_args.hpp"
#include "core/single_instance_endpoint.hpp"
#include "support/peer_process.hpp"
#include "support/temp_dir.hpp"

using namespace orvanne::runtime;
using namespace orvanne::runtime::testing;
using namespace std::string_literals;

namespace {

// Plays the other user: root gives a folder to this id, or a forked child switches to it.
constexpr uid_t kNobody = 65534;

// A fresh identifier per test, so that runs side by side never meet.
std::string test_identifier() {
    // The process id separates test programs running at once, the counter the tests within one
    // program.
    static int next = 0;
    return "org.example.si-" + std::to_string(::getpid()) + "-" + std::to_string(next++);
}

// The endpoint of a test (where the peers find it, by default), with its socket and lock file
// removed at the end.
struct Endpoint {
    // The path is built from `identifier`, which works because `identifier` is declared before
    // `path` and members are initialised in declaration order. Swapping the two would read a
    // string not yet constructed.
    explicit Endpoint(const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR"))
        : path(single_instance_path(identifier, runtime_dir)) {}
    std::string identifier = test_identifier();
    std::string path;
    ~Endpoint() {
        ::unlink(path.c_str());
        ::unlink((path + ".lock").c_str());
    }
};

// Gives an empty UniqueFd when the connection fails, which the forked child below turns into its
// exit status.
UniqueFd connect_to(const std::string& path) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most one byte less than the field is copied, so the path
    // stays NUL-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
    return fd;
}

void send_text(int fd, const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        // The listener may close the connection before everything is sent, as with the oversized
        // message. MSG_NOSIGNAL turns that into an error return, where SIGPIPE would end the whole
        // test program.
        const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Waits for the next launch with a stop descriptor that never fires.
Accepted accept_next(const EndpointClaim& claim, std::string& message,
                     std::chrono::milliseconds read_time = kLaunchReadTime) {
    int never[2];
    ::pipe2(never, O_CLOEXEC);
    // The write end `never[1]` has to stay open during this call. Closing it would make `never[0]`
    // report a hang-up, which is how the last test asks for a stop.
    const Accepted accepted = accept_launch(claim.listener.get(), never[0], message, read_time);
    ::close(never[0]);
    ::close(never[1]);
    return accepted;
}

}  // namespace

TEST(SingleInstanceEndpoint, IsNamedAfterTheIdentifierInTmpWhenThereIsNoRuntimeFolder) {
    EXPECT_EQ(single_instance_path("fr.orvanne.notes", nullptr), "/tmp/fr_orvanne_notes_si.sock");
    EXPECT_EQ(single_instance_path("org.my-app.x", nullptr), "/tmp/org_my_app_x_si.sock");
}

TEST(SingleInstanceEndpoint, LiesInTheUsersPrivateRuntimeFolderWhenThereIsOne) {
    const TempDir root;  // made with mode 0700
    const std::string runtime = root.path().string();
    const std::string open_folder = (root / "open").string();
    const std::string others_folder = (root / "others").string();
    const std::string file = (root / "file").string();
    // The 100-letter folder and the 24-letter socket name, with their slashes, already make 126
    // characters, more than the 108 bytes Linux has for a socket path.
    const std::string deep = (root / std::string(100, 'd')).string();
    for (const auto& [folder, mode] : {std::pair{open_folder, 0755}, {others_folder, 0700}, {deep, 0700}}) {
        // The mode of a new folder depends on the umask, so it is set explicitly afterwards.
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), static_cast<mode_t>(mode));
    }
    root.write("file", "");
    // Giving a folder away takes privileges. Without them it stays this user's own with mode 0700,
    // and the case below then expects it to be used like any private folder.
    const bool can_give_away = ::chown(others_folder.c_str(), kNobody, kNobody) == 0;

    const std::string tmp = "/tmp/fr_orvanne_notes_si.sock";
    struct Case {
        std::string what;
        // Keeps an unset variable, passed on as a null pointer, apart from an empty one.
        std::optional<std::string> runtime_dir;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a private folder", runtime, runtime + "/fr_orvanne_notes_si.sock"},
        {"with a trailing slash", runtime + "/", runtime + "/fr_orvanne_notes_si.sock"},
        {"unset", std::nullopt, tmp},
        {"empty", "", tmp},
        {"relative", "relative/dir", tmp},
        {"missing", runtime + "/missing", tmp},
        {"a file", file, tmp},
        {"a folder others may enter", open_folder, tmp},
        {"another user's folder", others_folder, can_give_away ? tmp : others_folder + "/fr_orvanne_notes_si.sock"},
        {"too long for a socket address", deep, tmp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(single_instance_path("fr.orvanne.notes", c.runtime_dir ? c.runtime_dir->c_str() : nullptr),
                  c.expected)
            << c.what;
    }
}

TEST(SingleInstanceMessage, CarriesTheDirectoryThenTheArgumentsSeparatedByNul) {
    const SingleInstanceMessage message{"/home/zoé", {"/usr/bin/app", "", "notes/a.md"}};
    const std::string bytes = encode_launch(message);
    // Two NULs end the directory and one separates the arguments. The empty argument makes a
    // second pair of NULs, so the decoder must split at the first pair. The `s` suffix keeps the
    // literal from ending at its first NUL.
    EXPECT_EQ(bytes, "/home/zoé\0\0/usr/bin/app\0\0notes/a.md"s);
    const auto back = decode_launch(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->cwd, message.cwd);
    EXPECT_EQ(back->args, message.args);

    // An empty directory still leaves the separator in place, so the program's name must not be
    // taken for the directory.
    const auto no_directory = decode_launch(encode_launch({"", {"/usr/bin/app"}}));
    ASSERT_TRUE(no_directory);
    EXPECT_EQ(no_directory->cwd, "");
    EXPECT_EQ(no_directory->args, std::vector<std::string>{"/usr/bin/app"});

    // The byte 0xFF never occurs in UTF-8, so this argument is refused. The message after it has
    // one NUL where the directory needs two.
    EXPECT_FALSE(decode_launch("/tmp\0\0app\0\xFF.md"s));
    EXPECT_FALSE(decode_launch("/tmp\0app"s));
}

TEST(SingleInstance, ALaterLaunchHandsItsCommandLineToTheRunningProcessAndEndsWithStatusZero) {
    const Endpoint endpoint;
    PeerProcess first({SINGLE_INSTANCE_PEER, endpoint.identifier});
    // The peer prints this after its build has returned, so the second launch cannot start before
    // the socket exists.
    ASSERT_EQ(first.line(), "listening");
    struct stat info {};
    ASSERT_EQ(::lstat(endpoint.path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only this user may connect";

    PeerProcess second({SINGLE_INSTANCE_PEER, endpoint.identifier, "notes/a.md", "--flag", "Idée.md"});
    EXPECT_EQ(second.exit_code(), 0);
    // An instance of its own would have printed "listening". The process has already ended, so its
    // closed output gives nothing without using up the time.
    EXPECT_EQ(second.line(std::chrono::milliseconds(100)), std::nullopt) << "the later launch never ran as an instance";
    const auto received = first.line();
    ASSERT_TRUE(received);
    // The arguments include the program's own path and the identifier. The peer inherits this
    // process's working directory, so that is the one it must report.
    EXPECT_EQ(Json::parse(*received),
              (Json{{"args", {SINGLE_INSTANCE_PEER, endpoint.identifier, "notes/a.md", "--flag", "Idée.md"}},
                    {"cwd", current_directory()}}));

    // A third launch shows that the listener goes on accepting after its first hand-over.
    PeerProcess third({SINGLE_INSTANCE_PEER, endpoint.identifier});
    EXPECT_EQ(third.exit_code(), 0);
    ASSERT_TRUE(first.line());

    // End of input ends the peer's reading loop, so it leaves through main and its clean-up runs.
    first.close_input();
    EXPECT_EQ(first.exit_code(), 0);
    EXPECT_NE(::lstat(endpoint.path.c_str(), &info), 0) << "the socket is removed at exit";
}

TEST(SingleInstance, ALaunchMeetsTheRunningInstanceInItsRuntimeFolderWhateverLiesInTmp) {
    const TempDir runtime;
    // The null runtime folder puts this path in /tmp, and the destructor later removes the
    // obstacle placed there.
    const Endpoint in_tmp(nullptr);
    const std::string& identifier = in_tmp.identifier;
    const std::string path = single_instance_path(identifier, runtime.path().c_str());
    ASSERT_EQ(std::filesystem::path(path).parent_path(), runtime.path());
    // Something at the path in /tmp (another user's socket, a file) once made every launch a first one.
    std::ofstream(in_tmp.path) << "not a socket";
    // Set for the peers alone; this process keeps its own environment, so the expected path was
    // computed from the folder directly.
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime.path().string()};

    PeerProcess first({SINGLE_INSTANCE_PEER, identifier}, env);
    ASSERT_EQ(first.line(), "listening");
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The mask 07777 takes in the sticky bit, which the 0777 of the test above leaves out.
    EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(S_ISVTX | 0600)) << "sticky, so the folder's clean-up spares it";
    ASSERT_EQ(::lstat((path + ".lock").c_str(), &info), 0) << "the lock file lies beside the socket";
    EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(S_ISVTX | 0600));

    PeerProcess second({SINGLE_INSTANCE_PEER, identifier, "b.md"}, env);
    EXPECT_EQ(second.exit_code(), 0) << "the later launch handed over instead of running";
    const auto received = first.line();
    ASSERT_TRUE(received);
    EXPECT_EQ(Json::parse(*received)["args"], Json::array({SINGLE_INSTANCE_PEER, identifier, "b.md"}));

    first.close_input();
    EXPECT_EQ(first.exit_code(), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The file in /tmp must come through both launches unchanged.
    std::ifstream kept(in_tmp.path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a socket");
}

TEST(SingleInstance, AProgramRunToItsExitEndsAndRemovesTheSocketThoughBlockingWorkStillRuns) {
    const Endpoint endpoint;
    PeerProcess first({SINGLE_INSTANCE_PEER, endpoint.identifier, "--exit-while-blocked"});
    ASSERT_EQ(first.line(), "listening");
    first.close_input();
    // The peer's blocking job waits on a condition that is never true. An exit that waited for
    // that job would not come, and exit_code would give nothing after its 30 seconds.
    EXPECT_EQ(first.exit_code(), 0);
    EXPECT_FALSE(std::filesystem::exists(endpoint.path));
}

TEST(SingleInstance, AStaleSocketOfThisUserIsReplaced) {
    const Endpoint endpoint;
    {
        // A socket left behind by a process that ended without cleaning up.
        UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, endpoint.path.c_str(), sizeof address.sun_path - 1);
        // Binding creates the socket file, and closing the descriptor at the end of this block
        // does not remove it. With nobody listening, a connection to it is refused, which tells a
        // stale socket from a live one.
        ASSERT_EQ(::bind(stale.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    PeerProcess first({SINGLE_INSTANCE_PEER, endpoint.identifier});
    ASSERT_EQ(first.line(), "listening");
    // A hand-over to the first peer proves that the replaced socket really takes connections.
    PeerProcess second({SINGLE_INSTANCE_PEER, endpoint.identifier, "b.md"});
    EXPECT_EQ(second.exit_code(), 0);
    EXPECT_TRUE(first.line());
}

TEST(SingleInstance, SomethingElseAtThePathIsLeftAloneAndTheLaunchRunsWithoutTheFacility) {
    const Endpoint endpoint;
    std::ofstream(endpoint.path) << "not a socket";
    EXPECT_EQ(claim_endpoint(endpoint.path, "x").kind, EndpointClaim::Kind::Unavailable);
    std::ifstream kept(endpoint.path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a socket");

    if (::geteuid() != 0) GTEST_SKIP() << "another user's socket needs root to set up";
    ::unlink(endpoint.path.c_str());
    // `ready` tells the parent whether the child listens, and `done` keeps the child alive until
    // the parent closes its end. Without them the claim below could run before or after the other
    // user's instance.
    int ready[2], done[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(done, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Another user's instance listening at the path, until the test is done with it.
        ::close(ready[0]);
        ::close(done[1]);
        // The child leaves by `_exit` here and below, so its copy of `endpoint` does not remove
        // the socket under test and the test framework does not finish twice.
        if (::setuid(kNobody) != 0) ::_exit(1);
        const EndpointClaim claim = claim_endpoint(endpoint.path, "x");
        ::chmod(endpoint.path.c_str(), 0666);
        const char listening = claim.kind == EndpointClaim::Kind::Listening ? 'y' : 'n';
        if (::write(ready[1], &listening, 1) != 1) ::_exit(1);
        char end;
        // The read returns 0 once the last write end of `done` is closed. The child therefore
        // closed its own copy first, or it would wait for itself; a read cut short by a signal is
        // repeated.
        while (::read(done[0], &end, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char listening = 0;
    // The parent has closed its write end, so a child that fails before writing gives 0 bytes here
    // and not an endless wait.
    ASSERT_EQ(::read(ready[0], &listening, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(listening, 'y') << "the other user's instance listens";
    EXPECT_EQ(claim_endpoint(endpoint.path, "secret/launch.md").kind, EndpointClaim::Kind::Unavailable)
        << "no hand-over to another user's instance";
    EXPECT_TRUE(std::filesystem::exists(endpoint.path)) << "another user's socket is not removed";
    ::close(done[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SingleInstance, TheListenerTakesOnlyThisUsersWholeMessagesWithinTheBounds) {
    const Endpoint endpoint;
    // The second argument is the message for an instance already running. There is none here, so
    // it is not sent.
    const EndpointClaim claim = claim_endpoint(endpoint.path, "unused");
    ASSERT_EQ(claim.kind, EndpointClaim::Kind::Listening);
    std::string message;

    {
        // Leaving the block closes the connection, which marks the end of the message. The kernel
        // keeps both connection and bytes for the listener, so the peer can be finished before
        // accept_next is called.
        UniqueFd peer = connect_to(endpoint.path);
        send_text(peer.get(), "dir\0\0app\0a.md"s);
    }
    EXPECT_EQ(accept_next(claim, message), Accepted::Message);
    EXPECT_EQ(message, "dir\0\0app\0a.md"s);

    // One byte over the limit. It is sent from a thread because a message that large may fill the
    // socket's buffer, and the send would then block with no one reading.
    std::thread oversized([&] {
        UniqueFd peer = connect_to(endpoint.path);
        send_text(peer.get(), std::string(kMaxSingleInstanceMessageBytes + 1, 'x'));
    });
    EXPECT_EQ(accept_next(claim, message), Accepted::Refused);
    oversized.join();

    // A peer that never finishes its message is dropped once the read time is over (a short one
    // here), while it still holds its connection; the next peer's whole message is taken.
    UniqueFd slow = connect_to(endpoint.path);
    send_text(slow.get(), "dir\0\0"s);
    EXPECT_EQ(accept_next(claim, message, std::chrono::milliseconds(20)), Accepted::Refused);
    {
        UniqueFd next = connect_to(endpoint.path);
        send_text(next.get(), "dir\0\0app\0b.md"s);
    }
    EXPECT_EQ(accept_next(claim, message), Accepted::Message);
    EXPECT_EQ(message, "dir\0\0app\0b.md"s);
    slow.reset();

    // Mode 0600 would already stop the other user from connecting. The socket is opened to all so
    // that the connection succeeds, as the child's exit status confirms, and the refusal comes
    // from the listener itself.
    if (::geteuid() == 0) {
        ::chmod(endpoint.path.c_str(), 0666);
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setuid(kNobody) != 0) ::_exit(1);
            UniqueFd peer = connect_to(endpoint.path);
            send_text(peer.get(), "dir\0\0app\0evil.md"s);
            ::_exit(peer ? 0 : 1);
        }
        EXPECT_EQ(accept_next(claim, message), Accepted::Refused) << "another user's peer is refused";
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    // Closing the write end makes the read end report a hang-up at once. No peer is waiting, so
    // the listener must return for the stop alone.
    int stop[2];
    ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
    ::close(stop[1]);
    EXPECT_EQ(accept_launch(claim.listener.get(), stop[0], message), Accepted::Stopped);
    ::close(stop[0]);
    release_endpoint(endpoint.path, claim);
    EXPECT_FALSE(std::filesystem::exists(endpoint.path));
}
