#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orvanne::runtime {

/// A semantic version "major.minor.patch[-pre][+build]".
struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre;
    std::string build;

    /// Parses a version text; an error names the text.
    static Result<SemVer> parse(std::string_view text);
    bool operator==(const SemVer&) const = default;
};

}  // namespace orvanne::runtime
