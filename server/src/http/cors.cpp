// Reflects allowed origins; bearer tokens, not cookies, carry identity, so no credentials mode.
#include "http/cors.hpp"

#include <algorithm>

namespace http {
namespace {

// Sent only in preflight answers; a request header outside this list makes the browser cancel the
// real request.
constexpr const char* allowed_headers =
    "authorization, apikey, content-type, x-client-info, prefer, range, accept-profile, "
    "content-profile, x-upsert, cache-control, accept, x-supabase-api-version";
// Without this list, browser scripts could read only the CORS-safelisted response headers, not for
// example Content-Range.
constexpr const char* exposed_headers =
    "Content-Range, Content-Location, Location, Preference-Applied, Range-Unit, "
    "X-Supabase-Api-Version";
constexpr const char* allowed_methods = "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS";
// Any origin with this prefix is allowed, whatever the configured list says.
constexpr const char* shell_scheme = "kavinora://";

}  // namespace

Cors::Cors(std::vector<std::string> allowed_origins) : origins_(std::move(allowed_origins)) {}

bool Cors::is_preflight(const Request& request) {
    // An OPTIONS request without that header is not treated as a preflight.
    return request.method == "OPTIONS" && request.header("access-control-request-method");
}

bool Cors::allowed(const std::string& origin) const {
    return origin.starts_with(shell_scheme) ||
           std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

Response Cors::preflight(const Request& request) const {
    Response response;
    response.status = 204;
    response.content_type.clear();
    // A disallowed origin still gets the 204, but without Allow-Origin the browser blocks the
    // call.
    decorate(request, response);
    response.headers.emplace_back("Access-Control-Allow-Methods", allowed_methods);
    response.headers.emplace_back("Access-Control-Allow-Headers", allowed_headers);
    // Browsers may cache this answer for 86400 seconds, one day.
    response.headers.emplace_back("Access-Control-Max-Age", "86400");
    return response;
}

void Cors::decorate(const Request& request, Response& response) const {
    auto origin = request.header("origin");
    if (!origin || !allowed(std::string(*origin))) {
        return;
    }
    response.headers.emplace_back("Access-Control-Allow-Origin", std::string(*origin));
    response.headers.emplace_back("Access-Control-Expose-Headers", exposed_headers);
    // The answer depends on Origin, so caches must not reuse it for another origin.
    response.headers.emplace_back("Vary", "Origin");
}

}  // namespace http
