/*
 * Answers the page's file-system commands. handle takes a call whose name is in kCommands and
 * queues a copy of it; on the queue, run reads the arguments, has resolve check the paths against
 * the scope, and lets fsops or FsWatcher do the work, and the outcome goes to the reply.
 * initialize must succeed first: it builds the scope that resolve dereferences without a check,
 * and after it the queue, without which handle declines. A watch outlives its call as a resource,
 * which unwatch closes by id.
 */
#include "core/fs_facility.hpp"

#include <cstdlib>
#include <set>

#include "core/app.hpp"
#include "core/base64.hpp"
#include "core/channel.hpp"
#include "core/command_args.hpp"
#include "core/fs_ops.hpp"
#include "core/fs_watcher.hpp"
#include "core/utf8.hpp"

namespace orvanne::runtime {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDocumentBase = "Document";
// A text read that would have to guess at bytes fails instead: a caller that takes the text as
// the file's content would otherwise replace them when it writes the text back.
constexpr const char* kInvalidUtf8 = "stream did not contain valid UTF-8";

// A name added here also needs a branch in run. std::less<> lets handle look up a string_view
// without building a string.
const std::set<std::string, std::less<>> kCommands = {"mkdir",     "read_dir",   "stat",   "read_text_file",
                                                      "write_text_file", "write_file", "exists", "remove",
                                                      "watch",     "unwatch"};

// Sole owner of the watcher, so destroying the resource destroys the watcher with it.
class WatchResource final : public Resource {
public:
    explicit WatchResource(std::unique_ptr<FsWatcher> watcher) : watcher_(std::move(watcher)) {}

private:
    std::unique_ptr<FsWatcher> watcher_;
};

// Compares the paths as text, without the disk. With base /home/u/Documents,
// /home/u/Documents/a/b.md gives a/b.md and /home/u/x gives ../x. Where no relative form exists,
// as between an absolute and a relative path, the full path is returned.
std::string relative_to(const fs::path& path, const fs::path& base) {
    const fs::path relative = path.lexically_relative(base);
    return relative.empty() ? path.generic_string() : relative.generic_string();
}

// Accepts two encodings of the same bytes: the text "SGk=" and the list [72, 105] both give "Hi".
// An empty list gives an empty string.
Result<std::string> bytes_arg(const Invocation& call) {
    auto data = json_arg(call, "data");
    if (!data) return data.error();
    if (data->is_string()) {
        auto decoded = base64_decode(data->get<std::string>());
        if (!decoded) return fail(argument_error(call.command, "data", "invalid base64"));
        return *decoded;
    }
    if (data->is_array()) {
        std::string bytes;
        bytes.reserve(data->size());
        for (const Json& item : *data) {
            // The type is tested first because get would throw on text. An unsigned value beyond
            // the int64 range comes out negative here and so is refused as well.
            if (!item.is_number_integer() || item.get<std::int64_t>() < 0 || item.get<std::int64_t>() > 255) {
                return fail(argument_error(call.command, "data", "expected bytes 0 to 255"));
            }
            bytes += static_cast<char>(item.get<std::uint64_t>());
        }
        return bytes;
    }
    return fail(argument_error(call.command, "data", "expected base64 text or a list of bytes"));
}

// A missing key, null, 1 or "true" all count as false; only a JSON true switches an option on.
bool option_flag(const Json& options, const char* key) {
    const auto found = options.find(key);
    return found != options.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

std::optional<std::string> expand_scope_path(std::string_view path, const fs::path& document_dir,
                                             const fs::path& home_dir) {
    if (path.empty() || path.front() != '$') return std::string(path);
    const auto slash = path.find('/');
    const std::string_view variable = path.substr(0, slash);
    const std::string rest = slash == std::string_view::npos ? "" : std::string(path.substr(slash));
    if (variable == "$DOCUMENT") return document_dir.string() + rest;
    if (variable == "$HOME") return home_dir.string() + rest;
    return std::nullopt;
}

FsFacility::FsFacility(fs::path document_dir) : document_dir_(std::move(document_dir)) {}

// io_ is declared last and so is destroyed first, while document_dir_ and scope_, which queued
// jobs read, still exist. Keep that member order.
FsFacility::~FsFacility() = default;

Status FsFacility::initialize(App& app) {
    const ScopeLists lists = app.context().authority.global_scope("fs");
    const char* home = std::getenv("HOME");
    std::vector<std::string> allow, deny;
    for (auto [source, target] : {std::pair{&lists.allow, &allow}, std::pair{&lists.deny, &deny}}) {
        for (const Json& entry : *source) {
            const auto path = entry.find("path");
            // A bad entry stops the start instead of being skipped, since a dropped deny entry
            // could leave its paths admitted.
            if (path == entry.end() || !path->is_string()) return fail("fs scope: an entry has no path");
            auto expanded = expand_scope_path(path->get<std::string>(), document_dir_, home ? home : "/");
            if (!expanded) return fail("fs scope: unknown variable in " + path->get<std::string>());
            target->push_back(std::move(*expanded));
        }
    }
    scope_.emplace(std::move(allow), std::move(deny));
    // Made last, so that after a failure above io_ is still null and handle declines the calls.
    io_ = std::make_unique<SerialQueue>("fs-io");
    return Done{};
}

bool FsFacility::handle(std::string_view command, Invocation& call) {
    if (!kCommands.contains(command) || !io_) return false;
    // The job runs apart from this call, so it holds its own copy of the name and the invocation.
    // It also uses this, so the facility must outlive the jobs.
    io_->push([this, name = std::string(command), call]() mutable { answer(call.reply, run(name, call)); });
    return true;
}

Result<fs::path> FsFacility::resolve(const Invocation& call, const std::string& path) const {
    auto options = object_arg_or_empty(call, "options");
    if (!options) return options.error();
    fs::path base;
    // A missing or null baseDir leaves base empty, and the scope refuses a base that is not
    // absolute, so in effect the page must name "Document".
    if (const auto dir = options->find("baseDir"); dir != options->end() && !dir->is_null()) {
        if (*dir != kDocumentBase) return fail("unknown base directory: " + dir->dump());
        base = document_dir_;
    }
    // What comes back is the joined path, with links checked but not resolved: stat can then
    // report a link, and remove can take the link itself.
    return scope_->resolve(base, path);
}

Result<Json> FsFacility::run(std::string_view command, Invocation& call) {
    const Json options = call.args.is_object() ? call.args.value("options", Json::object()) : Json::object();
    if (command == "unwatch") {
        auto rid = uint_arg(call, "rid");
        if (!rid) return rid.error();
        if (!call.app->resources().close(*rid, call.window_label)) return fail("resource id is invalid");
        return Json(nullptr);
    }
    if (command == "watch") {
        auto paths = json_arg(call, "paths");
        if (!paths) return paths.error();
        if (!paths->is_array()) return fail(argument_error(call.command, "paths", "expected a list of paths"));
        auto channel_arg = json_arg(call, "onEvent");
        if (!channel_arg) return channel_arg.error();
        const auto channel_id = Channel::id_from(*channel_arg);
        if (!channel_id) return fail(argument_error(call.command, "onEvent", "expected a channel"));
        // Resolved in full before the watcher starts, so one refused path fails the call and
        // nothing is watched.
        std::vector<fs::path> resolved;
        for (const Json& p : *paths) {
            if (!p.is_string()) return fail(argument_error(call.command, "paths", "expected a list of paths"));
            auto path = resolve(call, p.get<std::string>());
            if (!path) return path.error();
            resolved.push_back(std::move(*path));
        }
        // Shared because the callback goes on using the channel after this call has returned.
        auto channel = std::make_shared<Channel>(call.app->page_link(), call.window_label, *channel_id);
        auto watcher = FsWatcher::start(std::move(resolved), option_flag(options, "recursive"),
                                        [channel, base = document_dir_](const FsChange& change) {
                                            Json paths = Json::array();
                                            for (const auto& p : change.paths) paths.push_back(relative_to(p, base));
                                            channel->send(Json{{"type", change.type}, {"paths", std::move(paths)}});
                                        });
        if (!watcher) return watcher.error();
        return Json(call.app->resources().add(call.window_label,
                                              std::make_unique<WatchResource>(std::move(*watcher))));
    }

    // Each command below works on one path, and resolving it before the branches means that none
    // of them is given a path the scope refused.
    auto path_text = string_arg(call, "path");
    if (!path_text) return path_text.error();
    auto path = resolve(call, *path_text);
    if (!path) return path.error();

    if (command == "mkdir") {
        if (auto s = fsops::make_directory(*path, option_flag(options, "recursive")); !s) return s.error();
        return Json(nullptr);
    }
    if (command == "read_dir") {
        auto entries = fsops::read_directory(*path);
        if (!entries) return entries.error();
        // With "metadata", each entry that a stat call could reach by its name carries what that
        // call would answer, so that a caller needs one call per directory instead of one per
        // file. A link gets none: what it points to is not looked at.
        const bool metadata = option_flag(options, "metadata");
        // Built once for the whole directory, which spares resolving its links again for each
        // entry. Without "metadata" it is empty and calling it would throw, so the flag is tested
        // first below.
        const auto admitted = metadata ? scope_->entry_admission(*path) : nullptr;
        Json out = Json::array();
        for (const auto& e : *entries) {
            // JSON text must be UTF-8, so a name with other bytes is shown altered. The altered
            // name would not lead back to the file, which is why such an entry gets no size or
            // mtime.
            Json entry{{"name", to_utf8_lossy(e.name)},
                       {"isDirectory", e.is_directory},
                       {"isFile", e.is_file},
                       {"isSymlink", e.is_symlink}};
            if (metadata && !e.is_symlink && is_valid_utf8(e.name) && admitted(e.name)) {
                entry["size"] = e.size;
                entry["mtime"] = e.mtime_ms;
            }
            out.push_back(std::move(entry));
        }
        return out;
    }
    if (command == "stat") {
        auto info = fsops::stat_path(*path);
        if (!info) return info.error();
        return Json{{"isFile", info->is_file},
                    {"isDirectory", info->is_directory},
                    {"isSymlink", info->is_symlink},
                    {"size", info->size},
                    {"mtime", info->mtime_ms ? Json(*info->mtime_ms) : Json(nullptr)}};
    }
    if (command == "read_text_file") {
        auto content = fsops::read_regular_file(*path);
        if (!content) return content.error();
        if (!is_valid_utf8(*content)) return fail(kInvalidUtf8);
        return Json(std::move(*content));
    }
    if (command == "write_text_file") {
        auto data = string_arg(call, "data");
        if (!data) return data.error();
        if (auto s = fsops::write_file(*path, *data); !s) return s.error();
        return Json(nullptr);
    }
    if (command == "write_file") {
        auto data = bytes_arg(call);
        if (!data) return data.error();
        if (auto s = fsops::write_file(*path, *data); !s) return s.error();
        return Json(nullptr);
    }
    if (command == "exists") {
        auto found = fsops::exists(*path);
        if (!found) return found.error();
        return Json(*found);
    }
    if (command == "remove") {
        if (auto s = fsops::remove(*path, option_flag(options, "recursive")); !s) return s.error();
        return Json(nullptr);
    }
    // Reached only by a name that is in kCommands but has no branch above, since handle declines
    // the others.
    return fail("Command " + call.command + " not found");
}

}  // namespace orvanne::runtime
