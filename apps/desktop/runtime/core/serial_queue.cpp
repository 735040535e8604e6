/*
 * Runs pushed jobs on one worker thread, started by the constructor and joined by the destructor,
 * with a mutex and a condition variable between the two sides.
 */
#include "core/serial_queue.hpp"

#include <pthread.h>

namespace orvanne::runtime {

SerialQueue::SerialQueue(std::string thread_name) : name_(std::move(thread_name)), thread_([this] { work(); }) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    thread_.join();
}

void SerialQueue::push(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void SerialQueue::work() {
    ::pthread_setname_np(::pthread_self(), name_.substr(0, 15).c_str());
    std::unique_lock lock(mutex_);
    for (;;) {
        ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Empty after the wait means stopping, so jobs still queued at destruction run first.
        if (queue_.empty()) return;
        auto job = std::move(queue_.front());
        queue_.pop_front();
        // Unlocked while the job runs, so it may push further jobs itself.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace orvanne::runtime
