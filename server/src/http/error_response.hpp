// The one place that turns an Error into an HTTP status and a PostgREST-shaped JSON body.
#pragma once

#include "core/error.hpp"
#include "http/message.hpp"

namespace http {

/// HTTP status for an error; for Errc::database the SQLSTATE decides, as PostgREST does.
/// `anonymous` turns a privilege error (42501) into 401 instead of 403.
unsigned status_for_error(const core::Error& error, bool anonymous = false);

/// {"code","message","details","hint"} with empty details/hint as null.
std::string error_body(const core::Error& error);

/// A complete JSON error response.
Response error_response(const core::Error& error, bool anonymous = false);

}  // namespace http
