/*
 * Turns inotify events into create, modify and remove reports for a sink, which is called on the
 * watcher's own thread. start sets the first watches on the caller's thread and then launches run,
 * which sleeps in poll and passes each buffer it reads to handle_events. The map from watch
 * descriptor to path joins the two: add_tree fills it, and handle_events looks paths up in it. The
 * destructor signals the eventfd and joins the thread.
 */
#include "core/fs_watcher.hpp"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/fs_ops.hpp"
#include "core/os_error.hpp"

namespace orvanne::runtime {

namespace {
namespace fs = std::filesystem;

// The last two are flags of the add call, not events: they make it fail when a listed folder has
// meanwhile become a link or a file.
constexpr std::uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                     IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_DONT_FOLLOW | IN_ONLYDIR;
constexpr std::uint32_t kFileMask = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_DONT_FOLLOW;
}  // namespace

Result<std::unique_ptr<FsWatcher>> FsWatcher::start(std::vector<fs::path> paths, bool recursive, Sink sink) {
    UniqueFd inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!inotify) return fail(os_error_text(errno));
    UniqueFd wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!wake) return fail(os_error_text(errno));
    auto watcher = std::make_unique<FsWatcher>(Key{}, std::move(inotify), std::move(wake), recursive, std::move(sink));
    for (const fs::path& path : paths) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return fail(os_error_text(errno));
        if (S_ISDIR(info.st_mode)) {
            if (auto status = watcher->add_tree(path); !status) return status.error();
        } else {
            const int wd = ::inotify_add_watch(watcher->inotify_.get(), path.c_str(), kFileMask);
            if (wd < 0) return fail(os_error_text(errno));
            watcher->directories_[wd] = path;
        }
    }
    // Started last, so the caller's thread is done with directories_ before run uses it and no
    // lock is needed.
    watcher->thread_ = std::thread([w = watcher.get()] { w->run(); });
    return watcher;
}

FsWatcher::FsWatcher(Key, UniqueFd inotify, UniqueFd wake, bool recursive, Sink sink)
    : inotify_(std::move(inotify)), wake_(std::move(wake)), recursive_(recursive), sink_(std::move(sink)) {}

FsWatcher::~FsWatcher() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        // The poll in run has no time-out, so without this signal the join would not end. The sink
        // must not destroy the watcher, since a thread cannot join itself.
        [[maybe_unused]] const ssize_t n = ::write(wake_.get(), &one, sizeof one);
        thread_.join();
    }
}

Status FsWatcher::add_tree(const fs::path& path) {
    // Watched before it is listed, so a subfolder made in between shows up in the listing or as an
    // event.
    const int wd = ::inotify_add_watch(inotify_.get(), path.c_str(), kWatchMask);
    if (wd < 0) return fail(os_error_text(errno));
    directories_[wd] = path;
    if (!recursive_) return Done{};
    auto entries = fsops::read_directory(path);
    if (!entries) return Done{};  // the folder vanished meanwhile; its removal is reported
    for (const auto& entry : *entries) {
        if (entry.is_directory && !entry.is_symlink) add_tree(path / entry.name);
    }
    return Done{};
}

void FsWatcher::run() {
    ::pthread_setname_np(::pthread_self(), "fs-watcher");
    alignas(inotify_event) char buffer[16 * 1024];
    pollfd fds[2] = {{inotify_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        for (;;) {
            const ssize_t n = ::read(inotify_.get(), buffer, sizeof buffer);
            if (n <= 0) break;
            handle_events(buffer, static_cast<std::size_t>(n));
        }
    }
}

void FsWatcher::handle_events(const char* buffer, std::size_t length) {
    for (std::size_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        // The name's length, padding included, varies by event: with a len of 16 the next header
        // starts 32 bytes on.
        offset += sizeof(inotify_event) + event->len;
        if (event->mask & IN_IGNORED) {
            directories_.erase(event->wd);
            continue;
        }
        const auto dir = directories_.find(event->wd);
        if (dir == directories_.end()) continue;
        // Events about the watched file or folder itself carry no name.
        const fs::path path = event->len > 0 ? dir->second / event->name : dir->second;
        std::string type;
        if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
            type = "create";
            // A folder moved in may already hold subfolders, which need watches too.
            if ((event->mask & IN_ISDIR) && recursive_) add_tree(path);
        } else if (event->mask & (IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF)) {
            type = "remove";
        } else if (event->mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB)) {
            type = "modify";
        } else {
            continue;
        }
        // Runs on the watcher thread, so a slow sink delays the reading of further events.
        sink_({type, {path}});
    }
}

}  // namespace orvanne::runtime
