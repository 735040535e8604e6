#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/result.hpp"
#include "core/unique_fd.hpp"

namespace orvanne::runtime {

/// One change seen by a watch: "create", "modify" or "remove", and the absolute paths concerned.
struct FsChange {
    std::string type;
    std::vector<std::filesystem::path> paths;
};

/// A recursive inotify watch over some paths, served by a thread of its own ("fs-watcher")
/// until it is destroyed. Directories created later are watched too; links are not followed.
class FsWatcher {
public:
    using Sink = std::function<void(const FsChange&)>;

    /// Starts watching; fails with the operating system's text when a path cannot be watched.
    static Result<std::unique_ptr<FsWatcher>> start(std::vector<std::filesystem::path> paths, bool recursive,
                                                    Sink sink);
    struct Key {
        explicit Key() = default;
    };
    FsWatcher(Key, UniqueFd inotify, UniqueFd wake, bool recursive, Sink sink);
    ~FsWatcher();
    FsWatcher(const FsWatcher&) = delete;
    FsWatcher& operator=(const FsWatcher&) = delete;

private:
    Status add_tree(const std::filesystem::path& path);
    void run();
    void handle_events(const char* buffer, std::size_t length);

    UniqueFd inotify_;
    UniqueFd wake_;
    bool recursive_;
    Sink sink_;
    std::map<int, std::filesystem::path> directories_;  // owned by the watcher thread after start
    std::thread thread_;
};

}  // namespace orvanne::runtime
