/*
 * Checks GlobPattern against a table of patterns and texts. Without a wildcard the whole text must
 * be equal, case included; `*` also takes an empty run, so `doc-*` fails on `doc` for its missing
 * dash alone.
 */
#include "core/glob.hpp"

#include <gtest/gtest.h>

using orvanne::runtime::GlobPattern;

TEST(GlobPattern, MatchesPlainNamesExactlyAndWildcardsByPattern) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    const Case cases[] = {
        {"main", "main", true},  {"main", "main2", false}, {"main", "Main", false}, {"main", "", false},
        {"*", "", true},         {"*", "anything", true},  {"doc-*", "doc-1", true}, {"doc-*", "doc", false},
        {"m?in", "main", true},  {"*-x-*", "a-x-b", true}, {"*-x-*", "a-x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(GlobPattern(c.pattern).matches(c.text), c.match) << c.pattern << " " << c.text;
}
