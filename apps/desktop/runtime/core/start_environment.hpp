#pragma once
#include <string>
#include <vector>

namespace orvanne::runtime {

/// Sets the environment variable `name` to `value` for this program's start (and for WebKit's
/// processes, which inherit it), unless the user set it; answers whether it was set here. The
/// variable stays set: unsetting it while other threads read the environment is unsafe.
bool set_start_variable(const std::string& name, const std::string& value);

/// The names that set_start_variable set, in their order.
std::vector<std::string> start_variable_names();

/// This process's environment as "NAME=value" entries, without the start variables: what a
/// program it starts for the user gets.
std::vector<std::string> child_environment();

}  // namespace orvanne::runtime
