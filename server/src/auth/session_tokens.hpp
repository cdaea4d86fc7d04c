// Access tokens and the session body the client stores: built from a user and a session id.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace auth {

/// How access tokens are minted.
struct TokenPolicy {
    std::string secret;
    std::string issuer;  // "<site_url>/auth/v1"
    int expiry_seconds = 3600;
};

/// The claims of a user's access token for `session_id`, issued at `now`.
nlohmann::json access_claims(const nlohmann::json& user, std::string_view session_id,
                             std::int64_t now, const TokenPolicy& policy);

/// {access_token, token_type, expires_in, expires_at, refresh_token, user}.
nlohmann::json session_body(const nlohmann::json& user, std::string_view session_id,
                            std::string_view refresh_token, std::int64_t now,
                            const TokenPolicy& policy);

/// The URL fragment that hands a session to the page after a redirect (without the '#').
std::string session_fragment(const nlohmann::json& session, std::string_view type);

}  // namespace auth
