#pragma once
#include <cstdint>
#include <filesystem>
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

/// The entries of a directory, without following links.
Result<std::vector<DirEntry>> read_directory(const std::filesystem::path& path);

/// Metadata of the file a path names (links followed; `is_symlink` tells whether the path itself is one).
Result<FileInfo> stat_path(const std::filesystem::path& path);

/// The whole content of a file.
Result<std::string> read_file(const std::filesystem::path& path);

/// Creates or truncates a file and writes all bytes.
Status write_file(const std::filesystem::path& path, std::string_view bytes);

/// Whether anything exists at the path (links followed).
Result<bool> exists(const std::filesystem::path& path);

/// Removes a file, a link (never its target) or a directory; a directory with content only when `recursive`.
Status remove(const std::filesystem::path& path, bool recursive);

}  // namespace orvanne::runtime::fsops
