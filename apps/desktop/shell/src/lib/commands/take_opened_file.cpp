/*
 * Takes the pending file out of the shared state and renders it as JSON text.
 */
#include "lib/commands/take_opened_file.hpp"

namespace orvanne::shell {

std::string take_opened_file(PendingOpen& state) {
    const auto file = state.take();
    if (!file) return "null";
    return opened_file_json(*file);
}

}  // namespace orvanne::shell
