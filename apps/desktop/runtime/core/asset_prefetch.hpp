#pragma once
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/asset_table.hpp"

namespace orvanne::runtime {

/// The table paths of the files a page's head asks for before its first screen (scripts, style
/// sheets, preloads), in the page's order; `page_path` is the page's own table path. Only the
/// page's own files count: addresses with a scheme or a host are left out.
std::vector<std::string> first_screen_files(std::string_view html, std::string_view page_path);

/// Files of the embedded build decompressed in order on a thread of their own, each handed out
/// once, so that the page's first requests find them ready instead of decompressing on the main
/// thread while the page waits.
class AssetPrefetch {
public:
    /// Starts on `paths` of `assets`, which must outlive the prefetch.
    AssetPrefetch(const AssetProvider& assets, std::vector<std::string> paths);

    /// The bytes of a file among the paths, once (waiting for its turn when it is not ready yet);
    /// nothing for any other path, for one already taken and for one the table lacks.
    std::optional<std::string> take(std::string_view path);

private:
    struct Slot {
        bool ready = false;
        std::optional<std::string> bytes;
    };

    void run(const std::vector<std::string>& paths);

    const AssetProvider& assets_;
    std::mutex mutex_;  // guards files_
    std::condition_variable ready_;
    std::map<std::string, Slot, std::less<>> files_;  // the paths not taken yet
    std::jthread worker_;  // last: it ends before the members it uses
};

}  // namespace orvanne::runtime
