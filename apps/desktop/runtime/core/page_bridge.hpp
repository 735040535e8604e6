#pragma once
#include <string>
#include <string_view>

namespace orvanne::runtime {

/// The name under which the page finds the bridge.
inline constexpr std::string_view kBridgeGlobal = "__ORVANNE_BRIDGE__";

/// The script injected at document start in the top frame of the application's own pages:
/// it defines window.__ORVANNE_BRIDGE__ (invoke, callback, forget) over the web view's message
/// handler, signing each call with the session token so that no other frame can speak for it.
std::string page_bridge_script(std::string_view handler_name, std::string_view token);

}  // namespace orvanne::runtime
