#pragma once
#include <string>

#include "lib/pending_open.hpp"

namespace orvanne::shell {

/// The answer's JSON text: the pending OpenedFile in its JSON form, once; "null" when nothing is
/// pending or the lock is poisoned.
std::string take_opened_file(PendingOpen& state);

}  // namespace orvanne::shell
