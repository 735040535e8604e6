#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace orvanne::runtime {

/// One named thread that runs jobs one after another, in the order queued.
class SerialQueue {
public:
    explicit SerialQueue(std::string thread_name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    /// Queues a job; callable from any thread.
    void push(std::function<void()> job);

private:
    void work();
    std::string name_;
    std::mutex mutex_;  // guards queue_ and stopping_
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace orvanne::runtime
