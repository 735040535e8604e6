/*
 * Copies a path byte by byte and replaces each percent escape with the byte it encodes, in a
 * single pass, so "%2541" becomes "%41" and is not decoded again.
 */
#include "core/url_path.hpp"

namespace orvanne::runtime {

namespace {
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<std::string> percent_decode(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            out.push_back(path[i]);
            continue;
        }
        // Both digits must exist: "%41" has size 3 and passes at i = 0, "%4" does not.
        if (i + 2 >= path.size()) return std::nullopt;
        const int hi = hex_value(path[i + 1]);
        const int lo = hex_value(path[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

}  // namespace orvanne::runtime
