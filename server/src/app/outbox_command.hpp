// `kavinora-server --outbox [N]`: prints the newest outbox messages of a deployment and exits.
#pragma once

#include <cstddef>

#include "app/settings.hpp"

namespace app {

/// Prints the newest `limit` messages as indented JSON to standard output; returns the exit code.
/// Reads the database the settings name (the running private cluster when no DATABASE_URL).
int print_outbox(const Settings& settings, std::size_t limit);

}  // namespace app
