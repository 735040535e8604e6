#pragma once

namespace orvanne::shell {

/// The program's entry: registers the facilities, state, set-up hook and command handler,
/// builds the context on its own thread, builds the application and runs it. Answers the exit status.
int run_application(int argc, char** argv);

}  // namespace orvanne::shell
