#pragma once
#include <string>
#include <utility>
#include <variant>

namespace orvanne::runtime {

/// An error travelling as a value: the text that becomes the page's rejection.
struct Error {
    std::string message;
};

/// A value or an `Error`; the runtime's one way to report failure.
template <typename T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const Error& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

/// The success of an operation that yields nothing.
struct Done {};

using Status = Result<Done>;

/// Builds a failed result from a message.
inline Error fail(std::string message) { return Error{std::move(message)}; }

}  // namespace orvanne::runtime
