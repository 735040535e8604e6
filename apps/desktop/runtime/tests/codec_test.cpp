/*
 * Checks the small text helpers: Base64 in both directions, UTF-8 validation and repair, and the
 * wording of system errors.
 */
#include <gtest/gtest.h>

#include "core/base64.hpp"
#include "core/os_error.hpp"
#include "core/utf8.hpp"

using namespace orvanne::runtime;

TEST(Base64, RoundTripsEveryLengthAndRefusesForeignCharacters) {
    std::string bytes;
    // Lengths 0 to 299 cover each padding case, and since 37 is odd the bytes run through all 256
    // values.
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(base64_decode(base64_encode(bytes)), bytes);
        bytes += static_cast<char>(i * 37);
    }
    EXPECT_EQ(base64_encode("Ma"), "TWE=");
    EXPECT_EQ(base64_decode("TWE"), "Ma");
    EXPECT_EQ(base64_decode("TW E="), std::nullopt);
    // One character carries only 6 bits, too few for a byte.
    EXPECT_EQ(base64_decode("T"), std::nullopt);
}

TEST(Utf8, ValidatesAndReplacesIllFormedSequences) {
    EXPECT_TRUE(is_valid_utf8("é€𝄞 plain"));
    // In order: a byte that never occurs, two sequences cut short, a surrogate, an overlong "/",
    // and a code point above U+10FFFF.
    for (const char* bad : {"\xFF", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80"}) {
        EXPECT_FALSE(is_valid_utf8(bad)) << bad;
    }
    EXPECT_EQ(to_utf8_lossy("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(to_utf8_lossy("é"), "é");
}

TEST(OsError, WritesTheDescriptionAndTheNumber) {
    EXPECT_EQ(os_error_text(2), "No such file or directory (os error 2)");
    EXPECT_EQ(os_error_text(13), "Permission denied (os error 13)");
}
