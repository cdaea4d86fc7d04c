// Request headers: Prefer, Accept (single object, stripped nulls), Range and the schema profile.
#include <array>
#include <charconv>
#include <string>

#include "rest/parse/parse.hpp"

namespace rest::parse {
namespace {

// Strips only spaces and tabs from both ends.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Tokens must match exactly after trimming. Unknown tokens are ignored, and a later token of the
// same kind overrides an earlier one, because a field is overwritten only on a match.
void read_preference(std::string_view token, Preferences& p) {
    token = trim(token);
    using R = ReturnMode;
    using C = CountMode;
    static constexpr std::array<std::pair<std::string_view, R>, 3> returns{{
        {"return=minimal", R::minimal},
        {"return=representation", R::representation},
        {"return=headers-only", R::headers_only},
    }};
    static constexpr std::array<std::pair<std::string_view, C>, 3> counts{{
        {"count=exact", C::exact},
        {"count=planned", C::planned},
        {"count=estimated", C::estimated},
    }};
    // Every table entry is compared, but at most one can equal the token.
    for (const auto& [text, mode] : returns) {
        p.return_mode = token == text ? mode : p.return_mode;
    }
    for (const auto& [text, mode] : counts) {
        p.count = token == text ? mode : p.count;
    }
    if (token == "resolution=merge-duplicates") {
        p.resolution = Resolution::merge_duplicates;
    } else if (token == "resolution=ignore-duplicates") {
        p.resolution = Resolution::ignore_duplicates;
    } else if (token == "missing=default") {
        p.missing_default = true;
    }
}

// `Range: 0-9` (items), applied to the target's own rows.
void read_range(std::string_view value, Scope& scope) {
    value = trim(value);
    // The items= unit prefix is optional, so 0-9 and items=0-9 are read the same way.
    if (value.starts_with("items=")) {
        value.remove_prefix(6);
    }
    const std::size_t dash = value.find('-');
    if (dash == std::string_view::npos) {
        return;
    }
    std::int64_t from = 0;
    std::int64_t to = 0;
    const auto* first = value.data();
    // A missing, non-numeric or negative start causes the whole header to be ignored.
    if (std::from_chars(first, first + dash, from).ec != std::errc{} || from < 0) {
        return;
    }
    scope.offset = from;
    // An open range such as 5- sets only the offset. With an end, 5-9 gives offset 5 and limit 5,
    // narrowed by any limit already set; an end below the start sets only the offset.
    const std::string_view upper = value.substr(dash + 1);
    if (!upper.empty() &&
        std::from_chars(upper.data(), upper.data() + upper.size(), to).ec == std::errc{} &&
        to >= from) {
        const std::int64_t n = to - from + 1;
        scope.limit = scope.limit ? std::min(*scope.limit, n) : n;
    }
}

}  // namespace

core::Result<void> parse_headers(const http::Request& request, ApiRequest& out) {
    // Header names are compared in lowercase, and headers are read in order, so a repeated header
    // overwrites what an earlier one set.
    for (const auto& [name, value] : request.headers) {
        if (name == "prefer") {
            std::string_view rest = value;
            while (!rest.empty()) {
                const std::size_t comma = rest.find(',');
                // The Prefer value is split at commas, and each piece is read as one preference.
                read_preference(rest.substr(0, comma), out.prefer);
                rest =
                    comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            }
        } else if (name == "accept") {
            const std::string_view accept = value;
            out.single_object = accept.find("application/vnd.pgrst.object") != accept.npos;
            out.strip_nulls = accept.find("nulls=stripped") != accept.npos;
            if (!out.single_object && accept.find("json") == accept.npos &&
                accept.find("*/*") == accept.npos && !trim(accept).empty()) {
                return core::make_error(core::Errc::not_acceptable, "PGRST107",
                                        "None of these media types are available: " +
                                            std::string(accept.substr(0, 100)));
            }
        } else if (name == "accept-profile" || name == "content-profile") {
            // Only the public schema may be named.
            if (trim(value) != "public") {
                return core::make_error(core::Errc::not_acceptable, "PGRST106",
                                        "The schema must be one of the following: public");
            }
        } else if (name == "range" && !request.method.empty() &&
                   (request.method == "GET" || request.method == "HEAD")) {
            // Range applies only to GET and HEAD, and out.scopes must already hold the target's
            // scope.
            read_range(value, out.scopes.front());
        }
    }
    return {};
}

}  // namespace rest::parse
