// The server's own request and response records, independent of the network library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace http {

using Headers = std::vector<std::pair<std::string, std::string>>;

/// One HTTP request as the handlers see it. Header names are lower-case.
struct Request {
    std::string method;  // "GET", "POST", ...
    std::string path;    // percent-encoded path, without the query
    std::string query;   // raw query string without the '?', percent-encoded
    Headers headers;
    std::string body;
    std::string remote_address;  // the peer's IP address as the listener saw it; may be empty

    /// The first header of that (lower-case) name, if any.
    std::optional<std::string_view> header(std::string_view name) const {
        for (const auto& [k, v] : headers) {
            if (k == name) {
                return std::string_view(v);
            }
        }
        return std::nullopt;
    }
};

/// One HTTP response. `content_type` defaults to JSON.
struct Response {
    unsigned status = 200;
    std::string content_type = "application/json; charset=utf-8";
    Headers headers;  // extra headers (Content-Range, Location, Cache-Control ...)
    std::string body;
};

}  // namespace http
