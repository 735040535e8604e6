/*
 * Adds variables to the process environment, remembers which ones it added, and builds a copy of
 * the environment without them. The mutex covers the list of names and the check-then-set here,
 * not other code's use of the environment.
 */
#include "core/start_environment.hpp"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string_view>

extern char** environ;

namespace orvanne::runtime {

namespace {

std::mutex names_mutex;  // guards start_names
std::vector<std::string> start_names;

}  // namespace

bool set_start_variable(const std::string& name, const std::string& value) {
    std::lock_guard lock(names_mutex);
    // A variable set to an empty string counts as set and is kept.
    if (std::getenv(name.c_str())) return false;
    if (::setenv(name.c_str(), value.c_str(), 0) != 0) return false;
    start_names.push_back(name);
    return true;
}

std::vector<std::string> start_variable_names() {
    std::lock_guard lock(names_mutex);
    return start_names;
}

std::vector<std::string> child_environment() {
    const std::vector<std::string> left_out = start_variable_names();
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        // Whole names are compared: leaving out "FOO" keeps "FOOBAR=1".
        if (std::find(left_out.begin(), left_out.end(), name) == left_out.end()) entries.emplace_back(text);
    }
    return entries;
}

}  // namespace orvanne::runtime
