/*
 * Answers the framework's own page commands by looking them up in per-facility tables of plain
 * functions. TableFacility::handle finds the function, runs it and passes its result to the reply
 * before returning. The functions keep no state of their own: they read their arguments with the
 * command_args readers and reach the context, events, windows and resources through call.app. An
 * argument error returns before anything in the App is changed.
 */
#include "core/core_facilities.hpp"

#include <map>

#include "core/app.hpp"
#include "core/command_args.hpp"

namespace orvanne::runtime {

namespace {

using Command = Result<Json> (*)(Invocation&);

// A facility whose commands all answer inline from a table.
class TableFacility final : public Facility {
public:
    TableFacility(std::string name, std::map<std::string, Command, std::less<>> commands)
        : name_(std::move(name)), commands_(std::move(commands)) {}
    std::string_view name() const override { return name_; }
    // An unknown command returns false with the reply untouched. True means that the reply was
    // used, also when the command itself failed.
    bool handle(std::string_view command, Invocation& call) override {
        const auto found = commands_.find(command);
        if (found == commands_.end()) return false;
        answer(call.reply, found->second(call));
        return true;
    }

private:
    std::string name_;
    // std::less<> lets find take the string_view as it is, without building a std::string key.
    std::map<std::string, Command, std::less<>> commands_;
};

constexpr const char* kFrameworkVersion = "1.0.0";

Result<Json> app_name(Invocation& call) { return Json(call.app->context().config.product_name); }
Result<Json> app_version(Invocation& call) { return Json(call.app->context().config.version); }
Result<Json> app_identifier(Invocation& call) { return Json(call.app->context().config.identifier); }
Result<Json> framework_version(Invocation&) { return Json(kFrameworkVersion); }

Result<Json> event_listen(Invocation& call) {
    auto event = string_arg(call, "event");
    if (!event) return event.error();
    auto handler = uint_arg(call, "handler");
    if (!handler) return handler.error();
    // The listener belongs to the calling window: its label comes from the call, not from the
    // page's arguments.
    auto id = call.app->events().listen(*event, call.window_label, *handler);
    if (!id) return id.error();
    return Json(*id);
}

Result<Json> event_unlisten(Invocation& call) {
    auto event = string_arg(call, "event");
    if (!event) return event.error();
    auto id = uint_arg(call, "eventId");
    if (!id) return id.error();
    // Unlistening an id that is already gone still answers null, as the bus reports nothing back.
    call.app->events().unlisten(*event, *id);
    return Json(nullptr);
}

Result<Json> emit(Invocation& call, std::optional<std::string> target) {
    auto event = string_arg(call, "event");
    if (!event) return event.error();
    // Json's value() throws when the arguments are not an object; string_arg above has already
    // refused that case, so it has to run first. Without a payload the listeners get null.
    const Json payload = call.args.value("payload", Json());
    if (auto sent = call.app->events().emit(*event, payload, std::move(target)); !sent) return sent.error();
    return Json(nullptr);
}

Result<Json> event_emit(Invocation& call) { return emit(call, std::nullopt); }

// A target without a string label widens the emit to every listener of the event: {"label":
// "main"} reaches only the listeners of main, while {} or no target reaches all. A target that is
// neither an object nor null is an error.
Result<Json> event_emit_to(Invocation& call) {
    auto target = object_arg_or_empty(call, "target");
    if (!target) return target.error();
    const auto label = target->find("label");
    return emit(call, label != target->end() && label->is_string() ? std::optional(label->get<std::string>())
                                                                   : std::nullopt);
}

Result<Json> window_title(Invocation& call) {
    const auto title = call.app->window_title(call.window_label);
    if (!title) return fail("window not found");
    return Json(*title);
}

Result<Json> resources_close(Invocation& call) {
    auto rid = uint_arg(call, "rid");
    if (!rid) return rid.error();
    if (!call.app->resources().close(*rid, call.window_label)) {
        return fail("resource id " + std::to_string(*rid) + " is invalid");
    }
    return Json(nullptr);
}

}  // namespace

// The table keys are bare command names, the part after "|" in a name such as
// "plugin:event|emit_to". Each call builds new facilities, which the caller owns.
std::vector<std::unique_ptr<Facility>> core_facilities() {
    std::vector<std::unique_ptr<Facility>> out;
    out.push_back(std::make_unique<TableFacility>(
        "app", std::map<std::string, Command, std::less<>>{{"name", app_name},
                                                           {"version", app_version},
                                                           {"identifier", app_identifier},
                                                           {"framework_version", framework_version}}));
    out.push_back(std::make_unique<TableFacility>(
        "event", std::map<std::string, Command, std::less<>>{{"listen", event_listen},
                                                             {"unlisten", event_unlisten},
                                                             {"emit", event_emit},
                                                             {"emit_to", event_emit_to}}));
    out.push_back(std::make_unique<TableFacility>(
        "window", std::map<std::string, Command, std::less<>>{{"title", window_title}}));
    out.push_back(std::make_unique<TableFacility>(
        "resources", std::map<std::string, Command, std::less<>>{{"close", resources_close}}));
    return out;
}

}  // namespace orvanne::runtime
