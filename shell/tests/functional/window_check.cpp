// Waits for the shell's window on the current X display, checks its size, that something has
// been painted and that it carries an icon, and saves a screenshot.
//
// usage: kavinora-window-check <title> <width> <height> <timeout seconds> <png path>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "x11_window.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSettle = std::chrono::seconds(2);

struct Seen {
    bool connected = false;
    bool found = false;
    std::optional<shell::x11::Image> image;
};

/// Polls until the window shows painted content or the time is up; returns the last state.
Seen wait_for_paint(const std::string& title, std::chrono::seconds timeout) {
    auto deadline = Clock::now() + timeout;
    Seen seen;
    while (Clock::now() < deadline) {
        shell::x11::Connection x;
        seen.connected = x.ok();
        if (x.ok()) {
            if (auto window = x.find_window(title)) {
                seen.found = true;
                seen.image = x.capture(*window);
                if (seen.image && !shell::x11::looks_blank(*seen.image)) {
                    // The first painted frame may still lack fonts and pictures; the
                    // screenshot is taken once the page has had time to settle.
                    std::this_thread::sleep_for(kSettle);
                    if (auto settled = x.capture(*window)) {
                        seen.image = std::move(settled);
                    }
                    return seen;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return seen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <title> <width> <height> <timeout s> <png>\n", argv[0]);
        return 2;
    }
    std::string title = argv[1];
    int width = std::atoi(argv[2]);
    int height = std::atoi(argv[3]);
    std::string png = argv[5];

    Seen seen = wait_for_paint(title, std::chrono::seconds(std::atoi(argv[4])));
    if (!seen.connected) {
        std::fprintf(stderr, "window check: cannot reach the X display\n");
        return 1;
    }
    if (!seen.found || !seen.image) {
        std::fprintf(stderr, "window check: no viewable window titled \"%s\"\n", title.c_str());
        return 1;
    }
    const shell::x11::Image& image = *seen.image;
    double share = shell::x11::background_share(image);
    std::printf("window \"%s\": %dx%d, background colour #%06x covers %.1f%% of it\n",
                title.c_str(), image.width, image.height, image.pixels.front(), share * 100);
    bool ok = true;
    if (!shell::x11::save_png(image, png)) {
        std::fprintf(stderr, "window check: cannot write %s\n", png.c_str());
        ok = false;
    }
    if (image.width != width || image.height != height) {
        std::fprintf(stderr, "window check: expected %dx%d\n", width, height);
        ok = false;
    }
    if (shell::x11::looks_blank(image)) {
        std::fprintf(stderr, "window check: the window stayed blank\n");
        ok = false;
    }
    shell::x11::Connection x;
    auto window = x.ok() ? x.find_window(title) : std::nullopt;
    if (!window || !x.has_icon(*window)) {
        std::fprintf(stderr, "window check: the window has no icon\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
