#include "gtk/gl_preload.hpp"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>

#include <cstdlib>

#include "core/render_node.hpp"

namespace orvanne::runtime {

namespace {

constexpr const char* kMesaEgl = "libEGL_mesa.so.0";
// Set by the user, these choose other EGL vendors or drivers than the ones loaded here.
constexpr const char* kChoiceVariables[] = {"__EGL_VENDOR_LIBRARY_FILENAMES", "__EGL_VENDOR_LIBRARY_DIRS",
                                            "LIBGL_DRIVERS_PATH"};

// The libraries stay loaded for the process's life: WebKit's own loading then only counts them.
void load_mesa() {
    void* egl = ::dlopen(kMesaEgl, RTLD_NOW | RTLD_LOCAL);
    if (!egl) return;
    link_map* map = nullptr;
    if (::dlinfo(egl, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return;
    if (auto driver = software_gl_driver(map->l_name)) ::dlopen(driver->c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

std::jthread preload_software_gl() {
    for (const char* name : kChoiceVariables) {
        if (std::getenv(name)) return {};
    }
    std::jthread thread(load_mesa);
    ::pthread_setname_np(thread.native_handle(), "gl-preload");
    return thread;
}

}  // namespace orvanne::runtime
