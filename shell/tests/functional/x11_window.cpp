// Xlib window lookup and capture; gdk-pixbuf writes the PNG.
#include "x11_window.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <bit>

namespace shell::x11 {
namespace {

// A window may vanish or unmap between lookup and capture; such errors must not end the run.
int ignore_error(::Display*, XErrorEvent*) { return 0; }

// This scales one colour channel from the visual's mask to 0–255: the pixel is shifted down by the
// mask's trailing zeros, then scaled by the shifted mask. For a 5-bit mask 0xf800 and pixel
// 0x8000, the value is 16 and the maximum is 31, giving 16*255/31 = 131. A zero mask returns 0
// before countr_zero or the division is reached.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    unsigned long max = mask >> std::countr_zero(mask);
    return static_cast<std::uint32_t>(value * 255 / max);
}

}  // namespace

Connection::Connection() {
    display_ = XOpenDisplay(nullptr);
    // The handler is process-wide and replaces Xlib's default, which would end the program on an
    // error.
    XSetErrorHandler(ignore_error);
}

Connection::~Connection() {
    if (display_) {
        XCloseDisplay(display_);
    }
}

std::string Connection::property(::Window window, const char* name, Atom type, long max_words) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string bytes;
    // The property is read from offset 0 without being deleted, asking only for `type`; any
    // failure leaves `bytes` empty.
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, max_words,
                           False, type, &actual, &format, &count, &after, &data) == Success &&
        data) {
        // 32-bit items are handed out as longs, whatever the platform's long size.
        std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        bytes.assign(reinterpret_cast<char*>(data), count * unit);
    }
    // The returned buffer is released whether or not the call succeeded.
    if (data) {
        XFree(data);
    }
    return bytes;
}

// The UTF-8 _NET_WM_NAME is preferred; WM_NAME via XFetchName is used only when that comes back
// empty.
std::string Connection::title_of(::Window window) {
    std::string title =
        property(window, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False), 1024);
    char* name = nullptr;
    if (title.empty() && XFetchName(display_, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

std::optional<::Window> Connection::find_window(std::string_view title) {
    // This is a depth-first search from the root with an explicit stack. A window matches only on
    // an exact title and a viewable map state, so an unmapped namesake is passed over while its
    // children are still searched.
    std::vector<::Window> pending{DefaultRootWindow(display_)};
    while (!pending.empty()) {
        ::Window current = pending.back();
        pending.pop_back();
        XWindowAttributes attrs;
        if (title_of(current) == title && XGetWindowAttributes(display_, current, &attrs) &&
            attrs.map_state == IsViewable) {
            return current;
        }
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, current, &root, &parent, &children, &count)) {
            // Children are appended in the order XQueryTree gives, bottom to top of the stacking
            // order, and popped from the back. Higher siblings are therefore examined first.
            pending.insert(pending.end(), children, children + count);
            if (children) {
                XFree(children);
            }
        }
    }
    return std::nullopt;
}

std::optional<Image> Connection::capture(::Window window) {
    XWindowAttributes attrs;
    // Viewability is checked again because the window may have unmapped since lookup. If XGetImage
    // still fails, ignore_error swallows the error and the null image ends the capture.
    if (!XGetWindowAttributes(display_, window, &attrs) || attrs.map_state != IsViewable) {
        return std::nullopt;
    }
    XImage* ximage =
        XGetImage(display_, window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!ximage) {
        return std::nullopt;
    }
    Image image{attrs.width, attrs.height, {}};
    image.pixels.reserve(static_cast<std::size_t>(attrs.width) * attrs.height);
    // The usual 24-bit visual stores 0x00RRGGBB words, read directly; anything else goes
    // through XGetPixel and the visual's masks.
    bool direct = ximage->bits_per_pixel == 32 && ximage->red_mask == 0xff0000 &&
                  ximage->green_mask == 0xff00 && ximage->blue_mask == 0xff &&
                  ximage->byte_order == LSBFirst;
    for (int y = 0; y < attrs.height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(ximage->data + y * ximage->bytes_per_line);
        for (int x = 0; x < attrs.width; ++x) {
            if (direct) {
                // The mask drops the top byte, which is unused in the 0x00RRGGBB layout.
                image.pixels.push_back(row[x] & 0xffffff);
                continue;
            }
            unsigned long p = XGetPixel(ximage, x, y);
            image.pixels.push_back(channel(p, ximage->red_mask) << 16 |
                                   channel(p, ximage->green_mask) << 8 |
                                   channel(p, ximage->blue_mask));
        }
    }
    XDestroyImage(ximage);
    return image;
}

bool Connection::has_icon(::Window window) {
    // At least the width and height words of one icon.
    return property(window, "_NET_WM_ICON", XA_CARDINAL, 4).size() >= 2 * sizeof(long);
}

double background_share(const Image& image) {
    // An empty image counts as entirely background, so looks_blank reports it as blank.
    if (image.pixels.empty()) {
        return 1.0;
    }
    std::uint32_t background = image.pixels.front();
    std::size_t same = 0;
    for (std::uint32_t p : image.pixels) {
        same += p == background;
    }
    return static_cast<double>(same) / static_cast<double>(image.pixels.size());
}

// For an 800x600 capture of 480000 pixels, share > 0.9995 holds while fewer than 240 pixels differ
// from the top-left colour, so at least 240 must differ to count as painted.
bool looks_blank(const Image& image) { return background_share(image) > 0.9995; }

bool save_png(const Image& image, const std::string& path) {
    std::vector<guchar> rgb;
    // The pixels are packed as three bytes each with no alpha, matching the row stride of width*3
    // given to the pixbuf.
    rgb.reserve(image.pixels.size() * 3);
    for (std::uint32_t p : image.pixels) {
        rgb.push_back(static_cast<guchar>(p >> 16));
        rgb.push_back(static_cast<guchar>(p >> 8));
        rgb.push_back(static_cast<guchar>(p));
    }
    // The pixbuf borrows `rgb` without a free function, so `rgb` must outlive it; it is
    // unreferenced before `rgb` goes out of scope.
    GdkPixbuf* pixbuf =
        gdk_pixbuf_new_from_data(rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, image.width,
                                 image.height, image.width * 3, nullptr, nullptr);
    bool saved = gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
    return saved;
}

}  // namespace shell::x11
