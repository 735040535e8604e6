/*
 * Fetches a secret on the blocking pool and answers with its text or null.
 */
#include "lib/commands/get_secret.hpp"

#include "core/blocking_answer.hpp"
#include "core/command_args.hpp"
#include "lib/credential_store.hpp"

namespace orvanne::shell {

void get_secret(runtime::Invocation& call) {
    auto name = runtime::string_arg(call, "name");
    if (!name) return runtime::answer(call.reply, name.error());
    runtime::answer_from_blocking_pool(
        call, [service = call.app->context().config.identifier, name = std::move(*name)]() -> runtime::Result<runtime::Json> {
            // There are two layers: a failed result is a store error, while an empty optional is a
            // successful lookup without usable text, which the page sees as null.
            auto found = read_secret(service, name);
            if (!found) return found.error();
            if (!*found) return runtime::Json(nullptr);
            return runtime::Json(std::move(**found));
        });
}

}  // namespace orvanne::shell
