/*
 * Converts between bytes and Base64 text by regrouping 8-bit bytes and 6-bit digits, most
 * significant bits first.
 */
#include "core/base64.hpp"

namespace orvanne::runtime {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int digit_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string base64_encode(std::string_view bytes) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form one 24-bit number that is read as four 6-bit digits: "Man" is 0x4D616E
        // and gives "TWFu".
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits, and padding fills the group to four characters:
        // "M" gives "TQ==" and "Ma" gives "TWE=".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned acc = 0;
    int bits = 0;
    for (const char c : text) {
        const int v = digit_value(c);
        // Only trailing padding was removed, so an equals sign further in fails here like any
        // foreign character.
        if (v < 0) return std::nullopt;
        // Older bits may run off the top of the unsigned value; at most the lowest 12 are still
        // needed.
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        // For "TWE" the bit count goes 6, 12 (writes "M", keeps 4), 10 (writes "a", keeps 2); the
        // leftover bits are dropped without a check.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    if (bits >= 6) return std::nullopt;  // a lone trailing digit carries no whole byte
    return out;
}

}  // namespace orvanne::runtime
