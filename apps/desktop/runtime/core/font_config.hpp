#pragma once
#include <fontconfig/fontconfig.h>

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

/// Of `families`, those whose lookup `config` (the current configuration when null) leaves with
/// weak names only after the name itself: for a name with a strong alias (a rule of the system or
/// the user), the alias may be the font drawn, so that name keeps the system's list.
std::vector<std::string> families_without_strong_aliases(const std::vector<std::string>& families, FcConfig* config);

/// Writes that configuration, for those of `families` without strong aliases, to `file` and names it in FONTCONFIG_FILE for this program's start
/// and WebKit's processes; does nothing when the user set FONTCONFIG_FILE. Answers whether it did.
bool use_exact_family_font_config(const std::vector<std::string>& families, const std::filesystem::path& file);

}  // namespace orvanne::runtime
