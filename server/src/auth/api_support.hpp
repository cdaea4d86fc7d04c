// Request parsing shared by the /auth/v1 handlers.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "auth/caller.hpp"
#include "http/message.hpp"

namespace auth::support {

/// A string member of `object`, or empty.
std::string string_member(const nlohmann::json& object, const char* name);

/// Trimmed and lower-cased; nullopt when it does not look like an e-mail address.
std::optional<std::string> normalise_email(std::string_view email);

/// A JSON object body with a valid "email": the body and the normalised address.
struct EmailBody {
    nlohmann::json body;
    std::string email;
};

/// Parses a body that must carry an e-mail address, or the reply refusing it.
std::variant<EmailBody, http::Response> email_body(const http::Request& request);

/// The client address key for rate limits, empty when unknown.
std::string address_key(const http::Request& request);

/// A signed-in user's identity from the bearer token.
struct UserToken {
    std::string user_id;
    std::string session_id;
    std::string email;
};

/// The user and session of the request's bearer token, or the reply refusing it.
std::variant<UserToken, http::Response> user_token(const http::Request& request, const Keys& keys);

}  // namespace auth::support
