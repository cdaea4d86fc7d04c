// Starts GTK, registers the application and opens window "main" when it activates.
#include "application.hpp"

#include <gtk/gtk.h>

#include <cstdio>

#include "main_window.hpp"
#include "rendering.hpp"

namespace shell {
namespace {

void on_activate(GtkApplication* app, gpointer user_data) {
    // The shell has one window: a second activation only raises it.
    if (GtkWindow* existing = gtk_application_get_active_window(app)) {
        gtk_window_present(existing);
        return;
    }
    open_main_window(app, *static_cast<const ShellConfig*>(user_data));
}

int loop_failure(const char* what) {
    std::fprintf(stderr, "kavinora: unable to start the event loop: %s\n", what);
    return 1;
}

}  // namespace

int run_application(const ShellConfig& config, const char* program) {
    if (!config.gpu_rendering) {
        prefer_software_renderer();
    }
    if (!gtk_init_check()) {
        return loop_failure("cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)");
    }
    GtkApplication* app = gtk_application_new(config.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
    g_signal_connect(app, "activate", G_CALLBACK(on_activate), const_cast<ShellConfig*>(&config));
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
        int status = loop_failure(error->message);
        g_error_free(error);
        g_object_unref(app);
        return status;
    }
    // The command line was parsed already; GApplication sees only the program name.
    char* argv[] = {const_cast<char*>(program), nullptr};
    int status = g_application_run(G_APPLICATION(app), 1, argv);
    g_object_unref(app);
    return status;
}

}  // namespace shell
