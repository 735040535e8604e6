#pragma once
#include <cstdint>
#include <string>

#include "core/json.hpp"

namespace orvanne::runtime {

/// Delivers a JSON message to a callback that a page registered with the bridge.
class PageLink {
public:
    virtual ~PageLink() = default;
    /// Queues a message already in its JSON text form for the page of the window, as it is (so
    /// that its keys keep their order); callable from any thread, never fails.
    virtual void deliver_text(const std::string& window_label, std::uint64_t callback_id, std::string json) = 0;
    /// Queues a JSON message; text that is not UTF-8 travels in a lossy form.
    void deliver(const std::string& window_label, std::uint64_t callback_id, const Json& message) {
        deliver_text(window_label, callback_id, message.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
};

}  // namespace orvanne::runtime
