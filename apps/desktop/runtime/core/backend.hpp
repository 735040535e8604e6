#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_config.hpp"
#include "core/asset_server.hpp"
#include "core/context.hpp"
#include "core/main_thread.hpp"
#include "core/reply.hpp"
#include "core/result.hpp"

namespace orvanne::runtime {

/// A command call as it arrives from a page's bridge.
struct PageCall {
    std::string window_label;
    std::string page_url;
    std::string message;  // the bridge's JSON text {token, cmd, args}
    Reply reply;
};

/// What a backend calls back into: the platform-free application.
class BackendHost {
public:
    virtual ~BackendHost() = default;
    /// The event loop is ready: create the windows, run the set-up hook (main thread).
    virtual void on_ready() = 0;
    /// A page called a command (main thread).
    virtual void on_page_call(PageCall call) = 0;
    /// A window's page started a new document: its listeners and resources end (main thread).
    virtual void on_page_reset(const std::string& window_label) = 0;
    /// A request of the application scheme (any thread).
    virtual Result<AssetResponse> on_asset_request(std::string_view url_path) = 0;
};

/// What the backend needs to know that is not in the window configuration.
struct BackendSettings {
    std::string scheme;       // the application's URL scheme
    std::string identifier;   // names the data directories
    std::string bridge_handler;
    std::string page_script;  // the bridge and the facilities' scripts
    RgbaImage default_icon;
    bool automation = false;  // driven by WebDriver
};

/// The window system and web view: the one place the runtime calls through to the platform.
class Backend : public MainThread {
public:
    /// Connects to the window system; fails when there is no display.
    virtual Status initialize(BackendHost& host, BackendSettings settings) = 0;
    /// Creates a window and loads its page (main thread).
    virtual Status create_window(const WindowConfig& window) = 0;
    /// Calls a page callback with a JSON text (main thread).
    virtual void deliver(const std::string& window_label, std::uint64_t callback_id, std::string json) = 0;
    /// Asks a window to take the focus; false when there is no such window (main thread).
    virtual bool focus_window(const std::string& window_label) = 0;
    /// The native title of a window (main thread).
    virtual std::optional<std::string> window_title(const std::string& window_label) = 0;
    /// Runs the event loop until the last window closes; answers the exit status.
    virtual int run() = 0;
    /// Closes every window that is still open (main thread, once the event loop has ended).
    virtual void close_windows() {}
};

}  // namespace orvanne::runtime
