// The GTK application: starts the event loop and opens the one window.
#pragma once

#include "config.hpp"

namespace shell {

/// Runs the event loop until the window closes; returns the process exit status. Prints a
/// message naming the failure when the loop cannot start.
int run_application(const ShellConfig& config, const char* program);

}  // namespace shell
