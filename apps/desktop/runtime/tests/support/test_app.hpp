#pragma once
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/app.hpp"
#include "core/core_manifests.hpp"
#include "core/dialog_facility.hpp"
#include "core/fs_manifest.hpp"
#include "support/fake_backend.hpp"

/// The fixture web build, embedded at build time.
orvanne::runtime::AssetData fixture_assets();

namespace orvanne::runtime::testing {

/// The main window's capability as a program would declare it: the core defaults and the
/// file-system permissions, confined to $DOCUMENT/Notes.
inline Capability main_capability() {
    Capability c;
    c.identifier = "main-window-access";
    c.windows = {"main"};
    c.local = true;
    c.permissions = {"core:default",       "fs:allow-exists",     "fs:allow-mkdir",  "fs:allow-read-dir",
                     "fs:allow-read-text-file", "fs:allow-remove", "fs:allow-stat",   "fs:allow-unwatch",
                     "fs:allow-watch",     "fs:allow-write-text-file", "fs:allow-write-file"};
    c.scopes["fs"].allow = {Json{{"path", "$DOCUMENT/Notes"}}, Json{{"path", "$DOCUMENT/Notes/**"}}};
    return c;
}

/// A context over the fixture assets with one window "main".
inline Context test_context() {
    Context context;
    context.config.product_name = "Test";
    context.config.version = "1.2.3";
    context.config.identifier = "org.example.test";
    WindowConfig main;
    main.title = "Test window";
    context.config.windows.push_back(main);
    context.assets = std::make_unique<AssetProvider>(fixture_assets());
    std::vector<PluginManifest> manifests = core_manifests();
    manifests.push_back(fs_manifest());
    manifests.push_back(dialog_manifest());
    context.authority = *AccessAuthority::resolve(std::move(manifests), {main_capability()});
    return context;
}

/// What one call answered.
struct Answer {
    bool ok = false;
    Json value;
    std::string error;
    std::string wire;  // the answer as the page receives it
};

/// An application on the fake backend, with helpers to call commands as a page would.
class TestApp {
public:
    explicit TestApp(AppBuilder builder = AppBuilder()) {
        auto backend = std::make_unique<FakeBackend>();
        backend_ = backend.get();
        auto built = builder.build(test_context(), std::move(backend), false);
        if (!built) throw std::runtime_error(built.error().message);
        app_ = std::move(*built);
        app_->run();
    }

    /// The bridge token the page script carries.
    std::string token() const {
        const std::string& script = backend_->settings_.page_script;
        const auto at = script.find("const token = '") + 15;
        return script.substr(at, script.find('\'', at) - at);
    }

    /// Calls a command and waits for its answer (main-thread posts are drained meanwhile).
    Answer call(const std::string& command, Json args = Json::object(), const std::string& window = "main",
                const std::string& url = "orvanne://localhost/index.html") {
        auto promise = std::make_shared<std::promise<Answer>>();
        auto future = promise->get_future();
        Reply reply([promise](Outcome outcome) {
            Json value = outcome.value_text ? Json::parse(*outcome.value_text) : outcome.value;
            promise->set_value({outcome.ok, std::move(value), outcome.error, reply_envelope(outcome)});
        });
        const Json message{{"token", token()}, {"cmd", command}, {"args", std::move(args)}};
        app_->on_page_call({window, url, message.dump(), std::move(reply)});
        // A bound only for a call that never answers, far above any answer on a loaded machine.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            if (future.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready) return future.get();
            backend_->drain();
        }
        throw std::runtime_error("no answer to " + command);
    }

    App& app() { return *app_; }
    FakeBackend& backend() { return *backend_; }

private:
    FakeBackend* backend_ = nullptr;
    std::unique_ptr<App> app_;
};

}  // namespace orvanne::runtime::testing
