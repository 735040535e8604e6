#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace orvanne::runtime {

/// Something a page opened and may close by its resource id (a watch, …).
class Resource {
public:
    virtual ~Resource() = default;
};

/// The open resources of the pages, by id, each owned by the window that opened it.
class ResourceTable {
public:
    /// Keeps a resource; answers its id.
    std::uint64_t add(std::string window_label, std::unique_ptr<Resource> resource);
    /// Closes the resource when that window owns it; false when there is no such resource.
    bool close(std::uint64_t rid, const std::string& window_label);
    /// Closes every resource of a window (its page navigated or reloaded).
    void close_window(const std::string& window_label);

private:
    struct Entry {
        std::string window_label;
        std::unique_ptr<Resource> resource;
    };
    std::mutex mutex_;  // guards entries_ and next_id_
    std::map<std::uint64_t, Entry> entries_;
    std::uint64_t next_id_ = 1;
};

}  // namespace orvanne::runtime
