#include "lib/commands/take_opened_file.hpp"

namespace orvanne::shell {

runtime::Json take_opened_file(PendingOpen& state) {
    const auto file = state.take();
    if (!file) return nullptr;
    return runtime::Json::parse(opened_file_json(*file));
}

}  // namespace orvanne::shell
