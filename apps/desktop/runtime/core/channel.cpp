/*
 * Numbers a stream's messages from 0 and passes them to the page link, holding one lock over both
 * steps so that concurrent senders cannot swap them.
 */
#include "core/channel.hpp"

namespace orvanne::runtime {

Channel::Channel(std::shared_ptr<PageLink> link, std::string window_label, std::uint64_t id)
    : link_(std::move(link)), window_label_(std::move(window_label)), id_(id) {}

std::optional<std::uint64_t> Channel::id_from(const Json& argument) {
    if (!argument.is_object()) return std::nullopt;
    const auto found = argument.find("__channel__");
    // The sign is checked on a signed reading first, because -1 read as unsigned would become a
    // huge id.
    if (found == argument.end() || !found->is_number_integer() || found->get<std::int64_t>() < 0) {
        return std::nullopt;
    }
    return found->get<std::uint64_t>();
}

void Channel::send(Json message) {
    std::lock_guard lock(mutex_);
    link_->deliver(window_label_, id_, Json{{"index", next_index_++}, {"message", std::move(message)}});
}

}  // namespace orvanne::runtime
