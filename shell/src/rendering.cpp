// Render-node probe and the GTK renderer choice.
#include "rendering.hpp"

#include <glib.h>

#include <filesystem>
#include <system_error>

namespace shell {

bool gpu_available() {
    std::error_code ec;
    // Because of the error_code overload, a missing or unreadable /dev/dri gives an empty range,
    // so the probe answers false instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

// The FALSE argument keeps any GSK_RENDERER already set.
void prefer_software_renderer() { g_setenv("GSK_RENDERER", "cairo", FALSE); }

}  // namespace shell
