#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orvanne::runtime {

/// The paths of the libraries loaded in this process whose file names (such as "libc.so.6") are
/// listed in `names`, in the order of `names`; a name not loaded, or loaded from a path that
/// LD_PRELOAD could not carry (a blank or a colon in it), is left out.
std::vector<std::string> loaded_library_paths(const std::vector<std::string_view>& names);

}  // namespace orvanne::runtime
