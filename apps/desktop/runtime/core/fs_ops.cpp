/*
 * Carries out the file operations with direct system calls and reports failures as results, mostly
 * with the text of errno. UniqueFd and UniqueDir hold the open handles, so an early return closes
 * them. Links are treated by purpose: reading, stat and exists follow them, while write_file and
 * remove act on the name itself. write_file and the recursive part of remove work relative to an
 * open directory descriptor, so a folder renamed meanwhile does not divert them. Nothing here
 * consults the scope; the caller must have done so.
 */
#include "core/fs_ops.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <utility>

#include "core/os_error.hpp"
#include "core/unique_fd.hpp"

namespace orvanne::runtime::fsops {

namespace {

namespace fs = std::filesystem;

// The default argument reads errno at the call, so this must directly follow the failed call,
// before anything that may change errno.
Error os_failure(int error_number = errno) { return fail(os_error_text(error_number)); }

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

constexpr const char* kTemporaryPrefix = ".orvanne-write-";
constexpr const char* kTemporarySuffix = ".tmp";
constexpr int kTemporaryAttempts = 16;
constexpr char kHex[] = "0123456789abcdef";
constexpr const char* kNotRegular = "not a regular file";

std::int64_t mtime_ms(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

// Removes everything inside the directory open at fd, never following a link.
Status remove_contents(int dir_fd) {
    // closedir also closes the descriptor under the stream, while dir_fd belongs to the caller and
    // is still needed by the calls below, so the listing works on a duplicate.
    const int listing_fd = ::dup(dir_fd);
    if (listing_fd < 0) return os_failure();
    UniqueDir dir(::fdopendir(listing_fd));
    if (!dir) {
        const int error = errno;
        ::close(listing_fd);
        return os_failure(error);
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return os_failure();
        if (S_ISDIR(info.st_mode)) {
            // O_NOFOLLOW makes this fail if the name became a link since fstatat. The child is
            // emptied before its own removal because AT_REMOVEDIR takes only empty directories. An
            // error on the way does not bring back what was already removed.
            UniqueFd child(::openat(dir_fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!child) return os_failure();
            if (auto status = remove_contents(child.get()); !status) return status;
            if (::unlinkat(dir_fd, entry->d_name, AT_REMOVEDIR) != 0) return os_failure();
        } else if (::unlinkat(dir_fd, entry->d_name, 0) != 0) {
            return os_failure();
        }
    }
    return Done{};
}

// A new empty file of this user in the folder, under a hidden name that no note takes; its
// permissions are those a new file gets.
Result<std::pair<UniqueFd, std::string>> create_temporary(int dir_fd) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        unsigned char bytes[8] = {};
        if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return os_failure();
        std::string name = kTemporaryPrefix;
        for (const unsigned char b : bytes) {
            name += kHex[b >> 4];
            name += kHex[b & 15];
        }
        name += kTemporarySuffix;
        // O_EXCL refuses a name that is taken, even by a link, so no existing file is opened. That
        // case alone draws a new name, for up to kTemporaryAttempts tries in all.
        UniqueFd fd(::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd) return std::pair{std::move(fd), std::move(name)};
        if (errno != EEXIST) return os_failure();
    }
    return os_failure(EEXIST);
}

}  // namespace

Status make_directory(const fs::path& path, bool recursive) {
    if (!recursive) {
        if (::mkdir(path.c_str(), 0777) != 0) return os_failure();
        return Done{};
    }
    fs::path current;
    for (const auto& part : path) {
        // Starts at the root: for /a/b it tries /, /a and /a/b. A part that exists passes if it is
        // a directory or a link to one, since stat follows links. Directories made before a
        // failure stay.
        current /= part;
        if (::mkdir(current.c_str(), 0777) == 0) continue;
        if (errno != EEXIST) return os_failure();
        struct stat info {};
        if (::stat(current.c_str(), &info) != 0) return os_failure();
        if (!S_ISDIR(info.st_mode)) return os_failure(EEXIST);
    }
    return Done{};
}

Result<std::vector<DirEntry>> read_directory(const fs::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return os_failure();
    // fdopendir takes the descriptor over only on success, so fd lets go of it afterwards.
    // Releasing it sooner would leak it on failure, and not releasing it would close it twice.
    UniqueDir dir(::fdopendir(fd.get()));
    if (!dir) return os_failure();
    fd.release();  // now owned by the directory stream
    std::vector<DirEntry> entries;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        // An entry that cannot be examined, such as one deleted since readdir, is left out instead
        // of failing the listing.
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        entries.push_back({std::string(name), S_ISDIR(info.st_mode), S_ISREG(info.st_mode), S_ISLNK(info.st_mode),
                           static_cast<std::uint64_t>(info.st_size), mtime_ms(info)});
    }
    return entries;
}

