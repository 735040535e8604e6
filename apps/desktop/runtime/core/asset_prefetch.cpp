/*
 * Works out which files a page needs for its first screen and decompresses them on a worker thread
 * before they are requested. The scan of the page's head yields table paths, which the constructor
 * registers as empty slots before it starts the worker. The worker fills the slots in order while
 * callers take finished files out, and both sides meet at one mutex and one condition variable. A
 * taken slot is erased, so the same path is not handed out twice. The worker does not look at stop
 * requests, so destruction waits until it has gone through its whole list.
 */
#include "core/asset_prefetch.hpp"

#include <malloc.h>
#include <pthread.h>

#include <array>
#include <cctype>

namespace orvanne::runtime {

namespace {

// The link relations that the page fetches before its first screen; an icon is not among them.
constexpr std::array<std::string_view, 3> kFirstScreenRelations = {"stylesheet", "preload", "modulepreload"};

// Changes single bytes only, so the result has the length of the input and an offset found in it
// also fits the original text.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The value of a quoted attribute in one tag's text, or nothing.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    // Names are searched in the lowered copy, but the value is cut from the original tag because
    // paths are case-sensitive; `name` itself must be given in lower case.
    const std::string lowered = lower(tag);
    for (std::size_t at = lowered.find(name); at != std::string::npos; at = lowered.find(name, at + 1)) {
        // The name must follow white space, so a search for "src" passes over "data-src" and goes
        // on to a later match.
        const bool starts_word = at > 0 && std::isspace(static_cast<unsigned char>(lowered[at - 1]));
        std::size_t next = at + name.size();
        // Both the equals sign and the quote must lie inside the tag before they are read; a value
        // without quotes is skipped.
        if (!starts_word || next + 1 >= tag.size() || tag[next] != '=') continue;
        const char quote = tag[next + 1];
        if (quote != '"' && quote != '\'') continue;
        const std::size_t end = tag.find(quote, next + 2);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(next + 2, end - next - 2);
    }
    return std::nullopt;
}

// A reference of the page resolved against the page's folder; nothing for another origin's.
std::optional<std::string> table_path(std::string_view reference, std::string_view page_path) {
    // Query and fragment go first, since table paths have neither. For the page
    // "/docs/index.html", "./app.js?v=1" becomes "/docs/app.js".
    reference = reference.substr(0, reference.find_first_of("?#"));
    // The test for "//" has to come before the one for a single leading slash, which would
    // otherwise accept a reference to another host as a local path.
    if (reference.empty() || reference.find(':') != std::string_view::npos || reference.starts_with("//")) {
        return std::nullopt;
    }
    if (reference.front() == '/') return std::string(reference);
    if (reference.starts_with("./")) reference.remove_prefix(2);
    // Without a slash in the page path, rfind gives npos, and adding 1 wraps to 0; the folder is
    // then empty and "/" stands in for it.
    const std::string_view folder = page_path.substr(0, page_path.rfind('/') + 1);
    std::string path(folder.empty() ? "/" : folder);
    path.append(reference);
    return path;
}

}  // namespace

std::vector<std::string> first_screen_files(std::string_view html, std::string_view page_path) {
    std::vector<std::string> files;
    const std::string lowered = lower(html);
    const std::size_t head_end = lowered.find("</head");
    // When there is no closing head tag, head_end is npos and the whole text is scanned.
    for (std::size_t at = lowered.find('<'); at != std::string::npos && at < head_end; at = lowered.find('<', at + 1)) {
        const std::size_t end = lowered.find('>', at);
        if (end == std::string::npos) break;
        const std::string_view tag = html.substr(at, end - at);
        std::optional<std::string_view> reference;
        if (lowered.compare(at, 8, "<script ") == 0) {
            reference = attribute(tag, "src");
        } else if (lowered.compare(at, 6, "<link ") == 0) {
            const auto rel = attribute(tag, "rel");
            const std::string relation = rel ? lower(*rel) : "";
            for (std::string_view wanted : kFirstScreenRelations) {
                if (relation == wanted) reference = attribute(tag, "href");
            }
        }
        if (!reference) continue;
        if (auto path = table_path(*reference, page_path)) files.push_back(std::move(*path));
    }
    return files;
}

AssetPrefetch::AssetPrefetch(const AssetProvider& assets, std::vector<std::string> paths) : assets_(assets) {
    // The slots must exist before the thread starts, or an early take would find nothing and the
    // file would be decompressed twice. Repeated paths share one slot.
    for (const std::string& path : paths) files_.try_emplace(path);
    worker_ = std::jthread([this, paths = std::move(paths)] { run(paths); });
    ::pthread_setname_np(worker_.native_handle(), "asset-prefetch");
}

void AssetPrefetch::run(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        {
            std::lock_guard lock(mutex_);
            const auto slot = files_.find(path);
            if (slot == files_.end() || slot->second.ready) continue;  // taken, or named twice
        }
        // Decompression runs without the lock, so files that are already finished can be taken
        // meanwhile.
        std::optional<std::string> bytes = assets_.get(path);
        std::lock_guard lock(mutex_);
        if (const auto slot = files_.find(path); slot != files_.end()) slot->second = {true, std::move(bytes)};
        ready_.notify_all();
    }
    // This thread's heap would keep the pages its decompression freed for the process's life.
    ::malloc_trim(0);
}

std::optional<std::string> AssetPrefetch::take(std::string_view path) {
    std::unique_lock lock(mutex_);
    const auto slot = files_.find(path);
    if (slot == files_.end()) return std::nullopt;
    // The worker keeps to its list order, so this wait can also cover the files ahead of this one.
    // Erasing other map entries leaves the iterator valid while the lock is released.
    ready_.wait(lock, [&] { return slot->second.ready; });
    std::optional<std::string> bytes = std::move(slot->second.bytes);
    files_.erase(slot);
    return bytes;
}

}  // namespace orvanne::runtime
