// Errors as values: the one error type every stage returns, and Result<T>.
#pragma once

#include <boost/system/result.hpp>
#include <stdexcept>
#include <string>

namespace core {

/// What went wrong, coarse enough to choose an HTTP status (see http/error_response).
enum class Errc {
    bad_request,         // the request is malformed: URL grammar, headers, JSON body
    unauthorized,        // missing, expired or invalid credentials
    forbidden,           // valid credentials without the right to do this
    not_found,           // unknown route, table, function, object or row
    method_not_allowed,  // the route exists but not for this method
    not_acceptable,      // the requested representation cannot be produced (single object)
    conflict,            // the request collides with existing state
    payload_too_large,   // body over the configured limit
    unsupported_media,   // content type the endpoint does not take
    range_not_satisfiable,  // Range header outside the result
    too_many_requests,   // rate limit reached
    database,            // PostgreSQL answered with an error; `code` holds its SQLSTATE
    unavailable,         // the database cannot be reached right now
    internal,            // a fault of the server itself
};

/// An error with the PostgREST-shaped fields the clients read.
struct Error {
    Errc errc = Errc::internal;
    std::string code;     // PostgREST code ("PGRST116") or SQLSTATE ("42703"); may be empty
    std::string message;
    std::string details;  // empty means JSON null in the body
    std::string hint;     // empty means JSON null in the body
};

/// Builds an Error without the optional fields.
inline Error make_error(Errc errc, std::string code, std::string message,
                        std::string details = {}, std::string hint = {}) {
    return Error{errc, std::move(code), std::move(message), std::move(details), std::move(hint)};
}

/// Thrown only when code calls .value() on a failed Result, which is a bug.
struct ResultError : std::runtime_error {
    explicit ResultError(const Error& e) : std::runtime_error(e.message), error(e) {}
    Error error;
};

[[noreturn]] inline void throw_exception_from_error(const Error& e,
                                                    const boost::source_location&) {
    throw ResultError(e);
}

template <class T>
using Result = boost::system::result<T, Error>;

}  // namespace core
