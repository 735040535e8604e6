/*
 * Shows the application's windows on GTK, each a toplevel around one WebKit view whose pages come
 * from the application's own URI scheme. Start variables are set first, then GTK and a web context
 * shared by the windows are set up; windows are added to that context, and the main loop's first
 * callback hands control to the host. A page's call travels from the view's script bridge to the
 * host, and its answer is posted back to the main loop, which returns it whole or in parts. The
 * signal handlers carry a raw pointer to a window's record, which the backend's map owns until the
 * toplevel is destroyed. The job queue has a lock of its own, so answers can be posted from other
 * threads.
 */
#include "gtk/gtk_backend.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "core/library_search_order.hpp"
#include "core/render_node.hpp"
#include "core/start_environment.hpp"
#include "core/start_trace.hpp"

namespace orvanne::runtime {

namespace {

// Gives back one reference. A pointer that was merely borrowed needs g_object_ref before it goes
// into such an owner, as on_bridge_message does with the script context.
template <typename T>
struct GObjectUnref {
    void operator()(T* object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

// No null check is needed: unique_ptr calls its deleter for non-null pointers alone.
struct ReplyUnref {
    void operator()(WebKitScriptMessageReply* reply) const { webkit_script_message_reply_unref(reply); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
// Cairo hands out a list even when copying the clip failed, so the list is owned before its status
// is looked at.
struct RectangleListFree {
    void operator()(cairo_rectangle_list_t* list) const { cairo_rectangle_list_destroy(list); }
};
struct BytesUnref {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
struct CharsFree {
    void operator()(char* text) const { g_free(text); }
};

// A page's pending command call: the reply handle and the script context it answers in.
struct PendingReply {
    // This reference keeps the call answerable after the signal handler that received it has
    // returned.
    std::unique_ptr<WebKitScriptMessageReply, ReplyUnref> reply;
    // return_text creates the answer's string in this context, which therefore has to live as long
    // as the reply.
    GObjectPtr<JSCContext> context;
};

// The libraries WebKit's processes search first for their symbols, ':' between two (from the build).
#ifndef ORVANNE_SEARCH_FIRST
#define ORVANNE_SEARCH_FIRST ""
#endif

// The document of a frame given inline (srcdoc).
constexpr const char* kInlineFrameDocument = "about:srcdoc";

// Tells the addresses that may go to the system's browser. Since mailto: has no slashes, its
// prefix ends at the colon; file: or javascript: addresses answer false.
bool is_web_link(const char* uri) {
    return g_str_has_prefix(uri, "http://") || g_str_has_prefix(uri, "https://") || g_str_has_prefix(uri, "mailto:");
}

class GtkBackend;

// One toplevel window with its web view.
struct NativeWindow {
    // Not owned: the backend's map owns this record, so the backend is the longer-lived of the
    // two.
    GtkBackend* backend = nullptr;
    // The same text as the record's key in windows_; on_window_destroy erases the entry by it.
    std::string label;
    GtkWidget* window = nullptr;  // owned by GTK's list of toplevels until destroyed
    // Set to null together with `window`, so code that looks a window up by label tests the
    // pointer before using it.
    WebKitWebView* view = nullptr;  // owned by the window
    GObjectPtr<WebKitUserContentManager> content;
    std::string start_url;  // the window's own page, loaded again if the view ever leaves the scheme
};

// The handlers are static because GTK and WebKit call them as C functions; the last argument
// brings back the backend or the NativeWindow. Work that outlives a handler keeps the label
// instead of the pointer and looks the window up again.
class GtkBackend final : public Backend {
public:
    ~GtkBackend() override { close_windows(); }

    // The toplevel's handlers go first: on_window_destroy would otherwise erase the entry from the
    // map during this loop, and would also tell the host and quit the main loop. The entries stay
    // with null pointers, so a second call does nothing and lookups treat the windows as closed,
    // while their labels remain taken.
    void close_windows() override {
        for (auto& [label, window] : windows_) {
            if (window->window) {
                g_signal_handlers_disconnect_by_data(window->window, window.get());
                gtk_widget_destroy(window->window);
                window->window = nullptr;
                window->view = nullptr;
            }
        }
    }

    // Queues a job for the main loop, from whichever thread. Just the job that finds the queue
    // empty schedules a run: of three posts made before the loop turns, the first schedules, the
    // other two append, and one run_jobs call takes all three.
    void post(std::function<void()> job) override {
        bool schedule = false;
        {
            std::lock_guard lock(jobs_mutex_);
            schedule = jobs_.empty();
            jobs_.push_back(std::move(job));
        }
        // The default priority, not the idle one, puts the jobs ahead of GTK's redraws.
        // g_idle_add_full may be called from other threads.
        if (schedule) g_idle_add_full(G_PRIORITY_DEFAULT, &GtkBackend::run_jobs, this, nullptr);
    }

    // The order matters: the start variables must be in the environment before GTK and WebKit read
    // them, and the context must exist before create_window uses it. The host is kept as a plain
    // pointer and has to outlive its use here.
    Status initialize(BackendHost& host, BackendSettings settings) override {
        host_ = &host;
        settings_ = std::move(settings);
        gpu_ = has_render_node();
        // Without a GPU nothing draws through OpenGL (see create_window), yet GTK would probe the
        // GL visuals and WebKit its DMA-BUF renderer at start, each loading the software rasteriser
        // in this process first. Set for this process's own start only, unless the user set them.
        if (!gpu_) {
            set_start_variable("GDK_GL", "disable");
            set_start_variable("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
        }
        // LD_PRELOAD is read when a process starts, so it has no effect on this one and must be
        // set before WebKit launches its own.
        preload_search_first();
        // Unlike gtk_init, the checking form returns when there is no display, so the caller gets
        // an error in place of an ended process.
        if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display (is DISPLAY set?)");
        trace_start("gtk-init");

        // The identifier keeps one program's site data apart from another's: with the user data
        // directory /data and the identifier demo, the pages' storage goes under /data/demo.
        const std::string data = std::string(g_get_user_data_dir()) + "/" + settings_.identifier;
        const std::string cache = std::string(g_get_user_cache_dir()) + "/" + settings_.identifier;
        data_manager_.reset(webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                            "base-cache-directory", cache.c_str(), nullptr));
        context_.reset(webkit_web_context_new_with_website_data_manager(data_manager_.get()));
        // The document browser's small memory cache: without it, each module the page preloads is
        // fetched and decompressed again when it is imported.
        webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
        // Registered before a view exists, since the first load already needs it. The backend is
        // passed without a destroy function because the context does not own it.
        webkit_web_context_register_uri_scheme(context_.get(), settings_.scheme.c_str(), &GtkBackend::serve_scheme,
                                               this, nullptr);
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
        // As secure, the scheme's content does not count as insecure beside https; as
        // CORS-enabled, it can be the target of cross-origin requests.
        webkit_security_manager_register_uri_scheme_as_secure(security, settings_.scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, settings_.scheme.c_str());

        // The context has to permit automation before a driver can connect. The session then asks
        // for a view through on_automation_create.
        if (settings_.automation) {
            webkit_web_context_set_automation_allowed(context_.get(), TRUE);
            g_signal_connect(context_.get(), "automation-started", G_CALLBACK(&GtkBackend::on_automation_started), this);
        }
        if (start_trace_enabled()) {
            // WebKit emits this signal just before it launches a web process, which makes it a
            // mark for that moment.
            g_signal_connect(context_.get(), "initialize-web-extensions",
                             G_CALLBACK(+[](WebKitWebContext*, gpointer) { trace_start("web-process-launch"); }), nullptr);
        }
        trace_start("web-context");
        // GLib runs these callbacks from the main loop and not inside the signal handler itself,
        // so they may call GTK.
        g_unix_signal_add(SIGTERM, &GtkBackend::on_terminate, this);
        g_unix_signal_add(SIGINT, &GtkBackend::on_terminate, this);
        return Done{};
    }

    // Builds the window from the inside out: the script bridge, the view's settings, the view,
    // then the toplevel. Handlers are connected before the load is requested so that its first
    // events reach them. They hold the record's heap address, which stays the same when the
    // unique_ptr moves into windows_ at the end.
    Status create_window(const WindowConfig& config) override {
        if (windows_.contains(config.label)) return fail("a window labelled " + config.label + " exists");
        auto native = std::make_unique<NativeWindow>();
        native->backend = this;
        native->label = config.label;

        native->content.reset(webkit_user_content_manager_new());
        const std::string allow = settings_.scheme + "://*/*";
        const char* allow_list[] = {allow.c_str(), nullptr};
        WebKitUserScript* script =
            webkit_user_script_new(settings_.page_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
        webkit_user_content_manager_add_script(native->content.get(), script);
        // The manager holds its own reference, so the one from the constructor is given back.
        webkit_user_script_unref(script);
        // The handler's name is the signal's detail. The signal is connected before the name is
        // registered, because a page can send as soon as the name is there.
        const std::string signal = "script-message-with-reply-received::" + settings_.bridge_handler;
        g_signal_connect(native->content.get(), signal.c_str(), G_CALLBACK(&GtkBackend::on_bridge_message),
                         native.get());
        webkit_user_content_manager_register_script_message_handler_with_reply(
            native->content.get(), settings_.bridge_handler.c_str(), nullptr);

        WebKitSettings* web_settings = webkit_settings_new();
        webkit_settings_set_enable_developer_extras(web_settings, config.devtools);
        webkit_settings_set_javascript_can_access_clipboard(web_settings, TRUE);
        // This offers capture to the page; on_permission_request then decides which requests pass.
        webkit_settings_set_enable_media_stream(web_settings, TRUE);
        webkit_settings_set_enable_write_console_messages_to_stdout(web_settings, settings_.automation);
        // Without a GPU, accelerated compositing runs on a software rasteriser: it draws the same
        // page more slowly and with more memory than WebKit's own drawing.
        if (!gpu_) {
            webkit_settings_set_hardware_acceleration_policy(web_settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        }
        trace_start("view-create");
        // The context, the content manager and the automation flag can be set at construction
        // only, hence g_object_new with properties.
        native->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                                    "user-content-manager", native->content.get(), "settings",
                                                    web_settings, "is-controlled-by-automation",
                                                    settings_.automation ? TRUE : FALSE, nullptr));
        // The view keeps its own reference to the settings.
        g_object_unref(web_settings);

        native->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GtkWindow* window = GTK_WINDOW(native->window);
        gtk_window_set_title(window, config.title.c_str());
        // The label as the window's role: the native dialogs find their parent window by it.
        gtk_window_set_role(window, config.label.c_str());
        gtk_window_set_default_size(window, static_cast<int>(config.width), static_cast<int>(config.height));
        GdkGeometry geometry{};
        int hints = 0;
        // One given side is enough to set the hint, and the other gets a neutral value: a minimum
        // width of 400 alone becomes 400 by 0.
        if (config.min_width || config.min_height) {
            geometry.min_width = static_cast<int>(config.min_width.value_or(0));
            geometry.min_height = static_cast<int>(config.min_height.value_or(0));
            hints |= GDK_HINT_MIN_SIZE;
        }
        // A missing maximum becomes G_MAXSHORT: a maximum height of 900 alone becomes 32767 by
        // 900.
        if (config.max_width || config.max_height) {
            geometry.max_width = static_cast<int>(config.max_width.value_or(G_MAXSHORT));
            geometry.max_height = static_cast<int>(config.max_height.value_or(G_MAXSHORT));
            hints |= GDK_HINT_MAX_SIZE;
        }
        if (hints) gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));
        gtk_window_set_resizable(window, config.resizable);
        gtk_window_set_decorated(window, config.decorations);
        gtk_window_set_deletable(window, config.closable);
        gtk_window_set_keep_above(window, config.always_on_top);
        // Centring wins over a position, and a position counts only when both coordinates are
        // given.
        if (config.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
        else if (config.x && config.y) gtk_window_move(window, static_cast<int>(*config.x), static_cast<int>(*config.y));
        if (!settings_.default_icon.rgba.empty()) {
            // The pixbuf refers to the pixels without copying them and has no function to free
            // them, so settings_ must keep them in place while the icon is in use. A row takes
            // four bytes per pixel: 128 bytes for a width of 32.
            GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_data(
                settings_.default_icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                static_cast<int>(settings_.default_icon.width), static_cast<int>(settings_.default_icon.height),
                static_cast<int>(settings_.default_icon.width * 4), nullptr, nullptr));
            gtk_window_set_icon(window, icon.get());
        }
        // Must come before the window is shown, since a widget's visual has to be set before it is
        // realized.
        if (config.transparent) make_transparent(*native);

        // The new view's reference is a floating one, which the container takes over; from here
        // the window owns the view.
        gtk_container_add(GTK_CONTAINER(native->window), GTK_WIDGET(native->view));
        g_signal_connect(native->view, "decide-policy", G_CALLBACK(&GtkBackend::on_decide_policy), native.get());
        g_signal_connect(native->view, "create", G_CALLBACK(&GtkBackend::on_create), native.get());
        g_signal_connect(native->view, "close", G_CALLBACK(&GtkBackend::on_view_close), native.get());
        g_signal_connect(native->view, "load-changed", G_CALLBACK(&GtkBackend::on_load_changed), native.get());
        g_signal_connect(native->view, "permission-request", G_CALLBACK(&GtkBackend::on_permission_request),
                         native.get());
        g_signal_connect(native->view, "script-dialog", G_CALLBACK(&GtkBackend::on_script_dialog), native.get());
        g_signal_connect(native->window, "destroy", G_CALLBACK(&GtkBackend::on_window_destroy), native.get());
        // Connected after the default handler, so the mark is made once the view has drawn.
        if (start_trace_enabled()) g_signal_connect_after(native->view, "draw", G_CALLBACK(&GtkBackend::on_view_drawn), nullptr);

        native->start_url = settings_.scheme + "://localhost/" + config.url;
        trace_start("load-request", native->start_url);
        webkit_web_view_load_uri(native->view, native->start_url.c_str());
        if (config.maximized) gtk_window_maximize(window);
        if (config.fullscreen) gtk_window_fullscreen(window);
        // A hidden window still loads its page; the focus setting counts only for a visible one.
        if (config.visible) {
            gtk_widget_show_all(native->window);
            if (config.focus) gtk_window_present(window);
        }
        windows_.emplace(config.label, std::move(native));
        trace_start("window-shown");
        return Done{};
    }

    // Passes a message to the page's own function without waiting for a result; it is dropped when
    // the window is gone or the page has not defined the function. The id and the text go in as
    // named arguments, so the JSON needs no escaping for the script. The id travels as a double,
    // exact up to 2^53.
    void deliver(const std::string& label, std::uint64_t callback_id, std::string json) override {
        const auto found = windows_.find(label);
        if (found == windows_.end() || !found->second->view) return;
        GVariantBuilder args;
        g_variant_builder_init(&args, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&args, "{sv}", "id", g_variant_new_double(static_cast<double>(callback_id)));
        g_variant_builder_add(&args, "{sv}", "json", g_variant_new_string(json.c_str()));
        webkit_web_view_call_async_javascript_function(
            found->second->view, "window.__ORVANNE_DELIVER__ && window.__ORVANNE_DELIVER__(id, json);", -1,
            g_variant_builder_end(&args), nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // The result tells whether the window exists, not whether it got the focus: a hidden or
    // minimised window is left as it is and still answers true. Visibility is tested first because
    // a window not yet realized has no GdkWindow to ask for its state.
    bool focus_window(const std::string& label) override {
        const auto found = windows_.find(label);
        if (found == windows_.end() || !found->second->window) return false;
        GtkWindow* window = GTK_WINDOW(found->second->window);
        if (gtk_widget_get_visible(found->second->window) &&
            !(gdk_window_get_state(gtk_widget_get_window(found->second->window)) & GDK_WINDOW_STATE_ICONIFIED)) {
            gtk_window_present(window);
        }
        return true;
    }

    // No value means there is no such open window; an open window without a title gives an empty
    // string.
    std::optional<std::string> window_title(const std::string& label) override {
        const auto found = windows_.find(label);
        if (found == windows_.end() || !found->second->window) return std::nullopt;
        const char* title = gtk_window_get_title(GTK_WINDOW(found->second->window));
        return std::string(title ? title : "");
    }

    // The callback is queued before the loop starts and at high priority, so it runs ahead of
    // sources at the default one. Returns 0 whichever way the loop was ended.
    int run() override {
        g_idle_add_full(G_PRIORITY_HIGH, &GtkBackend::on_loop_ready, this, nullptr);
        gtk_main();
        return 0;
    }

private:
    // Takes the whole queue under the lock and runs it unlocked, so a job may itself post. That
    // job finds the queue empty and schedules a further run; it does not lengthen this one.
    static gboolean run_jobs(gpointer self) {
        auto* backend = static_cast<GtkBackend*>(self);
        std::deque<std::function<void()>> jobs;
        {
            std::lock_guard lock(backend->jobs_mutex_);
            jobs.swap(backend->jobs_);
        }
        for (auto& job : jobs) job();
        return G_SOURCE_REMOVE;
    }

    // The host is told from inside the loop because gtk_main_quit needs a running one. If no
    // window exists afterwards, no window's closing could end the loop, so it ends here.
    static gboolean on_loop_ready(gpointer self) {
        auto* backend = static_cast<GtkBackend*>(self);
        trace_start("loop-ready");
        backend->host_->on_ready();
        if (backend->windows_.empty()) gtk_main_quit();
        return G_SOURCE_REMOVE;
    }

    // Quits the loop so that run returns in the ordinary way. The source is kept, so a later
    // signal is handled as well.
    static gboolean on_terminate(gpointer) {
        gtk_main_quit();
        return G_SOURCE_CONTINUE;
    }

    // The network and web processes load the same libraries as this program. Most of their
    // dynamic linker's symbol lookups end in a few libraries that come late in its search (the
    // speech voice data alone takes 31,000 of 71,000, each passing the 57 libraries before it):
    // preloaded, those are searched first, as in this program. None of them defines a symbol that
    // a library before it defines too (libc and libm are not listed): every symbol binds where it did.
    static void preload_search_first() {
        // Splits the list at its colons: liba.so:libb.so yields liba.so in the first round and
        // leaves libb.so, whose round finds no colon, takes the rest whole and ends the loop.
        std::vector<std::string_view> names;
        for (std::string_view rest = ORVANNE_SEARCH_FIRST; !rest.empty();) {
            const auto colon = rest.find(':');
            names.push_back(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
        std::string preload;
        // The dynamic linker accepts spaces between the paths; the separator is left out before
        // the first.
        for (const std::string& path : loaded_library_paths(names)) preload += (preload.empty() ? "" : " ") + path;
        if (!preload.empty()) set_start_variable("LD_PRELOAD", preload);
    }

    // A browser opened from here gets the environment as it was without the start variables.
    void open_in_browser(const char* uri) const {
        // The variables are removed in the launch context alone, so this process keeps them for
        // WebKit processes it starts later. A failed launch is not reported, as the null error
        // argument shows.
        GObjectPtr<GAppLaunchContext> launch(g_app_launch_context_new());
        for (const std::string& name : start_variable_names()) g_app_launch_context_unsetenv(launch.get(), name.c_str());
        g_app_info_launch_default_for_uri(uri, launch.get(), nullptr);
    }

    static void make_transparent(NativeWindow& native) {
        GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(native.view, &clear);
        GdkScreen* screen = gtk_widget_get_screen(native.window);
        GdkVisual* visual = gdk_screen_get_rgba_visual(screen);
        // Without a compositor the window keeps its opaque theme background behind the clear page.
        if (visual && gdk_screen_is_composited(screen)) {
            // The visual gives the window an alpha channel, and app-paintable stops GTK from
            // filling it with the theme's background.
            gtk_widget_set_visual(native.window, visual);
            gtk_widget_set_app_paintable(native.window, TRUE);
        }
    }

    // Answers one request for an asset from the host's reply. A null path is asked for as the
    // root. An error from the host becomes a failed load and not a page with an error status, so a
    // response sent from here carries status 200.
    static void serve_scheme(WebKitURISchemeRequest* request, gpointer self) {
        auto* backend = static_cast<GtkBackend*>(self);
        const char* path = webkit_uri_scheme_request_get_path(request);
        trace_start("asset-asked", path ? path : "/");
        auto response = backend->host_->on_asset_request(path ? path : "/");
        if (!response) {
            std::unique_ptr<GError, ErrorFree> error(
                g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, response.error().message.c_str()));
            webkit_uri_scheme_request_finish_error(request, error.get());
            return;
        }
        // Read before the body is moved away, as the response needs the length further down.
        const std::size_t size = response->body.size();
        auto owned = std::make_unique<std::string>(std::move(response->body));
        // Taken after the move: a short string keeps its characters inside the object, so their
        // address changes with it. It is also read before release() empties the owner.
        const char* start = owned->data();
        // GBytes takes the string over and frees it with the last reference.
        std::unique_ptr<GBytes, BytesUnref> bytes(g_bytes_new_with_free_func(
            start, size, [](gpointer text) { std::unique_ptr<std::string>(static_cast<std::string*>(text)); },
            owned.release()));
        GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
        GObjectPtr<WebKitURISchemeResponse> reply(
            webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
        webkit_uri_scheme_response_set_content_type(reply.get(), response->mime_type.c_str());
        webkit_uri_scheme_response_set_status(reply.get(), 200, "OK");
        webkit_uri_scheme_request_finish_with_response(request, reply.get());
        trace_start("asset-served", path ? path : "/");
    }

    // Answers a call; a long answer goes first in parts, one call into the page after the other,
    // so that the page runs its own tasks between them.
    struct PartedReply {
        // Kept to the end, since the marker that follows the last part is the actual answer to the
        // call.
        std::shared_ptr<PendingReply> pending;
        // A reference of its own, so the view outlasts its window if that closes while parts are
        // under way.
        GObjectPtr<WebKitWebView> view;
        std::string text;
        // Views into `text`, which must therefore stay unchanged and in place; the struct is
        // handed on by pointer and not moved.
        std::vector<std::string_view> parts;
        // Index of the part to send next; equal to the number of parts when all have gone.
        std::size_t next = 0;
        // The same number goes with each part and with the marker, which ties them together for
        // the page.
        std::uint64_t id = 0;
    };

    static void return_text(PendingReply& pending, const std::string& text) {
        GObjectPtr<JSCValue> result(jsc_value_new_string(pending.context.get(), text.c_str()));
        webkit_script_message_reply_return_value(pending.reply.get(), result.get());
    }

    // Sends one part, and the completion callback calls this again with the same state. An answer
    // in three parts makes three calls into the page, and the fourth round returns the marker with
    // the id and the count 3 as the reply.
    static void send_next_part(std::unique_ptr<PartedReply> parted) {
        if (parted->next == parted->parts.size()) {
            return_text(*parted->pending, reply_parts_marker(parted->id, parted->parts.size()));
            return;
        }
        const std::string_view piece = parted->parts[parted->next++];
        GVariantBuilder args;
        g_variant_builder_init(&args, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&args, "{sv}", "id", g_variant_new_double(static_cast<double>(parted->id)));
        // The piece is not NUL-terminated, so it is copied with an end; the variant takes that
        // copy over.
        g_variant_builder_add(&args, "{sv}", "piece", g_variant_new_take_string(g_strndup(piece.data(), piece.size())));
        // Read before the call below, because release() among its arguments empties `parted` and
        // the order of evaluation is not fixed.
        WebKitWebView* view = parted->view.get();
        webkit_web_view_call_async_javascript_function(
            view, "window.__ORVANNE_PART__ && window.__ORVANNE_PART__(id, piece);", -1, g_variant_builder_end(&args),
            nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                // Takes back the ownership released to the call, so the state is freed once the
                // last round ends.
                std::unique_ptr<PartedReply> parted(static_cast<PartedReply*>(data));
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
                if (value) g_object_unref(value);
                // An error does not stop the sequence: the remaining parts and the marker still go
                // out, so the page's call is not left open.
                if (error) g_error_free(error);
                send_next_part(std::move(parted));
            },
            parted.release());
    }

    // Runs on the main loop, through post. A text of exactly kReplyPartBytes still goes whole; so
    // does a longer one when its window is gone, as there is no view left to call into.
    void send_reply(const std::string& label, std::shared_ptr<PendingReply> pending, std::string text) {
        const auto found = windows_.find(label);
        if (text.size() <= kReplyPartBytes || found == windows_.end() || !found->second->view) {
            return_text(*pending, text);
            return;
        }
        auto parted = std::make_unique<PartedReply>();
        parted->pending = std::move(pending);
        parted->view.reset(WEBKIT_WEB_VIEW(g_object_ref(found->second->view)));
        parted->text = std::move(text);
        // Cut only after the text has reached its final place, since the parts point into it.
        parted->parts = reply_parts(parted->text);
        parted->id = next_reply_parts_++;
        send_next_part(std::move(parted));
    }

    // Receives a page's call. Returning TRUE tells WebKit that the reply is taken care of here, be
    // it now or later.
    static gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                      gpointer data) {
        auto* native = static_cast<NativeWindow*>(data);
        GtkBackend* backend = native->backend;
        auto pending = std::make_shared<PendingReply>();
        pending->reply.reset(webkit_script_message_reply_ref(reply));
        pending->context.reset(JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))));
        // The envelope is built wherever the host answers, but the page is touched from the main
        // loop alone. The label is copied because the window may have closed by then, and the
        // pending reply is shared because std::function needs a job it can copy.
        Reply answer([backend, pending, label = native->label](Outcome outcome) {
            backend->post([backend, pending, label, text = reply_envelope(outcome)]() mutable {
                backend->send_reply(label, std::move(pending), std::move(text));
            });
        });
        // A message that is not a string is refused here and does not reach the host.
        if (!jsc_value_is_string(value)) {
            answer.reject("invalid bridge message");
            return TRUE;
        }
        std::unique_ptr<char, CharsFree> text(jsc_value_to_string(value));
        // The view's current address goes along with the call, so the host can tell which page the
        // window shows; a missing one becomes an empty string.
        const char* uri = webkit_web_view_get_uri(native->view);
        backend->host_->on_page_call({native->label, uri ? uri : "", text.get(), std::move(answer)});
        return TRUE;
    }

    // TRUE means the decision was made here, FALSE leaves it to WebKit's default. With the scheme
    // app, an app: address loads in place, a clicked https: link is refused here and opens in the
    // browser, and about:blank is refused.
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer data) {
        auto* native = static_cast<NativeWindow*>(data);
        const std::string own = native->backend->settings_.scheme + ":";
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            // The main frame stays on the application's own pages.
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
            if (webkit_response_policy_decision_is_main_frame_main_resource(response) &&
                !g_str_has_prefix(uri, own.c_str())) {
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            return FALSE;
        }
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (g_str_has_prefix(uri, own.c_str())) {
            // Even the program's own pages do not open a second window.
            if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            return FALSE;
        }
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || is_web_link(uri)) {
            // Nothing opens a second window or leaves for the web; a link the user clicks opens
            // in the system's browser.
            const bool clicked =
                webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
                webkit_navigation_action_is_user_gesture(action);
            // A navigation that a script starts without a user's action is refused without opening
            // anything, as is a clicked new-window link with an address of another kind.
            if (clicked && is_web_link(uri)) native->backend->open_in_browser(uri);
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        // The decision does not tell the main frame from a frame, and documents such as about:blank
        // come without a response to check: every other address is refused here. Left through: the
        // page's own blobs (a download, or refused at its response) and a frame's inline document,
        // which the main frame cannot keep (see on_load_changed).
        const std::string own_blob = "blob:" + own;
        // With the scheme app, the first prefix is blob:app:, so blobs made by other origins do
        // not match.
        if (g_str_has_prefix(uri, own_blob.c_str()) || g_str_equal(uri, kInlineFrameDocument)) return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    // Without a view to give it, WebKit opens no window for the page's request.
    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

    // Each frame the window shows, with the areas it drew again: the page's repaints, in the start trace.
    static gboolean on_view_drawn(GtkWidget*, cairo_t* cr, gpointer) {
        const std::unique_ptr<cairo_rectangle_list_t, RectangleListFree> areas(cairo_copy_clip_rectangle_list(cr));
        std::string detail;
        // A clip that rectangles cannot describe gives another status; the frame is then still
        // marked, with no areas.
        if (areas->status == CAIRO_STATUS_SUCCESS) {
            for (int i = 0; i < areas->num_rectangles; ++i) {
                const cairo_rectangle_t& area = areas->rectangles[i];
                if (!detail.empty()) detail += ' ';
                // An area at 0,10 that is 300 wide and 40 high is written as 0,10,300x40.
                detail += std::to_string(static_cast<int>(area.x)) + ',' + std::to_string(static_cast<int>(area.y)) + ',' +
                          std::to_string(static_cast<int>(area.width)) + 'x' + std::to_string(static_cast<int>(area.height));
            }
        }
        trace_start("view-drawn", detail);
        return FALSE;
    }

    // Destroying the window runs on_window_destroy, which frees the record, so nothing may use it
    // after this call.
    static void on_view_close(WebKitWebView*, gpointer data) {
        auto* native = static_cast<NativeWindow*>(data);
        if (native->window) gtk_widget_destroy(native->window);
    }

    // The commit is the moment a new document replaces the old one, so the host is told then, on
    // reloads and the first load too. The other events serve the trace alone.
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto* native = static_cast<NativeWindow*>(data);
        if (start_trace_enabled()) {
            static constexpr const char* kEvents[] = {"load-started", "load-redirected", "load-committed", "load-finished"};
            // The names stand in the order of WebKitLoadEvent, from started as 0 to finished as 3.
            trace_start(kEvents[event]);
        }
        if (event != WEBKIT_LOAD_COMMITTED) return;
        native->backend->host_->on_page_reset(native->label);
        // A main frame that got off the program's pages anyway would stay without its bridge:
        // it goes back to its own page.
        const char* uri = webkit_web_view_get_uri(view);
        const std::string own = native->backend->settings_.scheme + ":";
        if (uri && g_str_has_prefix(uri, own.c_str())) return;
        // Loading is put off until the signal has been handled. The window is looked up again by
        // label, as it may have closed meanwhile.
        native->backend->post([backend = native->backend, label = native->label] {
            const auto found = backend->windows_.find(label);
            if (found == backend->windows_.end() || !found->second->view) return;
            webkit_web_view_load_uri(found->second->view, found->second->start_url.c_str());
        });
    }

    // Denies whatever is not listed. Capture passes for audio alone: a request for microphone and
    // camera together is denied whole. Even a listed kind is denied unless the view shows a page
    // of the program's scheme.
    static gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
        auto* native = static_cast<NativeWindow*>(data);
        const char* uri = webkit_web_view_get_uri(view);
        const std::string own = native->backend->settings_.scheme + ":";
        const bool local = uri && g_str_has_prefix(uri, own.c_str());
        bool allowed = false;
        if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
            auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
            allowed = webkit_user_media_permission_is_for_audio_device(media) &&
                      !webkit_user_media_permission_is_for_video_device(media) &&
                      !webkit_user_media_permission_is_for_display_device(media);
        } else if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request) || WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
            allowed = true;
        }
        if (allowed && local) webkit_permission_request_allow(request);
        else webkit_permission_request_deny(request);
        return TRUE;
    }

    // TRUE marks the dialog as handled, which keeps WebKit from showing its own.
    static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog*, gpointer) {
        return TRUE;  // alert, confirm and prompt have no effect
    }

    // The pointers are cleared before the host is told, so calls it makes back into the backend
    // find the window closed. The backend is copied to a local because erasing the entry frees the
    // record it is read from. The last window to go ends the main loop.
    static void on_window_destroy(GtkWidget*, gpointer data) {
        auto* native = static_cast<NativeWindow*>(data);
        GtkBackend* backend = native->backend;
        native->window = nullptr;
        native->view = nullptr;
        backend->host_->on_page_reset(native->label);
        backend->windows_.erase(native->label);  // releases `native`
        if (backend->windows_.empty()) gtk_main_quit();
    }

    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
        auto* backend = static_cast<GtkBackend*>(self);
        WebKitApplicationInfo* info = webkit_application_info_new();
        webkit_application_info_set_name(info, g_get_prgname() ? g_get_prgname() : "orvanne");
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        // The session outlives this handler and asks for its view later, through this signal.
        g_signal_connect(session, "create-web-view", G_CALLBACK(&GtkBackend::on_automation_create), backend);
    }

    // Gives the driver an existing view and creates none: the first open window in label order.
    // The view was marked as controlled by automation when it was made.
    static WebKitWebView* on_automation_create(WebKitAutomationSession*, gpointer self) {
        auto* backend = static_cast<GtkBackend*>(self);
        for (auto& [label, window] : backend->windows_) {
            if (window->view) return window->view;
        }
        return nullptr;
    }

    // Not owned; null until initialize sets it.
    BackendHost* host_ = nullptr;
    // Stays unchanged after initialize: the window icons point into its pixels.
    BackendSettings settings_;
    bool gpu_ = false;  // a render node is there: WebKit's hardware drawing keeps its default
    // Declared before the context, so it is destroyed after it.
    GObjectPtr<WebKitWebsiteDataManager> data_manager_;
    GObjectPtr<WebKitWebContext> context_;
    // An entry owns its record, not the GTK widgets. After close_windows the entries remain with
    // null pointers.
    std::map<std::string, std::unique_ptr<NativeWindow>> windows_;
    // Shared by the windows, so two long answers under way at once carry different numbers.
    std::uint64_t next_reply_parts_ = 1;  // main thread only
    std::mutex jobs_mutex_;  // guards jobs_
    // Jobs in the queue mean that a run is already scheduled or about to be; post relies on this
    // when it schedules for an empty queue alone.
    std::deque<std::function<void()>> jobs_;
};

}  // namespace

// The class is local to this source, so callers get it through the Backend interface; initialize
// must come before the other calls that need a display.
std::unique_ptr<Backend> make_gtk_backend() { return std::make_unique<GtkBackend>(); }

}  // namespace orvanne::runtime
