#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/asset_prefetch.hpp"
#include "core/async_runtime.hpp"
#include "core/backend.hpp"
#include "core/context.hpp"
#include "core/event_bus.hpp"
#include "core/facility.hpp"
#include "core/invocation.hpp"
#include "core/page_link.hpp"
#include "core/resource_table.hpp"
#include "core/state_table.hpp"

namespace orvanne::runtime {

/// The application's command handler: handles a call of the program's own commands, or
/// answers false for a name it does not know.
using InvokeHandler = std::function<bool(Invocation&)>;
/// The set-up hook, run on the main thread when the windows exist and before any call is served.
using SetupHook = std::function<void(App&)>;

/// The built application: context, facilities, state, events, runtime and the backend.
class App final : public BackendHost {
public:
    /// The URL scheme of the application's own pages.
    static constexpr const char* kScheme = "orvanne";
    /// The bridge's message handler name in the page.
    static constexpr const char* kBridgeHandler = "orvanne";

    struct Parts {
        Context context;
        std::vector<std::unique_ptr<Facility>> facilities;
        std::shared_ptr<StateTable> state;
        SetupHook setup;
        InvokeHandler handler;
        std::unique_ptr<Backend> backend;
    };
    struct Key {
        explicit Key() = default;
    };
    App(Key, Parts parts);
    ~App() override;

    const Context& context() const { return parts_.context; }
    StateTable& state() { return *parts_.state; }
    EventBus& events() { return *events_; }
    AsyncRuntime& runtime() { return *runtime_; }
    ResourceTable& resources() { return resources_; }
    MainThread& main_thread() { return *parts_.backend; }
    std::shared_ptr<PageLink> page_link() { return link_; }

    /// The registered facility of a type, or null.
    template <typename T>
    T* facility() {
        for (auto& f : parts_.facilities) {
            if (auto* found = dynamic_cast<T*>(f.get())) return found;
        }
        return nullptr;
    }

    /// Asks a window to take the focus, from any thread; failures are ignored.
    void focus_window(const std::string& label);
    /// The native title of a window (main thread).
    std::optional<std::string> window_title(const std::string& label);
    /// Whether a page URL is one of the application's own pages.
    static bool is_local_url(std::string_view url);

    /// Runs the event loop; answers the exit status.
    int run();
    /// Runs the event loop, then ends the process with its status: the facilities shut down and
    /// the windows close, but blocking work still under way (a dialog nobody answers, a tool that
    /// still runs) is not waited for.
    [[noreturn]] void run_to_exit();

    // BackendHost
    void on_ready() override;
    void on_page_call(PageCall call) override;
    void on_page_reset(const std::string& window_label) override;
    Result<AssetResponse> on_asset_request(std::string_view url_path) override;

    /// Initialises the facilities in registration order and the backend.
    Status start(bool automation);

private:
    void dispatch(Invocation& call);
    // Starts decompressing the files that the windows' pages ask for first.
    void prefetch_first_screen();

    Parts parts_;
    std::string token_;
    std::shared_ptr<PageLink> link_;
    std::unique_ptr<EventBus> events_;
    ResourceTable resources_;
    std::unique_ptr<AsyncRuntime> runtime_;
    std::unique_ptr<AssetPrefetch> prefetch_;  // the first screen's files of the windows' pages
};

/// Puts an application together: facilities in order, managed state, set-up hook, command handler.
class AppBuilder {
public:
    AppBuilder();

    /// Registers a facility; they are initialised in the order registered.
    AppBuilder& plugin(std::unique_ptr<Facility> facility);
    /// Registers a value of managed state, looked up later by its type.
    template <typename T>
    AppBuilder& manage(std::shared_ptr<T> value) {
        state_->manage(std::move(value));
        return *this;
    }
    /// Installs the set-up hook.
    AppBuilder& setup(SetupHook hook);
    /// Installs the command handler.
    AppBuilder& invoke_handler(InvokeHandler handler);

    /// Builds the application with its context and window-system backend.
    Result<std::unique_ptr<App>> build(Context context, std::unique_ptr<Backend> backend, bool automation);

private:
    std::vector<std::unique_ptr<Facility>> facilities_;
    std::shared_ptr<StateTable> state_;
    SetupHook setup_;
    InvokeHandler handler_;
};

/// The JSON text a page's bridge receives for an answered call.
std::string reply_envelope(const Outcome& outcome);

/// Answers longer than this many bytes reach the page in parts, each in a task of its own, so
/// that taking in one long answer never blocks the page for long.
inline constexpr std::size_t kReplyPartBytes = 1 << 20;

/// An answer's text cut into parts of at most `max_bytes` (at least 4), never inside a UTF-8
/// character: joined again they give the text.
std::vector<std::string_view> reply_parts(std::string_view text, std::size_t max_bytes = kReplyPartBytes);

/// What the page receives in place of an answer sent in parts: the parts' count and their id.
std::string reply_parts_marker(std::uint64_t id, std::size_t count);

}  // namespace orvanne::runtime
