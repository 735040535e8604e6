/*
 * Stands in for a real display in tests. Jobs posted from any thread wait in a queue until the
 * test runs them on its own thread through drain or run, and what would have reached a page or
 * window is recorded for the test to inspect. One mutex covers the queue, the count of jobs run
 * and the deliveries.
 */
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/backend.hpp"

namespace orvanne::runtime::testing {

/// A backend without a display: posts queue up until the test drains them, deliveries are recorded.
class FakeBackend final : public Backend {
public:
    struct Delivery {
        std::string window_label;
        std::uint64_t callback_id;
        Json message;
        std::string text;  // the message as the page receives it
    };

    void post(std::function<void()> job) override {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        posted_.notify_all();
    }
    Status initialize(BackendHost& host, BackendSettings settings) override {
        // The host is borrowed, so it must outlive this backend, and run needs this call to have
        // come first.
        host_ = &host;
        settings_ = std::move(settings);
        return Done{};
    }
    Status create_window(const WindowConfig& window) override {
        windows_.push_back(window);
        return Done{};
    }
    void deliver(const std::string& label, std::uint64_t id, std::string json) override {
        std::lock_guard lock(mutex_);
        deliveries_.push_back({label, id, Json::parse(json), json});
    }
    bool focus_window(const std::string& label) override {
        focused_.push_back(label);
        return true;
    }
    std::optional<std::string> window_title(const std::string& label) override {
        for (const auto& w : windows_) {
            if (w.label == label) return w.title;
        }
        return std::nullopt;
    }
    int run() override {
        // The host hears that it is ready before the queue is emptied, so jobs it posts meanwhile
        // run in the same pass. Then run returns instead of waiting for more.
        host_->on_ready();
        drain();
        return 0;
    }

    /// Runs the posted jobs, once at least `at_least` of them in all have come (a bound only for
    /// jobs that never come).
    void drain(std::size_t at_least = 0) {
        std::unique_lock lock(mutex_);
        // Jobs already run count too: after two, drain(3) waits for one more in the queue. When
        // the time runs out, whatever has come is still run.
        posted_.wait_for(lock, std::chrono::seconds(30), [&] { return ran_ + jobs_.size() >= at_least; });
        while (!jobs_.empty()) {
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            ++ran_;
            // The lock is released while the job runs, because the job may itself post or deliver,
            // which takes the same mutex. Jobs it adds are picked up by this loop.
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::vector<Delivery> deliveries() {
        // Gives back a copy made under the lock, so the test can read it while further deliveries
        // arrive.
        std::lock_guard lock(mutex_);
        return deliveries_;
    }

    BackendHost* host_ = nullptr;
    BackendSettings settings_;
    std::vector<WindowConfig> windows_;
    std::vector<std::string> focused_;

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> jobs_;
    // Never reset, so the number given to drain counts from the backend's creation.
    std::size_t ran_ = 0;
    std::vector<Delivery> deliveries_;
};

}  // namespace orvanne::runtime::testing
