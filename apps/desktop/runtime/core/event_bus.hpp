#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "core/page_link.hpp"
#include "core/result.hpp"

namespace orvanne::runtime {

/// Events with JSON payloads between the native side and the pages' listeners.
class EventBus {
public:
    explicit EventBus(std::shared_ptr<PageLink> link);

    /// Whether a name is a valid event name: letters, digits, "-", "/", ":" and "_".
    static bool is_valid_name(std::string_view name);

    /// Registers a page callback for an event; answers the event id.
    Result<std::uint64_t> listen(std::string event, std::string window_label, std::uint64_t handler);
    /// Ends one listener of the event; unknown ids are no error.
    void unlisten(std::string_view event, std::uint64_t event_id);
    /// Drops every listener of a window's page (after it navigated or reloaded).
    void forget_window(std::string_view window_label);

    /// Sends an event to every listener, or only to those of one window; a failure to deliver is ignored.
    /// Answers how many listeners it was sent to.
    Result<std::size_t> emit(std::string_view event, const Json& payload,
                             std::optional<std::string> target_window = std::nullopt);
    /// The same with a payload already in its JSON text form, sent as it is (its keys keep their order).
    Result<std::size_t> emit_text(std::string_view event, const std::string& payload_json,
                                  std::optional<std::string> target_window = std::nullopt);

private:
    struct Listener {
        std::string event;
        std::string window_label;
        std::uint64_t handler;
        std::uint64_t id;
    };

    std::shared_ptr<PageLink> link_;
    std::mutex mutex_;  // guards listeners_ and next_id_
    std::vector<Listener> listeners_;
    std::uint64_t next_id_ = 1;
};

}  // namespace orvanne::runtime
