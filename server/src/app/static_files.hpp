// Serves the built frontend with the single-page fallback to index.html.
#pragma once

#include <filesystem>

#include "http/message.hpp"

namespace app {

class StaticFiles {
public:
    explicit StaticFiles(std::filesystem::path root);
    /// The file at the request path, else index.html for page addresses, else 404.
    http::Response serve(const http::Request& request) const;

private:
    std::filesystem::path root_;
};

/// Content type for a file name by its extension.
const char* content_type_for(const std::filesystem::path& path);

/// Percent-decodes a URL path; false for malformed escapes, NUL or "..".
bool decode_safe_path(std::string_view raw, std::string& out);

}  // namespace app
