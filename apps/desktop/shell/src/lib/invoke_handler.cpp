#include "lib/invoke_handler.hpp"

#include <array>
#include <string_view>

#include "core/app.hpp"
#include "lib/commands/claude_code_prompt.hpp"
#include "lib/commands/delete_secret.hpp"
#include "lib/commands/get_os_username.hpp"
#include "lib/commands/get_secret.hpp"
#include "lib/commands/save_pdf.hpp"
#include "lib/commands/set_secret.hpp"
#include "lib/commands/take_opened_file.hpp"

namespace orvanne::shell {

namespace {

using runtime::Invocation;
using runtime::Json;

// How a command runs: inline inside the dispatch, or as one task of the async runtime, which
// reads the arguments and hands its blocking wait to the blocking pool. Each body answers the call.
enum class Runs { Inline, Task };

struct CommandEntry {
    std::string_view name;
    Runs runs;
    void (*body)(Invocation&);
};

void os_username(Invocation& call) { call.reply.resolve(Json(get_os_username())); }

void opened_file(Invocation& call) {
    auto state = call.app->state().get<PendingOpen>();
    // Sent as text: the file's keys keep their order.
    call.reply.resolve_text(state ? take_opened_file(*state) : "null");
}

// The program's commands.
constexpr std::array<CommandEntry, 7> kCommands{{
    {"get_os_username", Runs::Inline, os_username},
    {"take_opened_file", Runs::Inline, opened_file},
    {"save_pdf", Runs::Task, save_pdf},
    {"claude_code_prompt", Runs::Task, claude_code_prompt},
    {"get_secret", Runs::Task, get_secret},
    {"set_secret", Runs::Task, set_secret},
    {"delete_secret", Runs::Task, delete_secret},
}};

}  // namespace

bool invoke_handler(Invocation& call) {
    for (const CommandEntry& entry : kCommands) {
        if (entry.name != call.command) continue;
        if (entry.runs == Runs::Inline) {
            entry.body(call);
        } else {
            call.app->runtime().spawn([call = std::move(call), body = entry.body]() mutable { body(call); });
        }
        return true;
    }
    return false;
}

}  // namespace orvanne::shell
