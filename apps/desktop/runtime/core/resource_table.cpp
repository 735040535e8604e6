/*
 * Hands out numeric ids for resources tagged with a window label, and destroys them singly or a
 * whole window at a time. Both removals move the owning pointer out of the map under the mutex and
 * let it die after the unlock, so a destructor may block or call back into the table without
 * deadlock.
 */
#include "core/resource_table.hpp"

#include <vector>

namespace orvanne::runtime {

std::uint64_t ResourceTable::add(std::string window_label, std::unique_ptr<Resource> resource) {
    std::lock_guard lock(mutex_);
    const std::uint64_t rid = next_id_++;
    entries_.emplace(rid, Entry{std::move(window_label), std::move(resource)});
    return rid;
}

bool ResourceTable::close(std::uint64_t rid, const std::string& window_label) {
    std::unique_ptr<Resource> closing;  // released outside the lock: a watcher joins its thread
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(rid);
        // A foreign window gets the same false as an unknown id, and the entry stays.
        if (found == entries_.end() || found->second.window_label != window_label) return false;
        closing = std::move(found->second.resource);
        entries_.erase(found);
    }
    return true;
}

void ResourceTable::close_window(const std::string& window_label) {
    std::vector<std::unique_ptr<Resource>> closing;
    {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.window_label == window_label) {
                closing.push_back(std::move(it->second.resource));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace orvanne::runtime
