#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace orvanne::runtime {

/// The folders that the file-system facility may touch, as absolute path patterns: a plain
/// component matches itself, "*" any one component and "**" one or more levels.
class FsScope {
public:
    FsScope(std::vector<std::string> allow, std::vector<std::string> deny);

    /// Resolves a page path relative to the base directory and admits it or refuses it with
    /// "forbidden path: …": the path must be relative, hold no NUL byte and no ".." component,
    /// lie inside an allowed pattern component by component, and no symbolic link on its way may
    /// lead outside.
    Result<std::filesystem::path> resolve(const std::filesystem::path& base, std::string_view page_path) const;

    /// Whether an absolute, normalised path lies inside the scope (no link is followed).
    bool admits(const std::filesystem::path& path) const;

    /// For the entries of a directory that `resolve` gave: whether it would admit the entry of a
    /// name when that entry is no link. Worked out once for a whole listing.
    std::function<bool(std::string_view name)> entry_admission(const std::filesystem::path& dir) const;

private:
    using Patterns = std::vector<std::vector<std::string>>;
    Patterns canonical(const Patterns& patterns) const;
    bool admits_canonical(const std::filesystem::path& real_path) const;

    Patterns allow_;
    Patterns deny_;
};

}  // namespace orvanne::runtime
