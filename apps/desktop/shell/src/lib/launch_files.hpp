#pragma once
#include <string>
#include <vector>

#include "core/app.hpp"

namespace orvanne::shell {

/// The set-up hook: a Markdown file named on the launch's command line goes into PendingOpen.
void load_launch_file(runtime::App& app);

/// The single-instance callback for a later launch's command line.
void on_second_instance(runtime::App& app, std::vector<std::string> args, std::string cwd);

}  // namespace orvanne::shell