Result<FileInfo> stat_path(const fs::path& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return os_failure();
    // A link to a file reports both is_file and is_symlink, with the target's size and time. A
    // dangling link is an error, because the second stat fails.
    struct stat info = link;
    if (S_ISLNK(link.st_mode) && ::stat(path.c_str(), &info) != 0) return os_failure();
    FileInfo out;
    out.is_file = S_ISREG(info.st_mode);
    out.is_directory = S_ISDIR(info.st_mode);
    out.is_symlink = S_ISLNK(link.st_mode);
    out.size = static_cast<std::uint64_t>(info.st_size);
    out.mtime_ms = mtime_ms(info);
    return out;
}

namespace {

// Reads an open file to its end; one that grows past `max_bytes` while it is read is refused.
Result<std::string> read_to_end(int fd, std::size_t max_bytes) {
    std::string out;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_failure();
        }
        if (n == 0) return out;
        // Checked before appending, so out never holds more than max_bytes: with a limit of 100
        // and 90 held, a read of 20 ends in EFBIG.
        if (out.size() + static_cast<std::size_t>(n) > max_bytes) return os_failure(EFBIG);
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

Result<std::string> read_regular_file(const fs::path& path, std::size_t max_bytes) {
    // Opening a device can act on it, and opening a pipe waits for a writer: neither is opened,
    // and what is opened is checked again in case the name changed meanwhile.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) return os_failure();
    if (!S_ISREG(named.st_mode)) return fail(kNotRegular);
    // Should the name have become a pipe since stat, O_NONBLOCK lets the open return at once and
    // the fstat below refuses it.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return os_failure();
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return os_failure();
    if (!S_ISREG(info.st_mode)) return fail(kNotRegular);
    if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) return os_failure(EFBIG);
    return read_to_end(fd.get(), max_bytes);
}

Status write_file(const fs::path& path, std::string_view bytes) {
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return os_failure(EISDIR);
    UniqueFd dir(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return os_failure();

    // The replacement takes the old file's permissions; a file this user may not write stays refused.
    struct stat old {};
    std::optional<mode_t> old_mode;
    if (::fstatat(dir.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(old.st_mode)) return os_failure(EISDIR);
        if (!S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) return fail(kNotRegular);
        if (S_ISREG(old.st_mode)) {
            // Renaming over a file asks for write access to the folder, not to the file, so the
            // file's own permission has to be tested here.
            if (::faccessat(dir.get(), name.c_str(), W_OK, AT_EACCESS) != 0) return os_failure();
            old_mode = old.st_mode & 07777;
        }
    } else if (errno != ENOENT) {
        return os_failure();
    }

    auto temporary = create_temporary(dir.get());
    if (!temporary) return temporary.error();
    UniqueFd fd = std::move(temporary->first);
    const std::string temp_name = std::move(temporary->second);
    // Nothing of a failed write stays behind, and the old file is untouched.
    const auto abandon = [&](int error_number) {
        fd.reset();
        ::unlinkat(dir.get(), temp_name.c_str(), 0);
        return os_failure(error_number);
    };
    if (old_mode && ::fchmod(fd.get(), *old_mode) != 0) return abandon(errno);
    // write may take fewer bytes than offered: if it takes 6 of 10, the next round offers the
    // other 4.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        if (n == 0) return abandon(EIO);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // Flushed before the rename; otherwise a crash could leave the name on a file whose content
    // never reached the disk.
    if (::fsync(fd.get()) != 0) return abandon(errno);
    // release comes first so that fd does not close the same number a second time.
    if (::close(fd.release()) != 0) return abandon(errno);
    // Replaces the entry itself: a link at the name is replaced, never written through.
    if (::renameat(dir.get(), temp_name.c_str(), dir.get(), name.c_str()) != 0) return abandon(errno);
    // The new content is in place; a failed flush of the folder changes nothing of that.
    ::fsync(dir.get());
    return Done{};
}

Result<bool> exists(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return true;
    // ENOTDIR means that a part of the path is not a directory, so nothing can lie below it. Other
    // failures, such as a denied lookup, are errors and not "false".
    if (errno == ENOENT || errno == ENOTDIR) return false;
    return os_failure();
}

Status remove(const fs::path& path, bool recursive) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return os_failure();
    if (!S_ISDIR(info.st_mode)) {
        if (::unlink(path.c_str()) != 0) return os_failure();
        return Done{};
    }
    if (recursive) {
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd) return os_failure();
        if (auto status = remove_contents(fd.get()); !status) return status;
    }
    // Without recursive this fails on a directory with content, which is how such a directory is
    // kept.
    if (::rmdir(path.c_str()) != 0) return os_failure();
    return Done{};
}

}  // namespace orvanne::runtime::fsops
