// Errc and SQLSTATE to HTTP status, in tables, and the PostgREST error body.
#include "http/error_response.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

namespace http {
namespace {

// Example: "23505" matches exactly and gives 409; "08006" matches class "08" and gives 503;
// "23502" matches neither table and falls through to 400.
unsigned status_for_sqlstate(std::string_view state, bool anonymous) {
    // Exact codes first, then two-character classes; anything else is the client's fault.
    static constexpr std::array<std::pair<std::string_view, unsigned>, 6> exact{{
        {"23503", 409}, {"23505", 409}, {"25006", 405},
        {"42883", 404}, {"42P01", 404}, {"P0001", 400},
    }};
    // The "42P17" entry has five characters, so its prefix test matches only that code, giving 500
    // while other 42 codes fall to 400.
    static constexpr std::array<std::pair<std::string_view, unsigned>, 21> classes{{
        {"08", 503}, {"09", 500}, {"0L", 403}, {"0P", 403}, {"25", 500}, {"28", 403},
        {"2D", 500}, {"38", 500}, {"39", 500}, {"3B", 500}, {"40", 500}, {"53", 503},
        {"54", 500}, {"55", 500}, {"57", 503}, {"58", 500}, {"F0", 500}, {"HV", 500},
        {"P0", 500}, {"XX", 500}, {"42P17", 500},
    }};
    // Checked before both tables: an anonymous caller lacking a privilege is told to authenticate
    // (401), while a signed-in one is refused (403).
    if (state == "42501") {
        return anonymous ? 401 : 403;
    }
    // The exact table runs first, so "25006" gives 405 rather than the 500 of class "25".
    for (const auto& [code, status] : exact) {
        if (state == code) {
            return status;
        }
    }
    // The first matching prefix wins.
    for (const auto& [prefix, status] : classes) {
        if (state.starts_with(prefix)) {
            return status;
        }
    }
    return 400;
}

}  // namespace

unsigned status_for_error(const core::Error& error, bool anonymous) {
    using core::Errc;
    switch (error.errc) {
        case Errc::bad_request: return 400;
        case Errc::unauthorized: return 401;
        case Errc::forbidden: return 403;
        case Errc::not_found: return 404;
        case Errc::method_not_allowed: return 405;
        case Errc::not_acceptable: return 406;
        case Errc::conflict: return 409;
        case Errc::payload_too_large: return 413;
        case Errc::unsupported_media: return 415;
        case Errc::range_not_satisfiable: return 416;
        case Errc::too_many_requests: return 429;
        // Only database errors depend on the SQLSTATE in code and on anonymous.
        case Errc::database: return status_for_sqlstate(error.code, anonymous);
        case Errc::unavailable: return 503;
        case Errc::internal: return 500;
    }
    // Reached only for a value outside the listed enumerators.
    return 500;
}

std::string error_body(const core::Error& error) {
    // An empty code, details or hint becomes JSON null rather than "", e.g.
    // {"code":null,"message":"...","details":null,"hint":null}.
    nlohmann::json body{
        {"code", error.code.empty() ? nlohmann::json(nullptr) : nlohmann::json(error.code)},
        {"message", error.message},
        {"details", error.details.empty() ? nlohmann::json(nullptr) : nlohmann::json(error.details)},
        {"hint", error.hint.empty() ? nlohmann::json(nullptr) : nlohmann::json(error.hint)},
    };
    // The replace handler swaps invalid UTF-8 for U+FFFD, so a database message with bad bytes
    // cannot make serialising throw.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Response error_response(const core::Error& error, bool anonymous) {
    Response response;
    response.status = status_for_error(error, anonymous);
    response.body = error_body(error);
    return response;
}

}  // namespace http
