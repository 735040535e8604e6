/*
 * Runs queued tasks on two thread pools that share one implementation: one starts all its threads
 * at once, the other adds them as work piles up. Each pool guards its queue and counters with its
 * own mutex, and its threads loop in work until the pool stops and the queue is empty.
 */
#include "core/async_runtime.hpp"

#include <pthread.h>

#include <cstdio>
#include <exception>

namespace orvanne::runtime {

AsyncRuntime::AsyncRuntime(std::size_t workers, std::size_t max_blocking_threads)
    : workers_("rt-worker", workers, false), blocking_("rt-blocking", max_blocking_threads, true) {}

// Members are destroyed in reverse order, so the blocking pool finishes first, while its jobs can
// still spawn tasks on the workers.
AsyncRuntime::~AsyncRuntime() = default;

void AsyncRuntime::spawn(Task task) { workers_.push(std::move(task)); }

AsyncRuntime::Pool::Pool(const char* thread_name, std::size_t max_threads, bool grow)
    : name_(thread_name), max_threads_(max_threads == 0 ? 1 : max_threads), grow_(grow) {
    if (!grow_) {
        for (std::size_t i = 0; i < max_threads_; ++i) threads_.emplace_back([this] { work(); });
    }
}

AsyncRuntime::Pool::~Pool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    // Joining waits for the queued tasks as well, because a thread leaves only when the queue is
    // empty.
    for (auto& thread : threads_) thread.join();
}

void AsyncRuntime::Pool::push(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        // A notified thread counts as idle until it wakes and takes its task. With one idle
        // thread, a first push starts none, but a second push before it wakes makes the queue 2
        // and starts another.
        if (grow_ && idle_ < queue_.size() && threads_.size() < max_threads_) {
            threads_.emplace_back([this] { work(); });
        }
    }
    ready_.notify_one();
}

void AsyncRuntime::Pool::work() {
    ::pthread_setname_np(::pthread_self(), name_);
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (queue_.empty()) return;  // stopping, and nothing left to run
        Task task = std::move(queue_.front());
        queue_.pop_front();
        // Tasks run unlocked, so others can run beside them and a task can itself push.
        lock.unlock();
        try {
            task();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: a task failed: %s\n", name_, error.what());
        }
        lock.lock();
    }
}

}  // namespace orvanne::runtime
