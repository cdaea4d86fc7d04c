// Finds a top-level X11 window by its title and reads its pixels, for the window smoke test
// and the start-up benchmark.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell::x11 {

/// A window's pixels, 0xRRGGBB, row by row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

/// An open connection to the X server named by DISPLAY; X errors are recorded, not fatal.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// False when the X server could not be reached.
    bool ok() const { return display_ != nullptr; }

    /// The first viewable window titled exactly `title`, searching the whole tree.
    std::optional<::Window> find_window(std::string_view title);

    /// The window's current pixels; empty if it is not viewable.
    std::optional<Image> capture(::Window window);

    /// Whether the window carries an icon (_NET_WM_ICON).
    bool has_icon(::Window window);

private:
    /// The raw bytes of a window property of the given type, up to `max_words` 32-bit words.
    std::string property(::Window window, const char* name, Atom type, long max_words);
    std::string title_of(::Window window);

    ::Display* display_ = nullptr;
};

/// The share of pixels equal to the top-left one: 1.0 for a uniformly painted window.
double background_share(const Image& image);

/// True when nothing but the background colour has been painted: fewer than 1 pixel in 2000
/// differs from it (a line of text is enough to count as painted).
bool looks_blank(const Image& image);

/// Writes the image as a PNG; false on failure.
bool save_png(const Image& image, const std::string& path);

}  // namespace shell::x11
