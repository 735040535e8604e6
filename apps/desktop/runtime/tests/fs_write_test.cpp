// Writing a file replaces it whole: a write that fails part way (a full disk, a size limit)
// leaves the old file as it was and nothing beside it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <thread>

#include "core/fs_facility.hpp"
#include "core/fs_ops.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"

using namespace orvanne::runtime;
using namespace orvanne::runtime::testing;
namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Whether the file holds exactly `expected`; a failure tells the size instead of 20 KiB of text.
::testing::AssertionResult holds(const fs::path& path, const std::string& expected) {
    const std::string content = read_all(path);
    if (content == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " holds " << content.size() << " bytes beginning \""
                                         << content.substr(0, 12) << "\", not the " << expected.size()
                                         << " bytes beginning \"" << expected.substr(0, 12) << "\"";
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Runs `work` on a thread with a mount namespace of its own, where `dir` is a tmpfs of `bytes`;
// false when the system allows no such mount (not root, or no namespaces).
bool on_small_disk(const fs::path& dir, std::size_t bytes, const std::function<void()>& work) {
    bool mounted = false;
    std::thread([&] {
        // The new namespace belongs to this thread only; it ends with it.
        if (::unshare(CLONE_NEWNS) != 0) return;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("orvanne-test", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) return;
        mounted = true;
        work();
        ::umount2(dir.c_str(), MNT_DETACH);
    }).join();
    return mounted;
}

// Holds the process's file size limit for the time of a test; writes past it fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

const std::string kOld = "# Gardée\n" + std::string(8 * 1024, 'a') + "\nfin\n";
const std::string kNew = "# Nouvelle\n" + std::string(20 * 1024, 'b') + "\nfin\n";

}  // namespace

TEST(FsWrite, AFullDiskLeavesTheOldFileWholeAndNothingBesideIt) {
    TempDir dir;
    const bool ran = on_small_disk(dir.path(), 16 * 1024, [&] {
        dir.write("Note.md", kOld);
        ASSERT_TRUE(holds(dir / "Note.md", kOld));
        const Status written = fsops::write_file(dir / "Note.md", kNew);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().message, "No space left on device (os error 28)");
        EXPECT_TRUE(holds(dir / "Note.md", kOld));
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"Note.md"});
    });
    if (!ran) GTEST_SKIP() << "a small tmpfs needs root and a mount namespace";
}

TEST(FsWrite, AWriteThatFailsPartWayThroughThePageLeavesTheOldFileWhole) {
    TempDir home;
    fs::create_directories(home / "Documents/Notes");
    home.write("Documents/Notes/Note.md", kOld);
    AppBuilder builder;
    builder.plugin(std::make_unique<FsFacility>(home / "Documents"));
    TestApp app(std::move(builder));
    const Json args{{"path", "Notes/Note.md"}, {"data", kNew}, {"options", {{"baseDir", "Document"}}}};
    Answer answer;
    {
        const FileSizeLimit limit(4096);
        answer = app.call("plugin:fs|write_text_file", args);
    }
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.error, "File too large (os error 27)");
    EXPECT_TRUE(holds(home / "Documents/Notes/Note.md", kOld));
    EXPECT_EQ(names_in(home / "Documents/Notes"), std::vector<std::string>{"Note.md"});

    // The next try, with room again, replaces it.
    ASSERT_TRUE(app.call("plugin:fs|write_text_file", args).ok);
    EXPECT_TRUE(holds(home / "Documents/Notes/Note.md", kNew));
}

TEST(FsWrite, ReplacesTheFileWholeKeepingItsPermissionBits) {
    TempDir dir;
    struct Case {
        std::string name;
        std::optional<mode_t> old_mode;  // nothing: a new file
        mode_t expected;
    };
    const mode_t umask_bits = ::umask(022);
    ::umask(umask_bits);
    const Case cases[] = {
        {"private.md", 0600, 0600},
        {"shared.md", 0640, 0640},
        {"everyone.md", 0664, 0664},
        {"new.md", std::nullopt, static_cast<mode_t>(0666 & ~umask_bits)},
    };
    for (const Case& c : cases) {
        if (c.old_mode) {
            dir.write(c.name, kOld);
            ::chmod((dir / c.name).c_str(), *c.old_mode);
        }
        ASSERT_TRUE(fsops::write_file(dir / c.name, kNew)) << c.name;
        EXPECT_TRUE(holds(dir / c.name, kNew)) << c.name;
        EXPECT_EQ(mode_of(dir / c.name), c.expected) << c.name;
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"everyone.md", "new.md", "private.md", "shared.md"}));

    fs::create_directory(dir / "folder.md");
    const Status over_folder = fsops::write_file(dir / "folder.md", kNew);
    ASSERT_FALSE(over_folder);
    EXPECT_EQ(over_folder.error().message, "Is a directory (os error 21)");
    EXPECT_TRUE(fs::is_directory(dir / "folder.md"));
}
