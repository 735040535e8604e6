/*
 * Reads, writes and removes secrets through libsecret's synchronous calls. Each operation checks
 * the name first, then addresses the item by the same schema and the same two attributes, so a
 * value is found again only under the service and account it was written with. GLib errors go
 * straight into owning pointers and come out as the program's own errors.
 */
#include "lib/credential_store.hpp"

#include <libsecret/secret.h>

#include <memory>

#include "core/utf8.hpp"

namespace orvanne::shell {

namespace {

constexpr const char* kServiceAttribute = "service";
constexpr const char* kAccountAttribute = "account";
constexpr const char* kContentType = "text/plain";
constexpr const char* kEmptyName = "Nom de secret vide";
constexpr const char* kNulInName = "Nom de secret invalide : il contient un caractère nul";

// The entry with a null name ends the attribute list. The flag makes lookups compare attributes
// only, so an item stored under another schema name matches too.
const SecretSchema* item_schema() {
    static const SecretSchema schema = {
        "org.freedesktop.Secret.Generic",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {{kServiceAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
         {kAccountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// A GLib call that fails hands its error to the caller, who must free it; this lets a unique_ptr
// do so on every return path.
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// Gives up one reference; libsecret frees the value with the last one.
struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

// The system's text of a failure, or its code when the text is empty.
runtime::Error store_error(const GError* error) {
    // write_secret comes here without an error when the store call just returns FALSE.
    if (!error) return runtime::fail("unknown credential store error");
    if (error->message && *error->message) return runtime::fail(error->message);
    return runtime::fail(std::to_string(error->code));
}

}  // namespace

runtime::Status check_secret_name(std::string_view name) {
    if (name.empty()) return runtime::fail(kEmptyName);
    // The store takes names as C strings: "a\0b" would be the item "a".
    if (name.find('\0') != std::string_view::npos) return runtime::fail(kNulInName);
    return runtime::Done{};
}

runtime::Result<std::optional<std::string>> read_secret(const std::string& service, const std::string& account) {
    if (auto valid = check_secret_name(account); !valid) return valid.error();
    GError* raw_error = nullptr;
    // The binary variant returns the data with its length, so a value holding NUL bytes is read
    // whole. The last nullptr ends the variable list of attributes.
    ValuePtr value(secret_password_lookup_binary_sync(item_schema(), nullptr, &raw_error, kServiceAttribute,
                                                      service.c_str(), kAccountAttribute, account.c_str(), nullptr));
    ErrorPtr error(raw_error);
    // A null value alone cannot tell a failure from a missing item, so the error is looked at
    // first.
    if (error) return store_error(error.get());
    if (!value) return std::optional<std::string>();
    gsize length = 0;
    const gchar* data = secret_value_get(value.get(), &length);
    std::string text(data, length);
    if (!runtime::is_valid_utf8(text)) return std::optional<std::string>();
    return std::optional<std::string>(std::move(text));
}

runtime::Status write_secret(const std::string& service, const std::string& account, const std::string& value) {
    if (auto valid = check_secret_name(account); !valid) return valid.error();
    // The size is passed explicitly, so libsecret does not stop at a NUL inside the value.
    ValuePtr secret(secret_value_new(value.data(), static_cast<gssize>(value.size()), kContentType));
    // The label is what credential managers display, such as "org.example.test token"; lookups go
    // by the attributes and ignore it.
    const std::string label = service + " " + account;
    GError* raw_error = nullptr;
    const gboolean stored = secret_password_store_binary_sync(
        item_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.get(), nullptr, &raw_error,
        kServiceAttribute, service.c_str(), kAccountAttribute, account.c_str(), nullptr);
    ErrorPtr error(raw_error);
    if (!stored || error) return store_error(error.get());
    return runtime::Done{};
}

runtime::Status remove_secret(const std::string& service, const std::string& account) {
    if (auto valid = check_secret_name(account); !valid) return valid.error();
    GError* raw_error = nullptr;
    // The returned flag is ignored because FALSE also means that nothing matched; only the error
    // marks a failure.
    secret_password_clear_sync(item_schema(), nullptr, &raw_error, kServiceAttribute, service.c_str(),
                               kAccountAttribute, account.c_str(), nullptr);
    ErrorPtr error(raw_error);
    if (error) return store_error(error.get());
    return runtime::Done{};
}

}  // namespace orvanne::shell
