#pragma once
#include <string>

#include "core/json.hpp"
#include "core/reply.hpp"

namespace orvanne::runtime {

class App;

/// One command call of a page: its name, its JSON object of arguments, the calling window and
/// page, and the means to answer.
struct Invocation {
    std::string command;
    Json args;
    std::string window_label;
    bool local_page = false;
    Reply reply;
    App* app = nullptr;
};

}  // namespace orvanne::runtime

#include "core/result.hpp"

namespace orvanne::runtime {

/// The one place a command's result becomes the page's answer or rejection text.
inline void answer(const Reply& reply, Result<Json> result) {
    if (result) reply.resolve(std::move(*result));
    else reply.reject(result.error().message);
}

}  // namespace orvanne::runtime
