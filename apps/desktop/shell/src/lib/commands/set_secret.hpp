#pragma once
#include "core/invocation.hpp"

namespace orvanne::shell {

/// `set_secret` {name, value}: stores the value as the secret, replacing an older one; null.
void set_secret(runtime::Invocation& call);

}  // namespace orvanne::shell
