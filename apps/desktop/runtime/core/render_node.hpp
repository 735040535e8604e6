#pragma once
#include <filesystem>

namespace orvanne::runtime {

/// The folder where the kernel lists the GPUs' device nodes.
inline const std::filesystem::path kDriDevices = "/dev/dri";

/// Whether a GPU render node ("renderD…") is listed in `dri_dir`: without one, hardware-accelerated
/// drawing can only run on a software rasteriser.
bool has_render_node(const std::filesystem::path& dri_dir = kDriDevices);

}  // namespace orvanne::runtime
