// Runs the start-up work on its own thread with a fixed 8 MiB stack.
#pragma once

#include <cstddef>
#include <functional>

namespace shell {

/// Stack size of the start-up thread.
inline constexpr std::size_t kStartupStackBytes = 8u * 1024u * 1024u;

/// Runs `work` on a new thread with an 8 MiB stack and waits for it to finish; false when the
/// thread could not be created (the work has not run then).
bool run_on_startup_thread(const std::function<void()>& work);

}  // namespace shell
