/*
 * Checks that percent_decode turns valid escapes into raw bytes, leaves other text alone, and
 * gives nothing when an escape is cut short or not hexadecimal.
 */
#include "core/url_path.hpp"

#include <gtest/gtest.h>

using orvanne::runtime::percent_decode;

TEST(PercentDecode, DecodesEscapesAndKeepsPlainText) {
    EXPECT_EQ(percent_decode("/assets/a%20b.js"), "/assets/a b.js");
    EXPECT_EQ(percent_decode("/%C3%A9t%C3%A9"), "/\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(percent_decode("/index.html"), "/index.html");
}

TEST(PercentDecode, RefusesMalformedEscapes) {
    EXPECT_EQ(percent_decode("/a%2"), std::nullopt);
    EXPECT_EQ(percent_decode("/a%zz"), std::nullopt);
}
