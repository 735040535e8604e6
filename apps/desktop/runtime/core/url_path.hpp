#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orvanne::runtime {

/// Percent-decodes a URL path; nullopt when an escape is malformed.
std::optional<std::string> percent_decode(std::string_view path);

}  // namespace orvanne::runtime
