/*
 * Builds the application, starts it and routes page calls to the code that answers them.
 * AppBuilder collects the pieces and build hands them to App, whose start initialises the
 * facilities before the backend, because the backend receives the script they contribute to. A
 * call then enters at on_page_call, must carry the token placed in that script, and goes through
 * dispatch either to a facility, after the access check, or to the application's own handler.
 * Shutdown reaches the facilities while the event bus and the runtime still exist.
 */
#include "core/app.hpp"

#include <sys/random.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/core_facilities.hpp"
#include "core/page_bridge.hpp"
#include "core/start_trace.hpp"

namespace orvanne::runtime {

namespace {

constexpr std::size_t kMaxBlockingThreads = 64;
constexpr std::string_view kPluginPrefix = "plugin:";

// Gives 32 hexadecimal characters from 16 random bytes. The loop carries on after a short read and
// retries after an interrupted one, so the token is never built from a partly filled buffer.
std::string random_token() {
    unsigned char bytes[16] = {};
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n > 0) filled += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

// Sends page callbacks through the backend on the main thread.
class BackendPageLink final : public PageLink {
public:
    // Keeps a reference, not ownership: the backend must outlive the link, and the link must live
    // until its posted tasks have run, since they capture this.
    explicit BackendPageLink(Backend& backend) : backend_(backend) {}
    void deliver_text(const std::string& window_label, std::uint64_t callback_id, std::string text) override {
        // The lambda is mutable so that the task can move its text onward; a const capture would
        // force a copy.
        backend_.post([this, window_label, callback_id, text = std::move(text)]() mutable {
            backend_.deliver(window_label, callback_id, std::move(text));
        });
    }

private:
    Backend& backend_;
};

}  // namespace

std::string reply_envelope(const Outcome& outcome) {
    // The prepared text is spliced in unparsed, so it must already be valid JSON: the text [1]
    // gives {"ok":true,"value":[1]}.
    if (outcome.ok && outcome.value_text) return "{\"ok\":true,\"value\":" + *outcome.value_text + "}";
    const Json envelope = outcome.ok ? Json{{"ok", true}, {"value", outcome.value}}
                                     : Json{{"ok", false}, {"error", outcome.error}};
    // The replace handler turns invalid UTF-8 into the replacement character, where the default
    // handler would throw.
    return envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<std::string_view> reply_parts(std::string_view text, std::size_t max_bytes) {
    // A UTF-8 character has at most 4 bytes, so with this floor the step back below cannot reach
    // zero on valid text and each round makes progress. With a limit of 4, "abc€" (6 bytes) first
    // cuts at 4, inside the euro sign, steps back to 3, and gives "abc" and "€".
    max_bytes = std::max<std::size_t>(max_bytes, 4);
    std::vector<std::string_view> parts;
    while (text.size() > max_bytes) {
        std::size_t cut = max_bytes;
        // Back to the first byte of a character (continuation bytes are 10xxxxxx).
        while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        parts.push_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    // Always adds a last part, so empty text gives one empty part. The parts are views into the
    // caller's text and must not outlive it.
    parts.push_back(text);
    return parts;
}

// For id 7 and 3 parts this gives {"parts":3,"id":7}.
std::string reply_parts_marker(std::uint64_t id, std::size_t count) {
    return "{\"parts\":" + std::to_string(count) + ",\"id\":" + std::to_string(id) + "}";
}

// Members initialise in declaration order, so parts_ must stay declared first: the link
// dereferences its backend, which must not be null. hardware_concurrency may answer 0, hence the
// minimum of two workers.
App::App(Key, Parts parts)
    : parts_(std::move(parts)),
      token_(random_token()),
      link_(std::make_shared<BackendPageLink>(*parts_.backend)),
      events_(std::make_unique<EventBus>(link_)),
      runtime_(std::make_unique<AsyncRuntime>(std::max(2u, std::thread::hardware_concurrency()),
                                              kMaxBlockingThreads)) {
    // The framework's own facilities come after the registered ones.
    for (auto& core : core_facilities()) parts_.facilities.push_back(std::move(core));
}

App::~App() {
    // Also runs when start failed, so shutdown must cope with a facility whose initialize never
    // ran.
    for (auto& facility : parts_.facilities) facility->shutdown();
}

bool App::is_local_url(std::string_view url) {
    // The "://" is part of the comparison, so a longer scheme that merely begins with the same
    // letters does not match.
    const std::string prefix = std::string(kScheme) + "://";
    return url.substr(0, prefix.size()) == prefix;
}

Status App::start(bool automation) {
    // A peer that closes its end of a pipe or socket must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    for (auto& facility : parts_.facilities) {
        if (auto status = facility->initialize(*this); !status) return status;
    }
    // Facility scripts are gathered after every initialize has succeeded. The newline and
    // semicolon before each one keep it apart from a preceding script that ends in a comment or
    // without a semicolon.
    std::string script = page_bridge_script(kBridgeHandler, token_);
    for (const auto& facility : parts_.facilities) {
        const std::string extra = facility->page_script();
        if (!extra.empty()) script += "\n;" + extra;
    }
    prefetch_first_screen();
    BackendSettings settings{kScheme,          parts_.context.config.identifier, kBridgeHandler, std::move(script),
                             parts_.context.default_window_icon, automation};
    return parts_.backend->initialize(*this, std::move(settings));
}

void App::prefetch_first_screen() {
    std::vector<std::string> files;
    for (const WindowConfig& window : parts_.context.config.windows) {
        if (!window.create) continue;
        // Query and fragment are cut off to get the asset path: "index.html?x=1#top" becomes
        // "/index.html".
        const std::string page = "/" + window.url.substr(0, window.url.find_first_of("?#"));
        if (auto html = parts_.context.assets->get(page)) {
            for (std::string& file : first_screen_files(*html, page)) files.push_back(std::move(file));
        }
    }
    // With nothing to fetch the pointer stays null, and on_asset_request passes that null on to
    // serve_asset.
    if (!files.empty()) prefetch_ = std::make_unique<AssetPrefetch>(*parts_.context.assets, std::move(files));
}

int App::run() { return parts_.backend->run(); }

void App::run_to_exit() {
    const int status = parts_.backend->run();
    for (auto& facility : parts_.facilities) facility->shutdown();
    parts_.backend->close_windows();
    // _Exit does not flush stdio buffers, so pending output would be lost without this.
    std::fflush(nullptr);
    // Not through the destructors: they would wait for the blocking pool.
    std::_Exit(status);
}

void App::on_ready() {
    for (const WindowConfig& window : parts_.context.config.windows) {
        if (!window.create) continue;
        // A window that fails is reported and the rest are still created; the set-up hook runs
        // either way.
        if (auto status = parts_.backend->create_window(window); !status) {
            std::fprintf(stderr, "window %s: %s\n", window.label.c_str(), status.error().message.c_str());
        }
    }
    if (parts_.setup) parts_.setup(*this);
}

void App::on_page_reset(const std::string& window_label) {
    events_->forget_window(window_label);
    resources_.close_window(window_label);
}

Result<AssetResponse> App::on_asset_request(std::string_view url_path) {
    return serve_asset(*parts_.context.assets, url_path, prefetch_.get());
}

void App::focus_window(const std::string& label) {
    // The label is captured by value because the task may run after the caller's string is gone.
    parts_.backend->post([this, label] { parts_.backend->focus_window(label); });
}

std::optional<std::string> App::window_title(const std::string& label) { return parts_.backend->window_title(label); }

void App::on_page_call(PageCall call) {
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // the next test rejects it.
    Json message = Json::parse(call.message, nullptr, false);
    if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
        call.reply.reject("invalid bridge message");
        return;
    }
    const std::string command = message["cmd"].get<std::string>();
    trace_start("call", command);
    if (!message.contains("token") || message["token"] != token_) {
        call.reply.reject("Command " + command + " not allowed by ACL");
        return;
    }
    Invocation invocation{command,
                          message.contains("args") ? std::move(message["args"]) : Json::object(),
                          std::move(call.window_label),
                          is_local_url(call.page_url),
                          std::move(call.reply),
                          this};
    // An explicit null is treated like missing arguments, so handlers find an empty object in both
    // cases.
    if (invocation.args.is_null()) invocation.args = Json::object();
    dispatch(invocation);
}

void App::dispatch(Invocation& call) {
    const Reply reply = call.reply;  // kept to answer what the handlers leave
    // "plugin:fs|mkdir" is checked under its full text, then split into facility "fs" and name
    // "mkdir". The check comes before the lookup, so a refused page cannot learn whether the
    // command exists.
    if (call.command.substr(0, kPluginPrefix.size()) == kPluginPrefix) {
        if (auto allowed = parts_.context.authority.check(call.command, call.window_label, call.local_page); !allowed) {
            reply.reject(allowed.error().message);
            return;
        }
        const std::string rest = call.command.substr(kPluginPrefix.size());
        const auto bar = rest.find('|');
        if (bar != std::string::npos) {
            // Both views point into rest, so a handler that finishes its work later must copy the
            // name.
            const std::string_view facility = std::string_view(rest).substr(0, bar);
            const std::string_view name = std::string_view(rest).substr(bar + 1);
            for (auto& f : parts_.facilities) {
                // A facility that answers false passes the call on to the next one of the same
                // name; registered facilities come before the framework's own.
                if (f->name() == facility && f->handle(name, call)) return;
            }
        }
        reply.reject("Command " + call.command + " not found");
        return;
    }
    // The application's own commands have no entry in the access tables; being a local page is
    // their whole condition.
    if (!call.local_page) {
        reply.reject("Command " + call.command + " not allowed by ACL");
        return;
    }
    if (parts_.handler && parts_.handler(call)) return;
    reply.reject("Command " + call.command + " not found");
}

AppBuilder::AppBuilder() : state_(std::make_shared<StateTable>()) {}

AppBuilder& AppBuilder::plugin(std::unique_ptr<Facility> facility) {
    facilities_.push_back(std::move(facility));
    return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
    setup_ = std::move(hook);
    return *this;
}

AppBuilder& AppBuilder::invoke_handler(InvokeHandler handler) {
    handler_ = std::move(handler);
    return *this;
}

Result<std::unique_ptr<App>> AppBuilder::build(Context context, std::unique_ptr<Backend> backend, bool automation) {
    // Tested before anything is moved, so a failed call here leaves the builder intact. After this
    // point its facilities and hooks have been moved out, while the state table stays shared with
    // the App.
    if (!backend) return fail("no window-system backend");
    auto app = std::make_unique<App>(App::Key{}, App::Parts{std::move(context), std::move(facilities_), state_,
                                                            std::move(setup_), std::move(handler_),
                                                            std::move(backend)});
    if (auto status = app->start(automation); !status) return status.error();
    return app;
}

}  // namespace orvanne::runtime
