#pragma once
#include <string>

namespace orvanne::runtime {

/// The operating system's description of an error number followed by " (os error N)".
std::string os_error_text(int error_number);

}  // namespace orvanne::runtime
