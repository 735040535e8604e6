#pragma once
#include <thread>

namespace orvanne::runtime {

/// Loads Mesa's EGL library and software rasteriser on a thread of its own, so that WebKit, which
/// loads them on the main thread when the page's load starts, finds them loaded. Nothing happens
/// where the user points EGL or Mesa at other libraries, or where they are not found. The thread
/// is joined when the result is dropped.
std::jthread preload_software_gl();

}  // namespace orvanne::runtime
