#pragma once
#include "core/json.hpp"
#include "lib/pending_open.hpp"

namespace orvanne::shell {

/// The pending OpenedFile in its JSON form, once; null when nothing is pending or the lock is poisoned.
runtime::Json take_opened_file(PendingOpen& state);

}  // namespace orvanne::shell
