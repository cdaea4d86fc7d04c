// Cross-origin rules for the browser, the development server and the desktop shell.
#pragma once

#include <string>
#include <vector>

#include "http/message.hpp"

namespace http {

/// Origins allowed to call the API: the configured ones and the desktop shell's scheme.
class Cors {
public:
    explicit Cors(std::vector<std::string> allowed_origins);

    /// True for an OPTIONS request carrying Access-Control-Request-Method.
    static bool is_preflight(const Request& request);
    /// The 204 answer to a preflight.
    Response preflight(const Request& request) const;
    /// Adds the allow-origin headers to a response when the request's origin is allowed.
    void decorate(const Request& request, Response& response) const;

private:
    bool allowed(const std::string& origin) const;
    std::vector<std::string> origins_;
};

}  // namespace http
