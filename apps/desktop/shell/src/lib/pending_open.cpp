/*
 * Writes the JSON text of an opened file and guards the one-file slot with its lock.
 */
#include "lib/pending_open.hpp"

namespace orvanne::shell {

namespace {

std::string json_string(const std::string& text) {
    // The replace handler substitutes U+FFFD for invalid UTF-8, where the default handler would
    // throw.
    return runtime::Json(text).dump(-1, ' ', false, runtime::Json::error_handler_t::replace);
}

}  // namespace

std::string opened_file_json(const OpenedFile& file) {
    return "{\"name\":" + json_string(file.name) + ",\"path\":" + json_string(file.path) +
           ",\"content\":" + json_string(file.content) + "}";
}

bool PendingOpen::store(OpenedFile file) {
    std::lock_guard lock(mutex_);
    if (poisoned_) return false;
    slot_ = std::move(file);
    return true;
}

std::optional<OpenedFile> PendingOpen::take() {
    std::lock_guard lock(mutex_);
    if (poisoned_) return std::nullopt;
    std::optional<OpenedFile> taken = std::move(slot_);
    // A moved-from optional still holds a value; without the reset, a second take would return a
    // hollow file.
    slot_.reset();
    return taken;
}

}  // namespace orvanne::shell
