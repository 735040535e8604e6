#pragma once
#include <string>
#include <string_view>

namespace orvanne::runtime {

/// The MIME type of a served file: from its content when the format is recognised
/// (never for a path ending in ".svg"), otherwise from the extension of the requested path.
std::string mime_type_for(std::string_view requested_path, std::string_view content);

/// The MIME type of an extension (without its dot); "text/html" for an unknown one.
std::string mime_type_for_extension(std::string_view extension);

}  // namespace orvanne::runtime
