// kavinora: builds the configuration on the start-up thread, then runs the window's event loop.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "application.hpp"
#include "config.hpp"
#include "rendering.hpp"
#include "startup_thread.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<core::Result<shell::Launch>> built;
    // The configuration and the GPU probe run on the start-up thread, which is joined before
    // `run_on_startup_thread` returns, so `built` is set whenever `started` is true.
    bool started = shell::run_on_startup_thread([&] {
        built = shell::build_config(args, std::getenv(std::string(shell::kAppUrlVariable).c_str()));
        if (*built) {
            (*built)->config.gpu_rendering = shell::gpu_available();
        }
    });
    // If the thread could not be created, the lambda never ran and `built` is still empty, so it
    // is not read on this path.
    if (!started) {
        std::fputs("unable to create thread with 8MiB stack\n", stderr);
        return 1;
    }
    // Exit codes are 1 for no thread, 2 for a configuration error (printed with the usage text), 0
    // for help, and otherwise whatever the application returns.
    if (!*built) {
        std::fprintf(stderr, "kavinora: %s\n%s", (*built).error().message.c_str(),
                     std::string(shell::usage()).c_str());
        return 2;
    }
    const shell::Launch& launch = built->value();
    if (launch.help) {
        std::fputs(std::string(shell::usage()).c_str(), stdout);
        return 0;
    }
    return shell::run_application(launch.config, argv[0]);
}
