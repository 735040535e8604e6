#pragma once
#include <filesystem>
#include <optional>

namespace orvanne::runtime {

/// The folder where the kernel lists the GPUs' device nodes.
inline const std::filesystem::path kDriDevices = "/dev/dri";

/// Whether a GPU render node ("renderD…") is listed in `dri_dir`: without one, hardware-accelerated
/// drawing can only run on a software rasteriser.
bool has_render_node(const std::filesystem::path& dri_dir = kDriDevices);

/// Mesa's software rasteriser beside its EGL library `egl_library` (in the "dri" folder of the same
/// library folder), or nothing when it is not there.
std::optional<std::filesystem::path> software_gl_driver(const std::filesystem::path& egl_library);

}  // namespace orvanne::runtime
