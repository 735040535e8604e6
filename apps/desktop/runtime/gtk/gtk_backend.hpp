#pragma once
#include <memory>

#include "core/backend.hpp"

namespace orvanne::runtime {

/// The GTK 3 and WebKitGTK 4.1 backend: windows with web views, the application scheme, the
/// bridge's message handler and the main loop.
std::unique_ptr<Backend> make_gtk_backend();

}  // namespace orvanne::runtime
