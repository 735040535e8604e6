#include "core/render_node.hpp"

#include <string_view>
#include <system_error>

namespace orvanne::runtime {

namespace {
constexpr std::string_view kRenderNodePrefix = "renderD";
constexpr std::string_view kDriverFolder = "dri";
constexpr std::string_view kSoftwareDriver = "swrast_dri.so";
}  // namespace

bool has_render_node(const std::filesystem::path& dri_dir) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(dri_dir, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(kRenderNodePrefix)) return true;
    }
    return false;
}

std::optional<std::filesystem::path> software_gl_driver(const std::filesystem::path& egl_library) {
    std::filesystem::path driver = egl_library.parent_path() / kDriverFolder / kSoftwareDriver;
    std::error_code error;
    if (!std::filesystem::is_regular_file(driver, error)) return std::nullopt;
    return driver;
}

}  // namespace orvanne::runtime
