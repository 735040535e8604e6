/*
 * Starts FsWatcher on temporary folders, changes files on disk and waits for the matching reports.
 * The callback stores changes in a Seen under its mutex and wakes the test, which searches them by
 * type and path. A Seen is declared before its watcher, so it is destroyed after it and the
 * callback does not outlive what it writes to.
 */
#include "core/fs_watcher.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "support/temp_dir.hpp"

using namespace orvanne::runtime;
using orvanne::runtime::testing::TempDir;
namespace fs = std::filesystem;

namespace {

struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<FsChange> changes;

    // Looks through the whole history, so a change reported before the wait began still counts.
    // The lock is released while waiting, which lets the callback add changes. Only the first path
    // of a change is compared.
    bool wait_for(const std::string& type, const fs::path& path) {
        std::unique_lock lock(mutex);
        // A bound only for a change that never comes.
        return changed.wait_for(lock, std::chrono::seconds(30), [&] {
            for (const auto& c : changes) {
                if (c.type == type && c.paths.front() == path) return true;
            }
            return false;
        });
    }
};

}  // namespace

TEST(FsWatcher, SeesChangesAtAnyDepthIncludingNewFolders) {
    TempDir root;
    fs::create_directories(root / "a");
    Seen seen;
    auto watcher = FsWatcher::start({root.path()}, true, [&](const FsChange& change) {
        std::lock_guard lock(seen.mutex);
        seen.changes.push_back(change);
        seen.changed.notify_all();
    });
    ASSERT_TRUE(watcher) << watcher.error().message;

    root.write("a/one.md", "1");
    EXPECT_TRUE(seen.wait_for("create", root / "a/one.md"));
    fs::create_directories(root / "a/new");
    // Reported once the new folder is watched.
    ASSERT_TRUE(seen.wait_for("create", root / "a/new"));
    root.write("a/new/two.md", "2");
    EXPECT_TRUE(seen.wait_for("modify", root / "a/new/two.md"));
    fs::remove(root / "a/one.md");
    EXPECT_TRUE(seen.wait_for("remove", root / "a/one.md"));
}

TEST(FsWatcher, DoesNotFollowLinksOutOfTheTree) {
    TempDir root, outside;
    fs::create_directories(root / "w");
    fs::create_directory_symlink(outside.path(), root / "w/link");
    Seen seen;
    auto watcher = FsWatcher::start({root / "w"}, true, [&](const FsChange& change) {
        std::lock_guard lock(seen.mutex);
        seen.changes.push_back(change);
        seen.changed.notify_all();
    });
    ASSERT_TRUE(watcher);
    // The outside file is written first and the marker waited for, so the check below cannot pass
    // merely because nothing had been reported yet.
    outside.write("secret.md", "x");
    root.write("w/marker.md", "x");
    EXPECT_TRUE(seen.wait_for("create", root / "w/marker.md"));
    // The watcher is still running and may add changes, so the list is read under the lock.
    std::lock_guard lock(seen.mutex);
    for (const auto& c : seen.changes) EXPECT_EQ(c.paths.front().filename().string().find("secret"), std::string::npos);
}

// A missing path must fail in start itself, so the empty callback is not needed for the result.
TEST(FsWatcher, FailsWithTheSystemTextForAMissingPath) {
    auto watcher = FsWatcher::start({"/nonexistent/orvanne"}, true, [](const FsChange&) {});
    ASSERT_FALSE(watcher);
    EXPECT_EQ(watcher.error().message, "No such file or directory (os error 2)");
}
