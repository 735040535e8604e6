/*
 * Checks how variables set for this program's own start are kept from the programs it starts
 * later. Setting one records its name, and child_environment leaves out the names recorded.
 */
#include "core/start_environment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using orvanne::runtime::child_environment;
using orvanne::runtime::set_start_variable;
using orvanne::runtime::start_variable_names;

namespace {

bool listed(const std::vector<std::string>& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

}  // namespace

TEST(StartEnvironment, AStartVariableIsSetHereButNotHandedToTheProgramsStartedForTheUser) {
    ::unsetenv("ORVANNE_TEST_START_ONLY");
    // The variable was unset just before, since one already present is refused, as the next test
    // shows.
    EXPECT_TRUE(set_start_variable("ORVANNE_TEST_START_ONLY", "1"));
    EXPECT_STREQ(std::getenv("ORVANNE_TEST_START_ONLY"), "1");
    EXPECT_TRUE(listed(start_variable_names(), "ORVANNE_TEST_START_ONLY"));
    // The child's environment holds `NAME=value` entries, the list above bare names.
    EXPECT_FALSE(listed(child_environment(), "ORVANNE_TEST_START_ONLY=1"));
}

TEST(StartEnvironment, AVariableTheUserSetIsKeptAndHandedOn) {
    ::setenv("ORVANNE_TEST_USER_SET", "mine", 1);
    EXPECT_FALSE(set_start_variable("ORVANNE_TEST_USER_SET", "other"));
    EXPECT_STREQ(std::getenv("ORVANNE_TEST_USER_SET"), "mine");
    // A refused variable must not be recorded either, or the user's own value would be withheld
    // from the programs started.
    EXPECT_FALSE(listed(start_variable_names(), "ORVANNE_TEST_USER_SET"));
    EXPECT_TRUE(listed(child_environment(), "ORVANNE_TEST_USER_SET=mine"));
}
