// Redirect targets are compared by exact origin, so look-alike hosts and paths cannot pass.
#include "auth/redirects.hpp"

#include <algorithm>
#include <cctype>

namespace auth {
namespace {

// Both the scheme and the authority are lower-cased, so origins that differ only in case compare
// equal.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A scheme must start with a letter and then use only letters, digits, '+', '-' or '.', so "1http"
// and "ht_tp" fail.
bool valid_scheme(std::string_view scheme) {
    return !scheme.empty() && std::isalpha(static_cast<unsigned char>(scheme[0])) &&
           std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '+' || c == '-' || c == '.';
           });
}

}  // namespace

std::optional<std::string> origin_of(std::string_view url) {
    // Any whitespace, control byte, DEL or backslash anywhere in the URL rejects it outright;
    // bytes above 0x7f pass this test.
    if (std::any_of(url.begin(), url.end(),
                    [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\'; })) {
        return std::nullopt;
    }
    auto separator = url.find("://");
    if (separator == std::string_view::npos || !valid_scheme(url.substr(0, separator))) {
        return std::nullopt;
    }
    auto rest = url.substr(separator + 3);
    // The authority ends at the first '/', '?' or '#'. User info (an '@') and a port with no host
    // are refused.
    auto authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos ||
        authority.front() == ':') {
        return std::nullopt;
    }
    return lower(url.substr(0, separator)) + "://" + lower(authority);
}

std::string choose_redirect(std::string_view requested, std::string_view site_url,
                            const std::vector<std::string>& allowed_origins) {
    auto origin = origin_of(requested);
    if (!origin) {
        return std::string(site_url);
    }
    auto allowed = [&](std::string_view candidate) {
        auto other = origin_of(candidate);
        return other && *other == *origin;
    };
    // The site's own origin is always accepted. A configured origin that fails to parse can never
    // match.
    if (allowed(site_url) || std::any_of(allowed_origins.begin(), allowed_origins.end(), allowed)) {
        return std::string(requested);
    }
    return std::string(site_url);
}

std::string url_encode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Three output bytes per input byte is the worst case.
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        // For example, a space becomes "%20" and '/' becomes "%2F".
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace auth
