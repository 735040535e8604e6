/*
 * Splits a version text from the right: build first, then pre-release, then the three
 * dot-separated numbers, and turns a break in the form into one error that quotes the whole input.
 */
#include "core/semver.hpp"

#include <charconv>

namespace orvanne::runtime {

namespace {
bool number(std::string_view text, std::uint64_t& out) {
    // "0" passes, "01" and an empty part do not. from_chars takes no sign for an unsigned type and
    // reports overflow.
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}
}  // namespace

Result<SemVer> SemVer::parse(std::string_view text) {
    const Error invalid = fail("invalid version: " + std::string(text));
    SemVer version;
    std::string_view core = text;
    // The build goes first because it may hold a dash: "1.2.3+a-b" has build "a-b" and no
    // pre-release.
    if (const auto plus = core.find('+'); plus != std::string_view::npos) {
        version.build = std::string(core.substr(plus + 1));
        core = core.substr(0, plus);
        if (version.build.empty()) return invalid;
    }
    if (const auto dash = core.find('-'); dash != std::string_view::npos) {
        version.pre = std::string(core.substr(dash + 1));
        core = core.substr(0, dash);
        if (version.pre.empty()) return invalid;
    }
    const auto first = core.find('.');
    const auto second = first == std::string_view::npos ? first : core.find('.', first + 1);
    if (second == std::string_view::npos) return invalid;
    if (!number(core.substr(0, first), version.major) ||
        !number(core.substr(first + 1, second - first - 1), version.minor) ||
        !number(core.substr(second + 1), version.patch)) {
        return invalid;
    }
    return version;
}

}  // namespace orvanne::runtime
