#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orvanne::runtime {

/// Standard Base64 with padding.
std::string base64_encode(std::string_view bytes);

/// Decodes standard Base64 (padding optional); nullopt on a character outside the alphabet.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace orvanne::runtime
