#pragma once
#include "core/invocation.hpp"

namespace orvanne::shell {

/// `delete_secret` {name}: removes the secret; null, also when it had none.
void delete_secret(runtime::Invocation& call);

}  // namespace orvanne::shell
