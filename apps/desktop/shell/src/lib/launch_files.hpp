#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "lib/pending_open.hpp"

namespace orvanne::shell {

/// The event that carries a later launch's Markdown file to the pages.
inline constexpr const char* kOpenedFileEvent = "opened-file";

/// The largest Markdown file a command line opens; a larger one is treated as unreadable.
inline constexpr std::size_t kMaxOpenedFileBytes = 16 * 1024 * 1024;

/// The Markdown file an argument list names: the first argument after the program path that is
/// no option and whose name ends in ".md" or ".markdown" (any letter case), read whole as UTF-8.
/// Nothing when none is named or that first one is no regular file (a link to one is followed),
/// is larger than kMaxOpenedFileBytes or cannot be read as UTF-8 text; nothing here ever waits
/// on a pipe or a device. A relative argument is read from `base_dir` when one is given (a later
/// launch's own folder), else from this program's working directory; `path` keeps it as given.
std::optional<OpenedFile> find_opened_file(const std::vector<std::string>& args, const std::string& base_dir = {});

/// The set-up hook: a Markdown file named on the launch's own command line goes into PendingOpen.
void load_launch_file(runtime::App& app);

/// The single-instance callback: a later launch's Markdown file, a relative name read from that
/// launch's folder `cwd`, goes to the pages as "opened-file", or, while no page listens for it yet,
/// into PendingOpen for the page to take; the window "main" is asked to take the focus either way.
void on_second_instance(runtime::App& app, std::vector<std::string> args, std::string cwd);

}  // namespace orvanne::shell
