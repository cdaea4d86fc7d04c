// The JSON bodies /auth/v1 answers with, in the shapes the client library reads.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/error.hpp"
#include "http/message.hpp"

namespace auth::replies {

/// A JSON body with `status`.
http::Response json(unsigned status, const nlohmann::json& body);

/// {"code":status,"error_code":..,"msg":..}.
http::Response error(unsigned status, std::string_view error_code, std::string_view message);

/// A failed token grant: the OAuth fields plus the newer ones, status 400.
http::Response grant_error(std::string_view error_code, std::string_view message);

/// 422 for a password shorter than the minimum.
http::Response weak_password();

/// 400 for a body that is not a JSON object.
http::Response bad_json();

/// 400 for an e-mail address that cannot be right.
http::Response invalid_email();

/// A failure of the database or the server itself: logged, answered without details.
http::Response failure(const core::Error& error);

}  // namespace auth::replies
