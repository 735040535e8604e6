#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orvanne::shell {

// The user's secrets in the system's credential store (the Secret Service, through libsecret):
// one item per secret, found by its service (the application identifier) and its account (the
// secret's name). Calls block; a failure is the system's text, never the value.

/// Whether a name can name an item: an empty name or one holding a NUL character is refused
/// with a French text.
runtime::Status check_secret_name(std::string_view name);

/// The stored value, or nothing when no item exists or its data is not UTF-8 text.
runtime::Result<std::optional<std::string>> read_secret(const std::string& service, const std::string& account);

/// Stores the value, replacing the item's data when it exists.
runtime::Status write_secret(const std::string& service, const std::string& account, const std::string& value);

/// Removes the item; a missing one is no error.
runtime::Status remove_secret(const std::string& service, const std::string& account);

}  // namespace orvanne::shell
