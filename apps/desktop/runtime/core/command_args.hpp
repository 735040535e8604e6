#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/invocation.hpp"
#include "core/result.hpp"

namespace orvanne::runtime {

// Reading a command's arguments by key; a missing key or a value of the wrong type gives the
// argument error, which names the argument and the command.

/// The argument error text for one key of a command.
std::string argument_error(std::string_view command, std::string_view key, std::string_view problem);

/// A required string argument.
Result<std::string> string_arg(const Invocation& call, std::string_view key);
/// A required boolean argument.
Result<bool> bool_arg(const Invocation& call, std::string_view key);
/// A required unsigned integer argument.
Result<std::uint64_t> uint_arg(const Invocation& call, std::string_view key);
/// A required array of integers 0 to 255, as the bytes it holds.
Result<std::string> byte_array_arg(const Invocation& call, std::string_view key);
/// A required argument of any JSON type.
Result<Json> json_arg(const Invocation& call, std::string_view key);
/// An optional object argument; an absent or null one reads as the empty object.
Result<Json> object_arg_or_empty(const Invocation& call, std::string_view key);

}  // namespace orvanne::runtime
