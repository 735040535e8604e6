#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/json.hpp"

namespace orvanne::runtime {

/// The answer to one command call: a JSON value or a plain-string rejection.
struct Outcome {
    bool ok = false;
    Json value;
    std::string error;
    std::optional<std::string> value_text = std::nullopt;  // the value in its JSON text form, sent as it is
};

/// The means to answer one command call, once, from any thread. Copies share the call; when the
/// last copy goes without an answer the call is rejected, so a page promise never hangs.
class Reply {
public:
    using Sender = std::function<void(Outcome)>;

    explicit Reply(Sender sender);

    /// Answers with a value; later answers are ignored.
    void resolve(Json value) const;
    /// Answers with a value already in its JSON text form, sent as it is (its keys keep their order).
    void resolve_text(std::string json_text) const;
    /// Rejects with a text; later answers are ignored.
    void reject(std::string error) const;
    /// Whether the call has been answered.
    bool answered() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace orvanne::runtime
