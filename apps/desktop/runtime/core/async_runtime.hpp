#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/result.hpp"

namespace orvanne::runtime {

/// The async runtime: a fixed set of worker threads ("rt-worker") for tasks and a blocking
/// pool ("rt-blocking") that grows on demand for waits that would stall a worker.
class AsyncRuntime {
public:
    using Task = std::function<void()>;

    AsyncRuntime(std::size_t workers, std::size_t max_blocking_threads);
    ~AsyncRuntime();
    AsyncRuntime(const AsyncRuntime&) = delete;
    AsyncRuntime& operator=(const AsyncRuntime&) = delete;

    /// Runs a task on a worker thread; nobody keeps its handle.
    void spawn(Task task);

    /// Runs a blocking job on the blocking pool; the future carries its result or its exception.
    template <typename F>
    auto spawn_blocking(F job) -> std::future<decltype(job())> {
        auto packaged = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        auto future = packaged->get_future();
        blocking_.push([packaged] { (*packaged)(); });
        return future;
    }

    /// Runs a blocking job that answers a Result on the blocking pool and hands that result to
    /// `then` on the same thread; a job that throws hands on the failed task's error instead.
    /// No worker waits meanwhile.
    template <typename F, typename Then>
    void spawn_blocking_then(F job, Then then) {
        auto parts = std::make_shared<std::pair<F, Then>>(std::move(job), std::move(then));
        blocking_.push([parts] {
            auto run = [&]() -> decltype(parts->first()) {
                try {
                    return parts->first();
                } catch (const std::exception& error) {
                    return failed_task(error.what());
                } catch (...) {
                    return failed_task("unknown error");
                }
            };
            parts->second(run());
        });
    }

    /// The error of a blocking task that ended by an exception.
    static Error failed_task(const std::string& what) { return fail("the blocking task failed: " + what); }

private:
    class Pool {
    public:
        Pool(const char* thread_name, std::size_t max_threads, bool grow);
        ~Pool();
        void push(Task task);

    private:
        void work();
        const char* name_;
        std::size_t max_threads_;
        bool grow_;
        std::mutex mutex_;
        std::condition_variable ready_;
        std::deque<Task> queue_;
        std::vector<std::thread> threads_;
        std::size_t idle_ = 0;
        bool stopping_ = false;
    };

    Pool workers_;
    Pool blocking_;
};

}  // namespace orvanne::runtime
