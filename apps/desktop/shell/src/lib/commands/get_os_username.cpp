/*
 * Takes the user name from the environment alone.
 */
#include "lib/commands/get_os_username.hpp"

#include <cstdlib>

#include "core/utf8.hpp"

namespace orvanne::shell {

std::string get_os_username() {
    for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty ends the search: USER="" with LOGNAME="ann" gives "".
        if (value && runtime::is_valid_utf8(value)) return value;
    }
    return "";
}

}  // namespace orvanne::shell
