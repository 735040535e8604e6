#pragma once
#include <string>
#include <string_view>

namespace orvanne::runtime {

/// Whether the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

/// The bytes as UTF-8 text, each ill-formed sequence replaced by U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

}  // namespace orvanne::runtime
