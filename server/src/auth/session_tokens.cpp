// Claims mirror the hosted service's so row rules and clients read the same fields.
#include "auth/session_tokens.hpp"

#include "auth/jwt.hpp"
#include "auth/redirects.hpp"

namespace auth {

// When the user JSON lacks them, sub and email default to empty strings, both metadata claims to
// empty objects and is_anonymous to false.
nlohmann::json access_claims(const nlohmann::json& user, std::string_view session_id,
                             std::int64_t now, const TokenPolicy& policy) {
    return {
        {"iss", policy.issuer},
        {"sub", user.value("id", "")},
        {"aud", "authenticated"},
        {"role", "authenticated"},
        {"email", user.value("email", "")},
        {"phone", ""},
        {"iat", now},
        {"exp", now + policy.expiry_seconds},
        {"session_id", session_id},
        {"app_metadata", user.value("app_metadata", nlohmann::json::object())},
        {"user_metadata", user.value("user_metadata", nlohmann::json::object())},
        {"is_anonymous", user.value("is_anonymous", false)},
        {"aal", "aal1"},
        {"amr", nlohmann::json::array({{{"method", "password"}, {"timestamp", now}}})},
    };
}

nlohmann::json session_body(const nlohmann::json& user, std::string_view session_id,
                            std::string_view refresh_token, std::int64_t now,
                            const TokenPolicy& policy) {
    // With now 1000 and expiry 3600, expires_in is 3600 and expires_at is 4600; the access token's
    // exp is the same sum.
    return {
        {"access_token", jwt::sign(access_claims(user, session_id, now, policy), policy.secret)},
        {"token_type", "bearer"},
        {"expires_in", policy.expiry_seconds},
        {"expires_at", now + policy.expiry_seconds},
        {"refresh_token", refresh_token},
        {"user", user},
    };
}

// The keys follow a fixed order, and each must exist in session because at throws otherwise.
// Numbers are written as their JSON text, so expires_in 3600 gives "expires_in=3600&". The type
// comes last, with no trailing '&'.
std::string session_fragment(const nlohmann::json& session, std::string_view type) {
    std::string fragment;
    for (const char* key :
         {"access_token", "expires_at", "expires_in", "refresh_token", "token_type"}) {
        const auto& value = session.at(key);
        fragment += std::string(key) + "=" +
                    url_encode(value.is_string() ? value.get<std::string>() : value.dump()) + "&";
    }
    return fragment + "type=" + url_encode(type);
}

}  // namespace auth
