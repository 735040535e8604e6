/*
 * Reads a name and a value, then stores them on the blocking pool under the application's
 * identifier.
 */
#include "lib/commands/set_secret.hpp"

#include "core/blocking_answer.hpp"
#include "core/command_args.hpp"
#include "lib/credential_store.hpp"

namespace orvanne::shell {

void set_secret(runtime::Invocation& call) {
    auto name = runtime::string_arg(call, "name");
    if (!name) return runtime::answer(call.reply, name.error());
    // Both arguments are read before the task is queued, so a bad value leaves the stored secret
    // untouched.
    auto value = runtime::string_arg(call, "value");
    if (!value) return runtime::answer(call.reply, value.error());
    runtime::answer_from_blocking_pool(call, [service = call.app->context().config.identifier,
                                              name = std::move(*name),
                                              value = std::move(*value)]() -> runtime::Result<runtime::Json> {
        // An empty name passes the reading above and is refused here, by write_secret.
        if (auto stored = write_secret(service, name, value); !stored) return stored.error();
        return runtime::Json(nullptr);
    });
}

}  // namespace orvanne::shell
