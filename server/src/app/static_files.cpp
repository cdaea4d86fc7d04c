// Static file serving: decoded, normalised paths that can never leave the web root.
#include "app/static_files.hpp"

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/error.hpp"
#include "http/error_response.hpp"

namespace app {
namespace fs = std::filesystem;

namespace {

// Returns -1 for any character that is not a hex digit, which makes the escape invalid.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    // Calling str() on the moved stream lets it hand over its buffer instead of copying it.
    return std::move(out).str();
}

}  // namespace

const char* content_type_for(const fs::path& path) {
    static constexpr std::array<std::pair<const char*, const char*>, 20> types{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json; charset=utf-8"},
        {".webmanifest", "application/manifest+json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".mp4", "video/mp4"},
        {".webm", "video/webm"},
        {".txt", "text/plain; charset=utf-8"},
        {".pdf", "application/pdf"},
    }};
    // extension() keeps the dot, is case-sensitive and takes only the last one: ".PNG" and
    // "a.tar.gz" both fall back to application/octet-stream.
    const std::string ext = path.extension().string();
    for (const auto& [e, type] : types) {
        if (ext == e) {
            return type;
        }
    }
    return "application/octet-stream";
}

bool decode_safe_path(std::string_view raw, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '%') {
            // An escape needs two more characters: "%4" at the end is refused, while "%41" passes
            // because i + 2 is 2 and the size is 3.
            if (i + 2 >= raw.size()) {
                return false;
            }
            int hi = hex_value(raw[i + 1]);
            int lo = hex_value(raw[i + 2]);
            if (hi < 0 || lo < 0) {
                return false;
            }
            // Decoding comes before the segment check, so "%2e%2e" is caught as "..", and a
            // decoded %2F acts as a separator.
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        // NUL and backslash are refused whether they were literal or escaped.
        if (c == '\0' || c == '\\') {
            return false;
        }
        out.push_back(c);
    }
    std::string_view rest = out;
    // Only a segment that is exactly ".." is refused; ".", "..." and empty segments from "//"
    // pass.
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        if (segment == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    return true;
}

StaticFiles::StaticFiles(fs::path root) : root_(std::move(root)) {}

http::Response StaticFiles::serve(const http::Request& request) const {
    auto not_found = [] {
        return http::error_response(
            core::make_error(core::Errc::not_found, "", "Not found"));
    };
    if (request.method != "GET" && request.method != "HEAD") {
        return http::error_response(
            core::make_error(core::Errc::method_not_allowed, "", "Method not allowed"));
    }
    std::string path;
    if (!decode_safe_path(request.path, path)) {
        return not_found();
    }
    // relative_path drops the leading "/", so the join stays under root_: "/assets/app.js" becomes
    // root_/assets/app.js.
    fs::path file = root_ / fs::path(path).relative_path();
    std::error_code ec;
    // Filesystem errors go to ec and count as not a file, leading to the fallback or a 404.
    const bool is_file = fs::is_regular_file(file, ec);
    const bool looks_like_asset = fs::path(path).has_extension();
    if (!is_file) {
        // A missing "/logo.png" gets a 404 rather than the page, while "/dashboard" gets
        // index.html.
        if (looks_like_asset) {
            return not_found();
        }
        file = root_ / "index.html";  // a page address: the frontend routes it
    }
    auto body = read_file(file);
    // A read failure, including a missing index.html, is also answered with a 404.
    if (!body) {
        return not_found();
    }
    http::Response response;
    // The type comes from the file actually served, so the index.html fallback is sent as HTML.
    response.content_type = content_type_for(file);
    response.body = std::move(*body);
    // Pages must pick up a new build at once; other files may be kept for an hour.
    const bool page = file.extension() == ".html";
    response.headers.emplace_back("Cache-Control", page ? "no-cache" : "public, max-age=3600");
    return response;
}

}  // namespace app
