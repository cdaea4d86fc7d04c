// Maps a request path on the application-local scheme to an embedded file, with the
// single-page fallbacks, and names the content type of what is served.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "asset_table.hpp"

namespace shell {

/// The outcome of resolving one request path.
struct Resolution {
    const Asset* asset = nullptr;     // what to serve; nullptr only if the table lacks index.html
    std::vector<std::string> misses;  // each path tried and not found, in order
};

/// Percent-decodes `raw` and folds "." and ".." segments without ever climbing above the root;
/// empty when the path is malformed (a bad escape or a NUL byte).
std::optional<std::string> normalise_path(std::string_view raw);

/// Finds the file for `raw_path`: the path itself, then the path with ".html", then the path
/// followed by "/index.html", then "/index.html".
Resolution resolve(const AssetTable& table, std::string_view raw_path);

/// The MIME type for a file, chosen by its extension.
std::string_view content_type_for(std::string_view path);

}  // namespace shell
