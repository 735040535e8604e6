#pragma once
#include <string>

namespace orvanne::shell {

/// The operating-system user name: the first of USER, USERNAME and LOGNAME that is set and
/// valid UTF-8, as it stands (even empty); the empty string when none is.
std::string get_os_username();

}  // namespace orvanne::shell
