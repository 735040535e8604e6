/*
 * Reads the secret's name, then removes the item on the blocking pool, since calls to the
 * credential store block.
 */
#include "lib/commands/delete_secret.hpp"

#include "core/blocking_answer.hpp"
#include "core/command_args.hpp"
#include "lib/credential_store.hpp"

namespace orvanne::shell {

void delete_secret(runtime::Invocation& call) {
    auto name = runtime::string_arg(call, "name");
    if (!name) return runtime::answer(call.reply, name.error());
    // The task owns its copy of the identifier and the name, so it needs nothing from the call's
    // arguments later.
    runtime::answer_from_blocking_pool(
        call, [service = call.app->context().config.identifier, name = std::move(*name)]() -> runtime::Result<runtime::Json> {
            if (auto removed = remove_secret(service, name); !removed) return removed.error();
            return runtime::Json(nullptr);
        });
}

}  // namespace orvanne::shell
