/*
 * Claims the application's endpoint during initialize and then either ends this process, carries
 * on without the feature, or starts a thread that serves later launches. The thread loops over
 * accept_launch and decode_launch and runs the callback itself, so the callback must cope with
 * being called off the initializing thread. An eventfd carries the stop request from shutdown to
 * that thread.
 */
#include "core/single_instance_facility.hpp"

#include <pthread.h>
#include <sys/eventfd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "core/app.hpp"
#include "core/process_args.hpp"
#include "core/utf8.hpp"

namespace orvanne::runtime {

namespace {

constexpr const char* kThreadName = "single-instance";

// This launch's message; arguments that are not UTF-8 travel in a lossy form, so that the rest still does.
std::string own_launch() {
    SingleInstanceMessage message;
    const std::string cwd = current_directory();
    // A directory that is not UTF-8 is sent as empty, since decode_launch would reject the whole
    // message otherwise.
    if (is_valid_utf8(cwd)) message.cwd = cwd;
    for (const std::string& arg : process_arguments()) message.args.push_back(to_utf8_lossy(arg));
    return encode_launch(message);
}

}  // namespace

SingleInstanceFacility::~SingleInstanceFacility() { shutdown(); }

Status SingleInstanceFacility::initialize(App& app) {
    path_ = single_instance_path(app.context().config.identifier, std::getenv("XDG_RUNTIME_DIR"));
    claim_ = claim_endpoint(path_, own_launch());
    switch (claim_.kind) {
        case EndpointClaim::Kind::HandedOver:
            std::fflush(nullptr);
            // Ends the process from within initialize: exit does not unwind the stack, so the
            // callers' local objects are not destroyed.
            std::exit(kHandedOverStatus);
        case EndpointClaim::Kind::Unavailable:
            return Done{};  // every launch runs as a first one
        case EndpointClaim::Kind::Listening:
            break;
    }
    stop_.reset(::eventfd(0, EFD_CLOEXEC));
    // Without this descriptor the thread could not be woken for the join, so the endpoint is given
    // back and the application starts without a listener.
    if (!stop_) {
        release_endpoint(path_, claim_);
        claim_ = {};
        return Done{};
    }
    listener_ = std::thread([this, &app] { serve(app); });
    return Done{};
}

void SingleInstanceFacility::serve(App& app) {
    ::pthread_setname_np(::pthread_self(), kThreadName);
    std::string bytes;
    for (;;) {
        const Accepted accepted = accept_launch(claim_.listener.get(), stop_.get(), bytes);
        if (accepted == Accepted::Stopped) return;
        if (accepted != Accepted::Message) continue;
        auto message = decode_launch(bytes);
        if (!message) continue;
        // An exception leaving a thread function terminates the process; a std::exception is
        // logged here and the next launch is served.
        try {
            callback_(app, std::move(message->args), std::move(message->cwd));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: the callback failed: %s\n", kThreadName, error.what());
        }
    }
}

void SingleInstanceFacility::shutdown() {
    if (listener_.joinable()) {
        const std::uint64_t one = 1;
        // Nothing reads the counter back, so the descriptor stays readable and stops accept_launch
        // in either of its polls.
        [[maybe_unused]] const auto written = ::write(stop_.get(), &one, sizeof one);
        // Waits for a running callback too, and must come before claim_ is reset, as the thread
        // reads its listener. It follows that shutdown must not be called from the callback.
        listener_.join();
    }
    if (claim_.kind == EndpointClaim::Kind::Listening) {
        release_endpoint(path_, claim_);
        // Back to Unavailable, so the destructor's second shutdown finds nothing to do.
        claim_ = {};
    }
}

}  // namespace orvanne::runtime
