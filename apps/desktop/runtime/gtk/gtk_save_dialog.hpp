#pragma once
#include <memory>

#include "core/dialog_facility.hpp"
#include "core/main_thread.hpp"

namespace orvanne::runtime {

/// The GTK presenter of the dialog facility: the native save dialog, shown on the main thread.
std::unique_ptr<DialogPresenter> make_gtk_dialog_presenter(MainThread& main_thread);

}  // namespace orvanne::runtime
