/*
 * Builds the application context on a short-lived thread with a larger, fixed stack and hands it
 * to the caller. The two threads share a slot: the caller puts the assets in, the thread leaves
 * the context there, and the join orders that write before the caller's read. When the build fails
 * the slot stays empty, and the caller ends the process.
 */
#include "lib/context_thread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "core/os_error.hpp"
#include "lib/fatal_report.hpp"
#include "lib/generated_context.hpp"

namespace orvanne::shell {

namespace {

constexpr const char* kThreadName = "create-context";
constexpr const char* kFailedLine = "the generated application context failed during its creation";

// What the two threads share: the input, and the slot the result is left in.
struct ContextSlot {
    explicit ContextSlot(runtime::AssetProvider provider) : assets(provider) {}
    runtime::AssetProvider assets;
    std::optional<runtime::Context> context;
};

void* context_thread_main(void* raw) {
    // The argument points at the caller's own shared pointer, which lives until the join; the copy
    // gives this thread its share of the slot.
    std::shared_ptr<ContextSlot> slot(*static_cast<std::shared_ptr<ContextSlot>*>(raw));
    ::pthread_setname_np(::pthread_self(), kThreadName);
    // An exception leaving a thread's start routine would terminate the process, so a standard one
    // becomes a report and an empty slot.
    try {
        auto built = build_generated_context(slot->assets);
        if (!built) {
            write_fatal_report(built.error().message);
            return nullptr;
        }
        slot->context = std::move(*built);
    } catch (const std::exception& error) {
        write_fatal_report(error.what());
    }
    return nullptr;
}

}  // namespace

runtime::Context run_context_thread(runtime::AssetProvider assets) {
    auto slot = std::make_shared<ContextSlot>(assets);
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setstacksize(&attributes, kContextThreadStack);
    pthread_t thread;
    const int started = ::pthread_create(&thread, &attributes, &context_thread_main, &slot);
    ::pthread_attr_destroy(&attributes);
    // The pthread calls return the error number instead of setting errno, so the text is made from
    // the return value.
    if (started != 0) {
        write_fatal_report("unable to create thread with 8MiB stack: " + runtime::os_error_text(started));
        std::exit(kStartupFailureStatus);
    }
    if (const int joined = ::pthread_join(thread, nullptr); joined != 0) {
        write_fatal_report("failed to join the context thread: " + runtime::os_error_text(joined));
        std::exit(kStartupFailureStatus);
    }
    // The thread has already reported the cause; this adds one closing line before the exit.
    if (!slot->context) {
        std::fprintf(stderr, "%s\n", kFailedLine);
        std::exit(kStartupFailureStatus);
    }
    return std::move(*slot->context);
}

}  // namespace orvanne::shell
