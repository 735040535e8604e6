#pragma once
#include <functional>

namespace orvanne::runtime {

/// Hands work to the main thread, which runs it in the order posted.
class MainThread {
public:
    virtual ~MainThread() = default;
    /// Queues a job for the main thread; callable from any thread.
    virtual void post(std::function<void()> job) = 0;
};

}  // namespace orvanne::runtime
