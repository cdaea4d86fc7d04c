// Path normalisation, the fallback chain and the extension → MIME type table.
#include "asset_resolver.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <utility>

namespace shell {
namespace {

// The final fallback, tried for every request path.
constexpr std::string_view kIndex = "/index.html";

/// Percent-decodes with GLib; a bad escape or an encoded NUL makes the path malformed.
std::optional<std::string> percent_decode(std::string_view raw) {
    // Copied to get a NUL-terminated string for GLib; a raw NUL is rejected first because c_str()
    // would silently cut the path at it.
    std::string text(raw);
    if (text.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    char* decoded = g_uri_unescape_string(text.c_str(), nullptr);
    if (!decoded) {
        return std::nullopt;
    }
    // The GLib-allocated result is copied, then freed with g_free.
    std::string out(decoded);
    g_free(decoded);
    return out;
}

}  // namespace

std::optional<std::string> normalise_path(std::string_view raw) {
    auto decoded = percent_decode(raw);
    if (!decoded) {
        return std::nullopt;
    }
    // Decoding happens first so that an encoded "%2e%2e" is folded like a literal "..".
    std::vector<std::string_view> segments;
    std::string_view rest = *decoded;
    // Empty and "." segments are skipped and ".." drops the last kept segment but never goes above
    // the root: "/a/./b/../c" gives "/a/c" and "/../x" gives "/x".
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
            continue;
        }
        segments.push_back(segment);
    }
    std::string path;
    for (auto segment : segments) {
        path += '/';
        path += segment;
    }
    // When every segment folds away, the result is the root "/".
    return path.empty() ? std::string("/") : path;
}

Resolution resolve(const AssetTable& table, std::string_view raw_path) {
    Resolution result;
    std::vector<std::string> candidates;
    auto path = normalise_path(raw_path);
    // The root goes straight to the index, since its derived candidates would be "/.html" and
    // "//index.html".
    if (path && *path != "/") {
        candidates = {*path, *path + ".html", *path + "/index.html"};
    } else if (!path) {
        // A malformed path is logged as a miss under its raw form, but it still falls back to the
        // index.
        result.misses.emplace_back(raw_path);
    }
    // Added last for every path, so an unknown route serves the single-page entry.
    candidates.emplace_back(kIndex);
    for (const auto& candidate : candidates) {
        result.asset = table.find(candidate);
        if (result.asset) {
            return result;
        }
        // If even the index is missing, asset is left nullptr and every candidate appears in
        // misses.
        result.misses.push_back(candidate);
    }
    return result;
}

std::string_view content_type_for(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTypes{{
        {".html", "text/html"},
        {".htm", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".map", "application/json"},
        {".txt", "text/plain"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".webm", "video/webm"},
        {".mp4", "video/mp4"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".wasm", "application/wasm"},
    }};
    // A dot counts only after the last slash, so "/v1.2/app" has no extension and gets the
    // fallback type.
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        std::string_view ext = path.substr(dot);
        for (const auto& [known, type] : kTypes) {
            // Only the path character is lowered, which works because every table key is
            // lowercase; ".PNG" matches ".png".
            if (ext.size() == known.size() &&
                std::equal(ext.begin(), ext.end(), known.begin(), [](char a, char b) {
                    return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
                })) {
                return type;
            }
        }
    }
    return "application/octet-stream";
}

}  // namespace shell
