#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/json.hpp"
#include "core/page_link.hpp"

namespace orvanne::runtime {

/// The sending end of a page's ordered stream: each message goes out as {index, message}
/// with index 0, 1, 2 … in the order of the sends.
class Channel {
public:
    Channel(std::shared_ptr<PageLink> link, std::string window_label, std::uint64_t id);

    /// Reads a channel argument of the form {"__channel__": id}.
    static std::optional<std::uint64_t> id_from(const Json& argument);

    /// Sends one message; a page that no longer listens simply drops it.
    void send(Json message);

    std::uint64_t id() const { return id_; }

private:
    std::shared_ptr<PageLink> link_;
    std::string window_label_;
    std::uint64_t id_;
    std::mutex mutex_;  // keeps index order and delivery order the same
    std::uint64_t next_index_ = 0;
};

}  // namespace orvanne::runtime
