#pragma once
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace orvanne::runtime::fsops {

// File operations on paths that the scope has already admitted. Failures carry the
// operating system's text "… (os error N)".

struct DirEntry {
    std::string name;
    bool is_directory = false;
    bool is_file = false;
    bool is_symlink = false;
    std::uint64_t size = 0;      // of the entry itself: a link's own, never its target's
    std::int64_t mtime_ms = 0;
};

struct FileInfo {
    bool is_file = false;
    bool is_directory = false;
    bool is_symlink = false;
    std::uint64_t size = 0;
    std::optional<std::int64_t> mtime_ms;
};

/// Makes a directory; `recursive` also makes missing parents and accepts an existing one.
Status make_directory(const std::filesystem::path& path, bool recursive);

/// The entries of a directory with their kind, size and modification time, without following links.
Result<std::vector<DirEntry>> read_directory(const std::filesystem::path& path);

/// Metadata of the file a path names (links followed; `is_symlink` tells whether the path itself is one).
Result<FileInfo> stat_path(const std::filesystem::path& path);

/// The whole content of a regular file of at most `max_bytes` (links followed), opened without
/// waiting: a pipe, a device, a folder ("not a regular file") or a larger file is refused.
Result<std::string> read_regular_file(const std::filesystem::path& path,
                                      std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

/// Replaces the file whole, or creates it: the bytes go to a new file in the same folder, flushed,
/// then renamed over the name (a link there is replaced, not followed). A pipe, a device or a socket
/// at the name is refused ("not a regular file"). On failure the old file is untouched and nothing
/// is left behind.
Status write_file(const std::filesystem::path& path, std::string_view bytes);

/// Whether anything exists at the path (links followed).
Result<bool> exists(const std::filesystem::path& path);

/// Removes a file, a link (never its target) or a directory; a directory with content only when `recursive`.
Status remove(const std::filesystem::path& path, bool recursive);

}  // namespace orvanne::runtime::fsops
