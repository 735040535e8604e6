/*
 * Feeds chunks of bytes to Utf8Splitter and compares the text each push returns, for characters
 * cut between reads and for ill-formed bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.hpp"

using namespace orvanne::runtime;

namespace {

// One splitter serves all the reads, so bytes held back by one push reach the next; the result has
// one piece per read, empty ones included.
std::vector<std::string> split(const std::vector<std::string>& reads) {
    Utf8Splitter splitter;
    std::vector<std::string> pieces;
    for (const std::string& bytes : reads) pieces.push_back(splitter.push(bytes));
    return pieces;
}

}  // namespace

TEST(Utf8Splitter, HoldsBackACharacterSplitBetweenReadsUntilItIsWhole) {
    struct Case {
        std::vector<std::string> reads;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {{"plain", " text"}, {"plain", " text"}},
        {{"a\xC3", "\xA9" "b"}, {"a", "éb"}},
        {{"\xE2", "\x82", "\xAC!"}, {"", "", "€!"}},
        {{"\xF0\x9D", "\x84\x9E"}, {"", "𝄞"}},
        {{"\xED\x9F", "\xBF"}, {"", "\xED\x9F\xBF"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.reads), c.pieces);
}

TEST(Utf8Splitter, ReplacesIllFormedBytesSoThatTheTextAfterThemStillComes) {
    EXPECT_EQ(split({"a\xFF" "b"}), std::vector<std::string>{"a\xEF\xBF\xBD" "b"});
    // Bytes that can never start a whole character are not held back.
    EXPECT_EQ(split({"x\xC0", "y"}), (std::vector<std::string>{"x\xEF\xBF\xBD", "y"}));
    // After 0xE0 the second byte must be at least 0xA0, so 0x80 cannot continue it and each byte
    // becomes its own U+FFFD.
    EXPECT_EQ(split({"\xE0\x80", "z"}), (std::vector<std::string>{"\xEF\xBF\xBD\xEF\xBF\xBD", "z"}));
    // 0xED 0xA0 would begin a surrogate, which UTF-8 forbids; 0xED 0x9F in the test above is a
    // valid start and is held back.
    EXPECT_EQ(split({"\xED\xA0", "q"}), (std::vector<std::string>{"\xEF\xBF\xBD\xEF\xBF\xBD", "q"}));
    EXPECT_EQ(split({"\xC3", "z"}), (std::vector<std::string>{"", "\xEF\xBF\xBDz"}));
}

TEST(Utf8Splitter, KeepsOnlyTheBytesOfAnUnfinishedCharacter) {
    Utf8Splitter splitter;
    EXPECT_EQ(splitter.push("fin \xE2\x82"), "fin ");
    EXPECT_EQ(splitter.pending(), 2u);
}
