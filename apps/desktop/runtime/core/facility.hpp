#pragma once
#include <string>
#include <string_view>

#include "core/invocation.hpp"
#include "core/result.hpp"

namespace orvanne::runtime {

class App;

/// A facility of the framework registered on the builder; its commands are
/// "plugin:" + name + "|" + command and pass the access control first.
class Facility {
public:
    virtual ~Facility() = default;
    /// The facility's name in command names ("fs", "dialog", …).
    virtual std::string_view name() const = 0;
    /// Called once while the application is built, in registration order.
    virtual Status initialize(App&) { return Done{}; }
    /// Called once when the application ends, before its events, state and runtime go.
    virtual void shutdown() {}
    /// A script the page runs at document start after the bridge exists; empty for none.
    virtual std::string page_script() const { return {}; }
    /// Handles one admitted command; false when the facility has no such command.
    virtual bool handle(std::string_view, Invocation&) { return false; }
};

}  // namespace orvanne::runtime
