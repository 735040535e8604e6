/*
 * Looks through a device folder for an entry whose name marks a GPU render node.
 */
#include "core/render_node.hpp"

#include <string_view>
#include <system_error>

namespace orvanne::runtime {

namespace {
constexpr std::string_view kRenderNodePrefix = "renderD";
}  // namespace

bool has_render_node(const std::filesystem::path& dri_dir) {
    std::error_code error;
    // A missing or unreadable folder sets the error instead of throwing, and the answer is then
    // false.
    for (std::filesystem::directory_iterator it(dri_dir, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(kRenderNodePrefix)) return true;
    }
    return false;
}

}  // namespace orvanne::runtime
