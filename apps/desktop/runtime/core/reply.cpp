/*
 * Passes the outcome of a command call to its sender at most once: copies of a Reply share one
 * State, which lets the first answer through.
 */
#include "core/reply.hpp"

#include <atomic>

namespace orvanne::runtime {

namespace {
constexpr const char* kUnanswered = "command ended without an answer";
}

struct Reply::State {
    Sender sender;
    std::atomic<bool> answered{false};

    void send(Outcome outcome) {
        // The exchange is atomic, so of several threads answering at once just one goes on.
        if (answered.exchange(true)) return;
        sender(std::move(outcome));
    }
    ~State() {
        // A sender that throws here would end the program, since destructors are noexcept.
        if (!answered.load()) send({false, nullptr, kUnanswered});
    }
};

Reply::Reply(Sender sender) : state_(std::make_shared<State>()) { state_->sender = std::move(sender); }

void Reply::resolve(Json value) const { state_->send({true, std::move(value), {}}); }

void Reply::resolve_text(std::string json_text) const {
    state_->send({true, nullptr, {}, std::move(json_text)});
}

void Reply::reject(std::string error) const { state_->send({false, nullptr, std::move(error)}); }

bool Reply::answered() const { return state_->answered.load(); }

}  // namespace orvanne::runtime
