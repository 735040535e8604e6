/*
 * Matches a text against a pattern without recursion, by remembering only the latest star and
 * returning to it on a mismatch.
 */
#include "core/glob.hpp"

namespace orvanne::runtime {

bool GlobPattern::matches(std::string_view text) const {
    std::size_t p = 0, t = 0;
    std::size_t star = std::string::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern_.size() && (pattern_[p] == '?' || pattern_[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern_.size() && pattern_[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string::npos) {
            // The star takes one more byte: for "a*c" on "abcc", resume goes from 1 to 2, then to
            // 3.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern_.size() && pattern_[p] == '*') ++p;
    return p == pattern_.size();
}

}  // namespace orvanne::runtime
