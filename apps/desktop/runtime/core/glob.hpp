#pragma once
#include <string>
#include <string_view>

namespace orvanne::runtime {

/// A label pattern: "*" matches any run of characters, "?" one character, the rest itself.
class GlobPattern {
public:
    explicit GlobPattern(std::string pattern) : pattern_(std::move(pattern)) {}
    bool matches(std::string_view text) const;
    const std::string& text() const { return pattern_; }

private:
    std::string pattern_;
};

}  // namespace orvanne::runtime
