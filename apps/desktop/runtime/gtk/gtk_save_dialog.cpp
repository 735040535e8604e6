/*
 * Shows the native save dialog and hands the chosen path, or an empty optional, to a callback.
 * `save` may be called with the request from elsewhere, because it posts the work to the main
 * thread, where the dialog is built and shown without waiting for the user. The callback then
 * lives in a heap `PendingSave` owned by the signal connection. When the user answers,
 * `on_response` reads the path, gives up the dialog and calls the callback last.
 */
#include "gtk/gtk_save_dialog.hpp"

#include <gtk/gtk.h>

#include <cctype>

namespace orvanne::runtime {

namespace {

using SaveDone = std::function<void(std::optional<std::string>)>;

// "pdf" as the pattern "*.[pP][dD][fF]", so that the filter ignores letter case.
std::string extension_pattern(const std::string& extension) {
    std::string pattern = "*.";
    for (const char c : extension) {
        // `std::isalpha` and its relatives are undefined for negative values, which a plain `char`
        // can hold for bytes above 127.
        const auto letter = static_cast<unsigned char>(c);
        if (std::isalpha(letter)) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(letter));
            pattern += static_cast<char>(std::toupper(letter));
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']') {
            // A bracketed glob character stands for itself, so "a*b" becomes "*.[aA][*][bB]" and
            // its star matches only a star.
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

// The open toplevel window whose role is `label` (the backend gives each window its label as
// role), or null.
GtkWindow* window_labelled(const std::string& label) {
    if (label.empty()) return nullptr;
    GtkWindow* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item && !found; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        const char* role = gtk_window_get_role(window);
        if (role && label == role && gtk_widget_get_visible(GTK_WIDGET(window))) found = window;
    }
    // Frees the list cells only; the windows in it still belong to GTK.
    g_list_free(toplevels);
    return found;
}

// Lives as long as the dialog's response handler; a dialog that goes unanswered drops its callback uncalled.
struct PendingSave {
    SaveDone done;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<PendingSave*>(data);
    std::optional<std::string> chosen;
    if (response == GTK_RESPONSE_ACCEPT) {
        // GTK returns null when the choice has no local path, and the callback then gets the same
        // empty optional as for a cancelled dialog.
        if (char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            chosen = path;
            g_free(path);
        }
    }
    // The callback is moved out first, because `pending` must not be touched once the dialog's
    // reference is gone.
    SaveDone done = std::move(pending->done);
    g_object_unref(dialog);  // releases `pending` with the handler
    if (done) done(std::move(chosen));
}

class GtkDialogPresenter final : public DialogPresenter {
public:
    explicit GtkDialogPresenter(MainThread& main_thread) : main_thread_(main_thread) {}

    void save(SaveDialogRequest request, SaveDone done) override {
        main_thread_.post([request = std::move(request), done = std::move(done)]() mutable {
            GtkWindow* parent = window_labelled(request.parent_window);
            // The reference returned here is the program's own and keeps the dialog alive until
            // `on_response` drops it.
            GtkFileChooserNative* dialog =
                gtk_file_chooser_native_new(nullptr, parent, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
            // Without a parent there is no window to block, so the dialog is then not modal.
            gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), parent != nullptr);
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
            gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
            gtk_file_chooser_set_current_name(chooser, request.default_name.c_str());
            for (const auto& [name, extensions] : request.filters) {
                GtkFileFilter* filter = gtk_file_filter_new();  // owned by the chooser once added
                gtk_file_filter_set_name(filter, name.c_str());
                for (const std::string& extension : extensions) {
                    gtk_file_filter_add_pattern(filter, extension_pattern(extension).c_str());
                }
                gtk_file_chooser_add_filter(chooser, filter);
            }
            auto pending = std::make_unique<PendingSave>(PendingSave{std::move(done)});
            // From here the connection owns `pending`: its destroy notifier wraps the pointer in a
            // temporary `unique_ptr`, which deletes it when the handler goes away.
            g_signal_connect_data(dialog, "response", G_CALLBACK(on_response), pending.release(),
                                  [](gpointer data, GClosure*) { std::unique_ptr<PendingSave>(static_cast<PendingSave*>(data)); },
                                  GConnectFlags(0));
            gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
        });
    }

private:
    // Held by reference, so the main thread object must outlive the presenter.
    MainThread& main_thread_;
};

}  // namespace

std::unique_ptr<DialogPresenter> make_gtk_dialog_presenter(MainThread& main_thread) {
    return std::make_unique<GtkDialogPresenter>(main_thread);
}

}  // namespace orvanne::runtime
