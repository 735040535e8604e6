#include "core/font_config.hpp"

#include <cstdlib>

#include "core/fs_ops.hpp"
#include "core/start_environment.hpp"

namespace orvanne::runtime {

namespace {

constexpr const char* kFontConfigVariable = "FONTCONFIG_FILE";

std::string xml_text(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string exact_family_font_config(const std::vector<std::string>& families) {
    // "fonts.conf" is found where fontconfig finds its own (FONTCONFIG_PATH, then its folder).
    std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig>\n"
        "  <include ignore_missing=\"no\">fonts.conf</include>\n";
    for (const std::string& family : families) {
        // The character set compared is one no fallback asks for (two noncharacters): the test
        // passes only for lookups without a character set. The name kept is the one asked for,
        // strong as WebKit adds it.
        text += "  <match target=\"pattern\">\n"
                "    <test name=\"family\" qual=\"first\"><string>" + xml_text(family) + "</string></test>\n"
                "    <test name=\"charset\" qual=\"all\" compare=\"eq\"><charset><int>0xfffe</int><int>0xffff</int></charset></test>\n"
                "    <edit name=\"family\" mode=\"assign_replace\" binding=\"strong\"><name>family</name></edit>\n"
                "  </match>\n";
    }
    return text + "</fontconfig>\n";
}

std::vector<std::string> families_without_strong_aliases(const std::vector<std::string>& families, FcConfig* config) {
    std::vector<std::string> kept;
    for (const std::string& family : families) {
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) continue;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        bool strong = !FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcValue value;
        FcValueBinding binding;
        for (int i = 1; !strong && FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i)
            strong = binding != FcValueBindingWeak;
        FcPatternDestroy(pattern);
        if (!strong) kept.push_back(family);
    }
    return kept;
}

bool use_exact_family_font_config(const std::vector<std::string>& families, const std::filesystem::path& file) {
    if (std::getenv(kFontConfigVariable)) return false;
    // The program's own processes read the system's configuration anyway (GTK's text): loading it
    // here only brings that forward, before FONTCONFIG_FILE names the new one.
    const std::vector<std::string> named = families_without_strong_aliases(families, nullptr);
    if (named.empty()) return false;
    // Replaced whole: another instance's processes may be reading the file.
    if (!fsops::write_file(file, exact_family_font_config(named))) return false;
    return set_start_variable(kFontConfigVariable, file.string());
}

}  // namespace orvanne::runtime
