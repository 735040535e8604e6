/*
 * Keeps the list of page listeners and sends each event to the matching ones as JSON text through
 * the PageLink. Changes to the list happen under the mutex. emit only turns its payload into text;
 * emit_text picks the listeners and delivers to them.
 */
#include "core/event_bus.hpp"

#include <algorithm>
#include <cctype>

namespace orvanne::runtime {

EventBus::EventBus(std::shared_ptr<PageLink> link) : link_(std::move(link)) {}

bool EventBus::is_valid_name(std::string_view name) {
    // Taking unsigned char keeps isalnum defined for bytes above 127.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
    });
}

Result<std::uint64_t> EventBus::listen(std::string event, std::string window_label, std::uint64_t handler) {
    if (!is_valid_name(event)) return fail("invalid event name: " + event);
    std::lock_guard lock(mutex_);
    // Ids start at 1 and count across all events and windows, not per event.
    const std::uint64_t id = next_id_++;
    listeners_.push_back({std::move(event), std::move(window_label), handler, id});
    return id;
}

void EventBus::unlisten(std::string_view event, std::uint64_t event_id) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == event_id && l.event == event; });
}

void EventBus::forget_window(std::string_view window_label) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [&](const Listener& l) { return l.window_label == window_label; });
}

Result<std::size_t> EventBus::emit(std::string_view event, const Json& payload,
                                   std::optional<std::string> target_window) {
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default one would
    // throw.
    return emit_text(event, payload.dump(-1, ' ', false, Json::error_handler_t::replace), std::move(target_window));
}

Result<std::size_t> EventBus::emit_text(std::string_view event, const std::string& payload_json,
                                        std::optional<std::string> target_window) {
    if (!is_valid_name(event)) return fail("invalid event name: " + std::string(event));
    std::vector<Listener> targets;
    {
        std::lock_guard lock(mutex_);
        for (const Listener& l : listeners_) {
            if (l.event == event && (!target_window || l.window_label == *target_window)) targets.push_back(l);
        }
    }
    // Delivery runs on copies with the mutex released, so a link that calls back into the bus does
    // not deadlock. A listener removed in the meantime may still get this event.
    for (const Listener& l : targets) {
        // payload_json is pasted in unchecked, so it must be valid JSON: "[1]" gives
        // {"event":"saved","id":3,"payload":[1]}.
        link_->deliver_text(l.window_label, l.handler,
                            "{\"event\":" + Json(l.event).dump() + ",\"id\":" + std::to_string(l.id) +
                                ",\"payload\":" + payload_json + "}");
    }
    return targets.size();
}

}  // namespace orvanne::runtime
