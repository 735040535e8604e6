#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/invocation.hpp"
#include "core/oneshot.hpp"
#include "core/result.hpp"

namespace orvanne::shell {

/// The command's JSON arguments, read in this order.
struct SavePdfArgs {
    std::string default_name;  // proposed in the dialog
    std::string data;          // the bytes of the document
};

/// The dialog's answer: the chosen path, or nothing when the user cancelled.
using SavePdfChoice = std::optional<std::string>;

/// `save_pdf` {defaultName, data}: shows the save dialog with the proposed name and the one filter
/// "PDF", writes the bytes to the chosen path; true once written, false when cancelled.
void save_pdf(runtime::Invocation& call);

/// The dialog's completion: sends the choice to the waiting command; a receiver that is gone is ignored.
void send_save_pdf_choice(const runtime::OneShotSender<SavePdfChoice>& sender, SavePdfChoice choice);

/// Blocks until the dialog answers; "receiving on a closed channel" when it never will.
runtime::Result<SavePdfChoice> wait_save_pdf_choice(runtime::OneShotReceiver<SavePdfChoice>& receiver);

/// Creates or truncates the file at the path exactly as chosen and writes all bytes.
runtime::Status write_pdf_file(const std::string& path, std::string_view bytes);

}  // namespace orvanne::shell
