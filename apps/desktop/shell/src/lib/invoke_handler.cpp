#include "lib/invoke_handler.hpp"

#include <array>
#include <string_view>

#include "core/app.hpp"
#include "lib/commands/get_os_username.hpp"
#include "lib/commands/take_opened_file.hpp"

namespace orvanne::shell {

namespace {

using runtime::Invocation;
using runtime::Json;
using runtime::Result;

// How a command runs: inline inside the dispatch, or as one task of the async runtime.
enum class Runs { Inline, Task };

struct CommandEntry {
    std::string_view name;
    Runs runs;
    Result<Json> (*body)(Invocation&);
};

Result<Json> os_username(Invocation&) { return Json(get_os_username()); }

Result<Json> opened_file(Invocation& call) {
    auto state = call.app->state().get<PendingOpen>();
    if (!state) return Json(nullptr);
    return take_opened_file(*state);
}

// The program's commands. save_pdf, claude_code_prompt, get_secret, set_secret and
// delete_secret join this table as task commands.
constexpr std::array<CommandEntry, 2> kCommands{{
    {"get_os_username", Runs::Inline, os_username},
    {"take_opened_file", Runs::Inline, opened_file},
}};

}  // namespace

bool invoke_handler(Invocation& call) {
    for (const CommandEntry& entry : kCommands) {
        if (entry.name != call.command) continue;
        if (entry.runs == Runs::Inline) {
            runtime::answer(call.reply, entry.body(call));
        } else {
            call.app->runtime().spawn([call, body = entry.body]() mutable { runtime::answer(call.reply, body(call)); });
        }
        return true;
    }
    return false;
}

}  // namespace orvanne::shell
