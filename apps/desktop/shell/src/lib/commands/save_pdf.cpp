/*
 * Asks the user where to save a PDF and writes the document there. The command opens the dialog
 * and leaves the waiting to the blocking pool. A one-shot pair joins the two sides: the dialog's
 * completion sends the choice, and the pool task receives it, writes the file and answers.
 */
#include "lib/commands/save_pdf.hpp"

#include <memory>

#include "core/blocking_answer.hpp"
#include "core/command_args.hpp"
#include "core/dialog_facility.hpp"
#include "core/fs_ops.hpp"

namespace orvanne::shell {

namespace {

constexpr const char* kFilterName = "PDF";
constexpr const char* kFilterExtension = "pdf";
constexpr const char* kNulInPath = "file name contained an unexpected NUL byte";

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
    // System calls take paths as C strings, so "a\0b.pdf" would otherwise name the file "a".
    if (path.find('\0') != std::string::npos) return runtime::fail(kNulInPath);
    // Replaced whole: a failed write leaves an existing file as it was.
    return runtime::fsops::write_file(path, bytes);
}

void save_pdf(runtime::Invocation& call) {
    auto args = read_args(call);
    if (!args) return runtime::answer(call.reply, args.error());

    auto channel = runtime::oneshot<SavePdfChoice>();
    runtime::SaveDialogRequest request{std::move(args->default_name), {{kFilterName, {kFilterExtension}}}, call.window_label};
    // Without a dialog facility nothing takes the sender; it goes away with this function, and the
    // wait below ends in an error.
    if (auto* dialogs = call.app->facility<runtime::DialogFacility>()) {
        dialogs->save(std::move(request), [sender = std::move(channel.first)](SavePdfChoice choice) {
            send_save_pdf_choice(sender, std::move(choice));
        });
    }
    // The task's lambda is not mutable, so its captures are const; through the pointer it still
    // reaches the receiver as the non-const object that the wait needs.
    auto waiting = std::make_shared<runtime::OneShotReceiver<SavePdfChoice>>(std::move(channel.second));
    runtime::answer_from_blocking_pool(
        call, [waiting, bytes = std::move(args->data)]() -> runtime::Result<runtime::Json> {
            auto choice = wait_save_pdf_choice(*waiting);
            // A failed result means that no answer can come any more; an empty choice inside a
            // good result means that the user cancelled.
            if (!choice) return choice.error();
            if (!*choice) return runtime::Json(false);
            if (auto written = write_pdf_file(**choice, bytes); !written) return written.error();
            return runtime::Json(true);
        });
}

}  // namespace orvanne::shell
