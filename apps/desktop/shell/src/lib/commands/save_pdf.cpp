#include "lib/commands/save_pdf.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/blocking_answer.hpp"
#include "core/command_args.hpp"
#include "core/dialog_facility.hpp"
#include "core/os_error.hpp"
#include "core/unique_fd.hpp"

namespace orvanne::shell {

namespace {

constexpr const char* kFilterName = "PDF";
constexpr const char* kFilterExtension = "pdf";
constexpr std::size_t kMaxWrite = 2147483647;
constexpr const char* kNulInPath = "file name contained an unexpected NUL byte";
constexpr const char* kShortWrite = "failed to write whole buffer";

runtime::Result<SavePdfArgs> read_args(const runtime::Invocation& call) {
    auto default_name = runtime::string_arg(call, "defaultName");
    if (!default_name) return default_name.error();
    auto data = runtime::byte_array_arg(call, "data");
    if (!data) return data.error();
    return SavePdfArgs{std::move(*default_name), std::move(*data)};
}

}  // namespace

void send_save_pdf_choice(const runtime::OneShotSender<SavePdfChoice>& sender, SavePdfChoice choice) {
    sender.send(std::move(choice));
}

runtime::Result<SavePdfChoice> wait_save_pdf_choice(runtime::OneShotReceiver<SavePdfChoice>& receiver) {
    return receiver.wait();
}

runtime::Status write_pdf_file(const std::string& path, std::string_view bytes) {
    if (path.find('\0') != std::string::npos) return runtime::fail(kNulInPath);
    runtime::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd) return runtime::fail(runtime::os_error_text(errno));
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd.get(), bytes.data(), std::min(bytes.size(), kMaxWrite));
        if (n < 0) {
            if (errno == EINTR) continue;
            return runtime::fail(runtime::os_error_text(errno));
        }
        if (n == 0) return runtime::fail(kShortWrite);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd.release()) != 0) return runtime::fail(runtime::os_error_text(errno));
    return runtime::Done{};
}

void save_pdf(runtime::Invocation& call) {
    auto args = read_args(call);
    if (!args) return runtime::answer(call.reply, args.error());

    auto channel = runtime::oneshot<SavePdfChoice>();
    runtime::SaveDialogRequest request{std::move(args->default_name), {{kFilterName, {kFilterExtension}}}};
    if (auto* dialogs = call.app->facility<runtime::DialogFacility>()) {
        dialogs->save(std::move(request), [sender = std::move(channel.first)](SavePdfChoice choice) {
            send_save_pdf_choice(sender, std::move(choice));
        });
    }
    auto waiting = std::make_shared<runtime::OneShotReceiver<SavePdfChoice>>(std::move(channel.second));
    runtime::answer_from_blocking_pool(
        call, [waiting, bytes = std::move(args->data)]() -> runtime::Result<runtime::Json> {
            auto choice = wait_save_pdf_choice(*waiting);
            if (!choice) return choice.error();
            if (!*choice) return runtime::Json(false);
            if (auto written = write_pdf_file(**choice, bytes); !written) return written.error();
            return runtime::Json(true);
        });
}

}  // namespace orvanne::shell
