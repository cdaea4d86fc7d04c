// The one window, "main": a web view on the configured address.
#pragma once

#include <gtk/gtk.h>

#include "config.hpp"

namespace shell {

/// Creates and shows the window for `config` inside `app`; the page gets no shell-side API.
GtkWindow* open_main_window(GtkApplication* app, const ShellConfig& config);

}  // namespace shell
