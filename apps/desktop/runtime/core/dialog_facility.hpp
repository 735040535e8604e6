#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/access_control.hpp"
#include "core/facility.hpp"

namespace orvanne::runtime {

/// A save dialog to show: the proposed file name, the named extension filters and the label of
/// the window it belongs to (it stays above that window and is modal to it; none when empty).
struct SaveDialogRequest {
    std::string default_name;
    std::vector<std::pair<std::string, std::vector<std::string>>> filters;
    std::string parent_window;
};

/// Shows native dialogs; the window-system backend provides it.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    /// Shows a save dialog and calls `done` once with the chosen path or nothing.
    virtual void save(SaveDialogRequest request, std::function<void(std::optional<std::string>)> done) = 0;
};

/// The dialog facility: native dialogs for the program's commands. Its page script sends the
/// page's alert and confirm to its commands, which the access control decides on.
class DialogFacility final : public Facility {
public:
    std::string_view name() const override { return "dialog"; }
    std::string page_script() const override;

    /// Installs the presenter that shows the dialogs.
    void set_presenter(std::unique_ptr<DialogPresenter> presenter) { presenter_ = std::move(presenter); }

    /// Asks for a save dialog; without a presenter `done` is dropped uncalled.
    void save(SaveDialogRequest request, std::function<void(std::optional<std::string>)> done);

private:
    std::unique_ptr<DialogPresenter> presenter_;
};

/// The permission data of the dialog facility.
PluginManifest dialog_manifest();

}  // namespace orvanne::runtime
