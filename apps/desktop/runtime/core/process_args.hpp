#pragma once
#include <string>
#include <vector>

namespace orvanne::runtime {

/// The process's argument list as it was started, its program path first; the bytes as given.
std::vector<std::string> process_arguments();

/// The process's working directory; empty when it cannot be read.
std::string current_directory();

}  // namespace orvanne::runtime
