/*
 * Wires the program together and starts it. The page font set-up comes first, then the backend and
 * the facilities, then the context, and the builder turns all of them into the application. The
 * backend and the context are moved into build, so nothing here may use them after that call.
 */
#include "lib/run_application.hpp"

#include <string_view>

#include "core/app.hpp"
#include "core/dialog_facility.hpp"
#include "core/fs_facility.hpp"
#include "core/single_instance_facility.hpp"
#include "core/user_dirs.hpp"
#include "core/start_trace.hpp"
#include "gtk/gtk_backend.hpp"
#include "gtk/gtk_save_dialog.hpp"
#include "lib/context_thread.hpp"
#include "lib/embedded.hpp"
#include "lib/fatal_report.hpp"
#include "lib/invoke_handler.hpp"
#include "lib/launch_files.hpp"
#include "lib/page_fonts.hpp"
#include "lib/pending_open.hpp"

namespace orvanne::shell {

namespace {

constexpr std::string_view kAutomationFlag = "--automation";

bool automation_requested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // The whole argument has to match: "--automation=1" does not count.
        if (argv[i] == kAutomationFlag) return true;
    }
    return false;
}

}  // namespace

int run_application(int argc, char** argv) {
    runtime::trace_start("main");
    // Before any other thread reads the environment, and before WebKit starts its processes.
    use_page_font_config();
    auto backend = runtime::make_gtk_backend();
    auto dialogs = std::make_unique<runtime::DialogFacility>();
    // The presenter is attached while this function still owns both objects; further down, each is
    // moved away.
    dialogs->set_presenter(runtime::make_gtk_dialog_presenter(*backend));

    runtime::AppBuilder builder;
    builder.plugin(std::make_unique<runtime::SingleInstanceFacility>(on_second_instance))
        .plugin(std::make_unique<runtime::FsFacility>(runtime::document_dir()))
        .plugin(std::move(dialogs))
        .manage(std::make_shared<PendingOpen>())
        .setup(load_launch_file)
        .invoke_handler(invoke_handler);

    runtime::Context context = run_context_thread(runtime::AssetProvider(embedded_assets()));
    runtime::trace_start("context");

    // A failed build is written to the fatal report and ends the program with
    // kStartupFailureStatus, before any run.
    auto app = builder.build(std::move(context), std::move(backend), automation_requested(argc, argv));
    if (!app) {
        write_fatal_report("erreur au lancement d'Orvanne Notes: " + app.error().message);
        return kStartupFailureStatus;
    }
    runtime::trace_start("app-built");
    (*app)->run_to_exit();
}

}  // namespace orvanne::shell
