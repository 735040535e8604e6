/*
 * Turns values of a call's JSON arguments into C++ types, or into an error that names the key and
 * the command. Each reader of a required argument goes through lookup and then checks the JSON
 * type before converting, so a wrong type gives an error result and not a JSON exception. Only
 * object_arg_or_empty searches by itself, because absence is no error there.
 */
#include "core/command_args.hpp"

namespace orvanne::runtime {

namespace {

// Null counts as missing, so {"path": null} fails like {}. The pointer leads into call.args and
// holds only while those arguments stay unchanged.
Result<const Json*> lookup(const Invocation& call, std::string_view key) {
    if (!call.args.is_object()) return fail(argument_error(call.command, key, "the arguments are not an object"));
    const auto found = call.args.find(key);
    if (found == call.args.end() || found->is_null()) {
        return fail(argument_error(call.command, key, "missing required key " + std::string(key)));
    }
    return &*found;
}

}  // namespace

std::string argument_error(std::string_view command, std::string_view key, std::string_view problem) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " +
           std::string(problem);
}

Result<std::string> string_arg(const Invocation& call, std::string_view key) {
    auto value = lookup(call, key);
    if (!value) return value.error();
    if (!(*value)->is_string()) return fail(argument_error(call.command, key, "expected a string"));
    return (*value)->get<std::string>();
}

Result<bool> bool_arg(const Invocation& call, std::string_view key) {
    auto value = lookup(call, key);
    if (!value) return value.error();
    if (!(*value)->is_boolean()) return fail(argument_error(call.command, key, "expected a boolean"));
    return (*value)->get<bool>();
}

Result<std::uint64_t> uint_arg(const Invocation& call, std::string_view key) {
    auto value = lookup(call, key);
    if (!value) return value.error();
    // Read as signed 64-bit, an unsigned value from 2^63 up comes out negative, so the accepted
    // range is 0 to 2^63 - 1. A float such as 3.0 is refused too.
    if (!(*value)->is_number_integer() || (*value)->get<std::int64_t>() < 0) {
        return fail(argument_error(call.command, key, "expected a non-negative integer"));
    }
    return (*value)->get<std::uint64_t>();
}

Result<std::string> byte_array_arg(const Invocation& call, std::string_view key) {
    auto value = lookup(call, key);
    if (!value) return value.error();
    const Json& array = **value;
    if (!array.is_array()) return fail(argument_error(call.command, key, "expected an array of bytes"));
    std::string bytes;
    bytes.reserve(array.size());
    for (const Json& element : array) {
        // The first bad element fails the whole argument: [72, 105] gives "Hi", [72, 256] gives an
        // error and no partial bytes.
        if (!element.is_number_integer() || element.get<std::int64_t>() < 0 || element.get<std::int64_t>() > 255) {
            return fail(argument_error(call.command, key, "expected integers from 0 to 255"));
        }
        bytes += static_cast<char>(element.get<std::int64_t>());
    }
    return bytes;
}

Result<Json> json_arg(const Invocation& call, std::string_view key) {
    auto value = lookup(call, key);
    if (!value) return value.error();
    return **value;
}

Result<Json> object_arg_or_empty(const Invocation& call, std::string_view key) {
    // Arguments that are not an object at all also read as empty here, while lookup refuses them.
    if (call.args.is_object()) {
        const auto found = call.args.find(key);
        if (found != call.args.end() && !found->is_null()) {
            if (!found->is_object()) return fail(argument_error(call.command, key, "expected an object"));
            return *found;
        }
    }
    return Json::object();
}

}  // namespace orvanne::runtime
