#include "core/fs_scope.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/unique_fd.hpp"

namespace orvanne::runtime {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> components(const fs::path& path) {
    std::vector<std::string> out;
    for (const auto& part : path) {
        const std::string text = part.string();
        if (text.empty() || text == "/" || text == ".") continue;
        out.push_back(text);
    }
    return out;
}

bool matches(const std::vector<std::string>& pattern, std::size_t p, const std::vector<std::string>& path,
             std::size_t i) {
    if (p == pattern.size()) return i == path.size();
    if (pattern[p] == "**") {
        for (std::size_t k = i + 1; k <= path.size(); ++k) {
            if (matches(pattern, p + 1, path, k)) return true;
        }
        return false;
    }
    if (i == path.size()) return false;
    if (pattern[p] != "*" && pattern[p] != path[i]) return false;
    return matches(pattern, p + 1, path, i + 1);
}

bool any_matches(const std::vector<std::vector<std::string>>& patterns, const std::vector<std::string>& path) {
    for (const auto& pattern : patterns) {
        if (matches(pattern, 0, path, 0)) return true;
    }
    return false;
}

// What an open descriptor names, every link on the way resolved: one lookup of the kernel's own
// record, where resolving component by component would look up each prefix again.
std::optional<fs::path> named_by(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size() || target.front() != '/') return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    return fs::path(target);
}

std::optional<fs::path> real_path(const fs::path& path) {
    UniqueFd fd(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (fd) {
        if (auto named = named_by(fd.get())) return named;
    }
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) return std::nullopt;
    return fs::path(resolved.get());
}

// The path with the existing part of it resolved through every link; nothing when a link on the
// way cannot be resolved (a dangling or looping one) or the path cannot be looked up (too long).
// The existing part is found from the end, so that a path that exists costs one lookup.
std::optional<fs::path> resolve_links(const fs::path& absolute) {
    // Paths are put together as text: appending to a path one component at a time costs its length.
    const std::vector<std::string> parts = components(absolute);
    std::vector<std::size_t> ends;
    std::string head;
    for (const std::string& part : parts) {
        head += '/';
        head += part;
        ends.push_back(head.size());
    }
    std::size_t existing = parts.size();
    for (;;) {
        const std::string named = existing == 0 ? "/" : head.substr(0, ends[existing - 1]);
        struct stat info {};
        if (::stat(named.c_str(), &info) == 0) break;
        if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
        // A name that is there but leads nowhere (a dangling link) cannot be resolved.
        if (::lstat(named.c_str(), &info) == 0) return std::nullopt;
        if ((errno != ENOENT && errno != ENOTDIR) || existing == 0) return std::nullopt;
        --existing;
    }
    auto resolved = real_path(existing == 0 ? "/" : head.substr(0, ends[existing - 1]));
    if (!resolved) return std::nullopt;
    if (existing == parts.size()) return resolved;
    std::string out = resolved->string();
    if (out.back() != '/') out += '/';
    out += head.substr((existing == 0 ? 0 : ends[existing - 1]) + 1);
    return fs::path(out);
}

// A pattern's literal head resolved through links, so that a scope folder that is itself a
// link (or lies under one) compares with resolved paths.
std::vector<std::string> canonical_pattern(const std::vector<std::string>& pattern) {
    fs::path head = "/";
    std::size_t k = 0;
    for (; k < pattern.size() && pattern[k] != "*" && pattern[k] != "**"; ++k) head /= pattern[k];
    std::vector<std::string> out;
    if (auto resolved = resolve_links(head)) out = components(*resolved);
    else out = components(head);
    out.insert(out.end(), pattern.begin() + static_cast<std::ptrdiff_t>(k), pattern.end());
    return out;
}

std::vector<std::vector<std::string>> parse_patterns(const std::vector<std::string>& texts) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& text : texts) out.push_back(components(fs::path(text).lexically_normal()));
    return out;
}

}  // namespace

FsScope::FsScope(std::vector<std::string> allow, std::vector<std::string> deny)
    : allow_(parse_patterns(allow)), deny_(parse_patterns(deny)) {}

bool FsScope::admits(const fs::path& path) const {
    const auto parts = components(path);
    return any_matches(allow_, parts) && !any_matches(deny_, parts);
}

FsScope::Patterns FsScope::canonical(const Patterns& patterns) const {
    Patterns out;
    for (const auto& p : patterns) out.push_back(canonical_pattern(p));
    return out;
}

bool FsScope::admits_canonical(const fs::path& real) const {
    const auto parts = components(real);
    return any_matches(canonical(allow_), parts) && !any_matches(canonical(deny_), parts);
}

std::function<bool(std::string_view)> FsScope::entry_admission(const fs::path& dir) const {
    const auto real = resolve_links(dir);
    if (!real) return [](std::string_view) { return false; };
    // An entry that is no link lies where its name says, below the directory's own real path; both
    // paths are the directory's components and the name.
    return [this, lexical = components(dir), real = components(*real), allow = canonical(allow_),
            deny = canonical(deny_)](std::string_view name) mutable {
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return false;
        lexical.emplace_back(name);
        real.emplace_back(name);
        const bool admitted = any_matches(allow_, lexical) && !any_matches(deny_, lexical) && any_matches(allow, real) &&
                              !any_matches(deny, real);
        lexical.pop_back();
        real.pop_back();
        return admitted;
    };
}

Result<fs::path> FsScope::resolve(const fs::path& base, std::string_view page_path) const {
    const std::string shown = page_path.empty() || page_path.front() == '/'
                                  ? std::string(page_path)
                                  : (base / std::string(page_path)).string();
    const Error forbidden = fail("forbidden path: " + shown);
    if (page_path.find('\0') != std::string_view::npos) return forbidden;
    if (page_path.empty() || page_path.front() == '/' || !base.is_absolute()) return forbidden;

    std::string text = base.string();
    std::size_t start = 0;
    while (start <= page_path.size()) {
        const std::size_t end = std::min(page_path.find('/', start), page_path.size());
        const std::string_view part = page_path.substr(start, end - start);
        if (part == "..") return forbidden;
        if (!part.empty() && part != ".") {
            if (text.back() != '/') text += '/';
            text += part;
        }
        start = end + 1;
    }
    const fs::path joined = fs::path(text).lexically_normal();
    if (!admits(joined)) return forbidden;

    const auto real = resolve_links(joined);
    if (!real || !admits_canonical(*real)) return forbidden;
    return joined;
}

}  // namespace orvanne::runtime
