#pragma once
#include <utility>

#include "core/app.hpp"
#include "core/invocation.hpp"

namespace orvanne::runtime {

/// Runs a command's blocking work (a job answering Result<Json>) on the blocking pool and answers
/// the call with its result there; a job that throws rejects with the failed task's text.
template <typename F>
void answer_from_blocking_pool(const Invocation& call, F job) {
    call.app->runtime().spawn_blocking_then(std::move(job),
                                            [reply = call.reply](Result<Json> result) { answer(reply, std::move(result)); });
}

}  // namespace orvanne::runtime
