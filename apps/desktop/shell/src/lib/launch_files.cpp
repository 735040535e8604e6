#include "lib/launch_files.hpp"

namespace orvanne::shell {

// Reading files named on command lines arrives with the single-instance hand-over; until then
// the launch's own file is not picked up and later launches are not handed over.

void load_launch_file(runtime::App&) {}

void on_second_instance(runtime::App&, std::vector<std::string>, std::string) {}

}  // namespace orvanne::shell
