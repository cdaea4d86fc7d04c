// Which addresses an e-mail link may send the browser back to, and URL encoding for links.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace auth {

/// "scheme://host[:port]" of an absolute URL, lower-cased; nullopt for anything suspicious
/// (no scheme or host, user info, backslashes, spaces or control characters).
std::optional<std::string> origin_of(std::string_view url);

/// `requested` when its origin is the site's or one of `allowed_origins`, else `site_url`.
std::string choose_redirect(std::string_view requested, std::string_view site_url,
                            const std::vector<std::string>& allowed_origins);

/// Percent-encodes everything except unreserved characters (RFC 3986), for query values.
std::string url_encode(std::string_view text);

}  // namespace auth
