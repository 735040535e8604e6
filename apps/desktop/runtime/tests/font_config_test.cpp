/*
 * Checks a fontconfig configuration that makes lookups of the program's named families return that
 * family alone, while other lookups keep the system's list. The tests load the generated text and
 * the system's file into separate `FcConfig` objects, run the substitution rules over a pattern
 * with `families_after` and compare the resulting family lists. The last two tests cover names
 * that carry a strong alias, and the environment variable through which the file is put to use.
 */
#include "core/font_config.hpp"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

using orvanne::runtime::exact_family_font_config;
using orvanne::runtime::families_without_strong_aliases;
using orvanne::runtime::use_exact_family_font_config;
using orvanne::runtime::testing::TempDir;

namespace {

// The "&" in the last name has to be escaped in the generated XML, or the text would not parse.
const std::vector<std::string> kNamed = {"Absent Grotesk Pro", "absent-grotesk", "Serif & Co"};

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

Config system_config() {
    Config config(FcConfigCreate());
    // A relative name is looked up in fontconfig's own configuration directories.
    FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>("fonts.conf"), FcTrue);
    return config;
}

Config program_config() {
    Config config(FcConfigCreate());
    const std::string text = exact_family_font_config(kNamed);
    // A parse failure is reported here, but the configuration is still returned and the test goes
    // on.
    EXPECT_TRUE(FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue));
    return config;
}

// The families a lookup holds once the configuration's rules ran, in order.
std::vector<std::string> families_after(FcConfig* config, const std::string& family, bool with_charset) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (with_charset) {
        FcCharSet* charset = FcCharSetCreate();
        // U+2192 is an arrow. A pattern with a character set stands for the search for a font that
        // has a given character.
        FcCharSetAddChar(charset, 0x2192);
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
        // The pattern keeps its own hold on the set, so the local reference can be released.
        FcCharSetDestroy(charset);
    }
    // Applies the rules in place: the family list of `pattern` may grow or change here.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    std::vector<std::string> families;
    FcChar8* name = nullptr;
    // `name` points into the pattern, so each string is copied before the pattern is destroyed.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        families.emplace_back(reinterpret_cast<const char*>(name));
    FcPatternDestroy(pattern);
    return families;
}

}  // namespace

TEST(FontConfig, ANamedFamilyIsLookedUpAloneWhateverItsSpelling) {
    const Config program = program_config();
    // The list must hold just the name as it was asked for, with none of the fallback families the
    // system's rules would append.
    for (const std::string family : {"Absent Grotesk Pro", "absent grotesk pro", "absent-grotesk", "Serif & Co"})
        EXPECT_EQ(families_after(program.get(), family, false), std::vector<std::string>{family}) << family;
}

TEST(FontConfig, OtherFamiliesAndCharacterFallbacksKeepTheSystemsFamilies) {
    const Config system = system_config();
    const Config program = program_config();
    // A named family asked for together with a character must keep the system's list, because the
    // fallback families are what supplies a missing character.
    const struct {
        std::string family;
        bool with_charset;
    } cases[] = {
        {"Absent Grotesk Pro", true}, {"Serif & Co", true}, {"Another Absent Face", false},
        {"Helvetica", false},         {"sans-serif", false}, {"monospace", true},
    };
    for (const auto& lookup : cases) {
        EXPECT_EQ(families_after(program.get(), lookup.family, lookup.with_charset),
                  families_after(system.get(), lookup.family, lookup.with_charset))
            << lookup.family << (lookup.with_charset ? " with a character" : "");
    }
}

TEST(FontConfig, ANameWithAStrongAliasKeepsTheSystemsList) {
    // A user's rule making a face stand for one of the names: that face may be the one drawn.
    const std::string text =
        "<?xml version=\"1.0\"?>\n<fontconfig>\n"
        "  <include ignore_missing=\"no\">fonts.conf</include>\n"
        "  <alias binding=\"strong\"><family>Absent Grotesk Pro</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
        "  <alias binding=\"same\"><family>Serif &amp; Co</family><accept><family>DejaVu Serif</family></accept></alias>\n"
        "</fontconfig>\n";
    Config aliased(FcConfigCreate());
    ASSERT_TRUE(FcConfigParseAndLoadFromMemory(aliased.get(), reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue));
    // The strong and the same binding each remove their name, which leaves the one without an
    // alias.
    EXPECT_EQ(families_without_strong_aliases(kNamed, aliased.get()), std::vector<std::string>{"absent-grotesk"});
    const Config system = system_config();
    EXPECT_EQ(families_without_strong_aliases(kNamed, system.get()), kNamed);
    EXPECT_TRUE(families_without_strong_aliases({"Helvetica"}, system.get()).empty()) << "Helvetica has its metric aliases";
}

TEST(FontConfig, TheConfigurationIsNamedForWebKitUnlessTheUserNamedOne) {
    TempDir dir;
    const auto file = dir / "fonts.conf";
    ::unsetenv("FONTCONFIG_FILE");
    // The call both writes the file and sets FONTCONFIG_FILE. That variable belongs to the whole
    // process, so the test clears it before and after.
    ASSERT_TRUE(use_exact_family_font_config(kNamed, file));
    EXPECT_EQ(std::getenv("FONTCONFIG_FILE"), file.string());
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), exact_family_font_config(kNamed));

    ::setenv("FONTCONFIG_FILE", "/home/someone/fonts.conf", 1);
    const auto other = dir / "other.conf";
    // A value already set wins: the call returns false, leaves the variable alone and does not
    // even write the file.
    EXPECT_FALSE(use_exact_family_font_config(kNamed, other));
    EXPECT_STREQ(std::getenv("FONTCONFIG_FILE"), "/home/someone/fonts.conf");
    EXPECT_FALSE(std::filesystem::exists(other));
    ::unsetenv("FONTCONFIG_FILE");
}
