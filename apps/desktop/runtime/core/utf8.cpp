/*
 * Checks and repairs UTF-8 with one shared test, sequence_length, which the validator, the lossy
 * converter and the stream splitter all step through. The splitter differs in keeping an
 * unfinished tail in pending_ for its next call, where the converter replaces it at once.
 */
#include "core/utf8.hpp"

#include <cstddef>

namespace orvanne::runtime {

namespace {

// Length of the well-formed sequence starting at i, or 0 when it is ill-formed.
std::size_t sequence_length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t len = 0;
    // Bounds for the second byte only. The narrower ones exclude overlong forms (E0, F0),
    // surrogates (ED) and values above U+10FFFF (F4).
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) { len = 3; lo = 0xA0; }
    else if (c >= 0xE1 && c <= 0xEC) len = 3;
    else if (c == 0xED) { len = 3; hi = 0x9F; }
    else if (c >= 0xEE && c <= 0xEF) len = 3;
    else if (c == 0xF0) { len = 4; lo = 0x90; }
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else if (c == 0xF4) { len = 4; hi = 0x8F; }
    else return 0;
    if (i + len > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return len;
}

// Whether the bytes from i to the end begin a well-formed sequence that lacks its last bytes.
bool is_truncated_sequence(std::string_view s, std::size_t i) {
    std::string padded(s.substr(i, 4));
    const auto lead = static_cast<unsigned char>(padded[0]);
    // A stray continuation byte gets 1 here, so it is never held back as an unfinished sequence.
    const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (padded.size() >= needed) return false;
    // Complete it with the smallest continuation that the lead byte accepts, and check that.
    const char first = lead == 0xE0 ? '\xA0' : lead == 0xF0 ? '\x90' : '\x80';
    if (padded.size() == 1) padded += first;
    while (padded.size() < needed) padded += '\x80';
    // E2 82 is padded to E2 82 80, which is well-formed, so more input may complete it. ED A0
    // becomes ED A0 80, which no further byte can mend, so it is not held.
    return sequence_length(padded, 0) == needed;
}

}  // namespace

std::string Utf8Splitter::push(std::string_view bytes) {
    pending_.append(bytes);
    std::string out;
    std::size_t i = 0;
    while (i < pending_.size()) {
        const std::size_t len = sequence_length(pending_, i);
        if (len > 0) {
            out.append(pending_, i, len);
            i += len;
        } else if (is_truncated_sequence(pending_, i)) {
            // At most three bytes stay behind: E2 82 yields nothing now, and a following AC then
            // completes the euro sign.
            break;
        } else {
            // U+FFFD replaces one byte, and the scan resumes at the next, so valid text right
            // after a bad byte survives.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    pending_.erase(0, i);
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = sequence_length(bytes, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string to_utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = sequence_length(bytes, i);
        // A sequence cut off at the end is ill-formed here, so E2 82 alone gives two replacement
        // characters.
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

}  // namespace orvanne::runtime
