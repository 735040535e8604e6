#pragma once
#include <atomic>
#include <future>
#include <memory>
#include <utility>

#include "core/result.hpp"

namespace orvanne::runtime {

/// The text of a receive whose every sender went without sending.
inline constexpr const char* kClosedChannel = "receiving on a closed channel";

/// The sending end of a one-message channel. Copies share the channel; when the last copy goes
/// without a send, the receiver learns that the channel closed.
template <typename T>
class OneShotSender {
public:
    explicit OneShotSender(std::shared_ptr<std::promise<T>> promise) : state_(std::make_shared<State>()) {
        state_->promise = std::move(promise);
    }

    /// Sends the one message; false when it was sent already.
    bool send(T value) const {
        if (state_->sent.exchange(true)) return false;
        state_->promise->set_value(std::move(value));
        return true;
    }

private:
    struct State {
        std::shared_ptr<std::promise<T>> promise;
        std::atomic<bool> sent{false};
    };
    std::shared_ptr<State> state_;
};

/// The receiving end of a one-message channel.
template <typename T>
class OneShotReceiver {
public:
    explicit OneShotReceiver(std::future<T> future) : future_(std::move(future)) {}

    /// Blocks until the message arrives; the closed-channel error when no sender is left.
    Result<T> wait() {
        try {
            return future_.get();
        } catch (const std::future_error&) {
            return fail(kClosedChannel);
        }
    }

private:
    std::future<T> future_;
};

/// A channel that carries one message from any thread to one receiver.
template <typename T>
std::pair<OneShotSender<T>, OneShotReceiver<T>> oneshot() {
    auto promise = std::make_shared<std::promise<T>>();
    OneShotReceiver<T> receiver(promise->get_future());
    return {OneShotSender<T>(std::move(promise)), std::move(receiver)};
}

}  // namespace orvanne::runtime
