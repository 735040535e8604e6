#pragma once
#include "core/invocation.hpp"

namespace orvanne::shell {

/// `get_secret` {name}: the stored value of the secret, or null when it has none.
void get_secret(runtime::Invocation& call);

}  // namespace orvanne::shell
