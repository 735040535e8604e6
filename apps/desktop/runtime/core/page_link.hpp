#pragma once
#include <cstdint>
#include <string>

#include "core/json.hpp"

namespace orvanne::runtime {

/// Delivers a JSON message to a callback that a page registered with the bridge.
class PageLink {
public:
    virtual ~PageLink() = default;
    /// Queues the message for the page of the window; callable from any thread, never fails.
    virtual void deliver(const std::string& window_label, std::uint64_t callback_id, Json message) = 0;
};

}  // namespace orvanne::runtime
