#pragma once
#include "core/invocation.hpp"

namespace orvanne::shell {

/// The program's command handler: runs the command the call names, or answers false for a
/// name it does not know (the framework then rejects it with "Command … not found").
bool invoke_handler(runtime::Invocation& call);

}  // namespace orvanne::shell
