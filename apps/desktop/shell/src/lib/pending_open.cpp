#include "lib/pending_open.hpp"

namespace orvanne::shell {

std::string opened_file_json(const OpenedFile& file) {
    runtime::Json object = runtime::Json::object();
    object["name"] = file.name;
    object["path"] = file.path;
    object["content"] = file.content;
    std::string out = "{\"name\":" + object["name"].dump(-1, ' ', false, runtime::Json::error_handler_t::replace);
    out += ",\"path\":" + object["path"].dump(-1, ' ', false, runtime::Json::error_handler_t::replace);
    out += ",\"content\":" + object["content"].dump(-1, ' ', false, runtime::Json::error_handler_t::replace) + "}";
    return out;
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
    slot_.reset();
    return taken;
}

}  // namespace orvanne::shell
