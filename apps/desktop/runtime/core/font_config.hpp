#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace orvanne::runtime {

/// A fontconfig configuration: the system's one, included unchanged, then one rule per family of
/// `families` that leaves a lookup by that family name alone with it, without the generic
/// families the system appends. WebKit accepts a font for a family name only when it belongs to
/// that name or a strong alias of it, so dropping the weak names leaves every font it draws as it
/// was; its check of the strong aliases walks one name instead of about a hundred. Lookups of a
/// character's fallback (they carry a character set) keep the system's list.
std::string exact_family_font_config(const std::vector<std::string>& families);

/// Writes that configuration to `file` and names it in FONTCONFIG_FILE for this program's start
/// and WebKit's processes; does nothing when the user set FONTCONFIG_FILE. Answers whether it did.
bool use_exact_family_font_config(const std::vector<std::string>& families, const std::filesystem::path& file);

}  // namespace orvanne::runtime
