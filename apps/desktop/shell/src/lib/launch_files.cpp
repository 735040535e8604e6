/*
 * Picks at most one Markdown file out of a command line and gets it to the page. The set-up hook
 * and the single-instance callback both search with find_opened_file. The hook stores what it
 * finds in PendingOpen; the callback tries the event first and uses the slot only when no page
 * received it.
 */
#include "lib/launch_files.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/fs_ops.hpp"
#include "core/process_args.hpp"
#include "core/utf8.hpp"

namespace orvanne::shell {

namespace {

constexpr const char* kMainWindow = "main";

// The last component of a path, not counting trailing separators and "." components; nothing for
// a root, "." or "..".
std::optional<std::string_view> last_component(std::string_view path) {
    // Empty and "." parts leave the earlier part in place: "docs/note.md/" splits into "docs",
    // "note.md" and "", and gives "note.md".
    std::optional<std::string_view> last;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") last = part;
        start = end + 1;
    }
    // Only a final ".." is refused; "../note.md" still gives "note.md".
    if (!last || *last == "..") return std::nullopt;
    return last;
}

bool names_markdown(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // A dot at either end gives no extension, so ".md" and "note." are both refused.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return false;
    std::string extension(name.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "md" || extension == "markdown";
}

}  // namespace

std::optional<OpenedFile> find_opened_file(const std::vector<std::string>& args, const std::string& base_dir) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Arguments that are not UTF-8 cannot travel to the page; they are passed over.
        if (arg.empty() || arg.front() == '-' || !runtime::is_valid_utf8(arg)) continue;
        const auto name = last_component(arg);
        if (!name || !names_markdown(*name)) continue;
        const bool relative = arg.front() != '/' && !base_dir.empty();
        auto content = runtime::fsops::read_regular_file(relative ? base_dir + "/" + arg : arg, kMaxOpenedFileBytes);
        // The first argument with a Markdown name settles the search. With "a.md b.md" and a.md
        // unreadable, b.md is not tried.
        if (!content || !runtime::is_valid_utf8(*content)) return std::nullopt;
        return OpenedFile{std::string(*name), arg, std::move(*content)};
    }
    return std::nullopt;
}

void load_launch_file(runtime::App& app) {
    auto file = find_opened_file(runtime::process_arguments());
    if (!file) return;
    if (auto pending = app.state().get<PendingOpen>()) pending->store(std::move(*file));
}

void on_second_instance(runtime::App& app, std::vector<std::string> args, std::string cwd) {
    // A relative name means the file in the folder the later launch was started from.
    if (auto file = find_opened_file(args, cwd)) {
        // A failed emit counts as not delivered, just like one that reached no page, so the file
        // then goes to the slot.
        const auto deliver = [&app](const OpenedFile& f) {
            const auto sent = app.events().emit_text(kOpenedFileEvent, opened_file_json(f));
            return sent && *sent > 0;
        };
        // offer calls deliver while it holds the slot's lock, so deliver must not call back into
        // PendingOpen.
        if (auto pending = app.state().get<PendingOpen>()) pending->offer(std::move(*file), deliver);
        else deliver(*file);
    }
    app.focus_window(kMainWindow);
}

}  // namespace orvanne::shell
