// Tokens are HS256 JWTs under a key derived from the server secret, so they can never pass as
// access tokens, and access tokens can never pass as them.
#include "otp/verification_token.hpp"

#include "auth/crypto.hpp"
#include "auth/jwt.hpp"

namespace otp {
namespace {

constexpr std::string_view audience = "phone-verification";

std::string derived_key(std::string_view secret) {
    return auth::crypto::hmac_sha256(secret, "kavinora one-time-code verification");
}

}  // namespace

std::string sign_verification(const Verification& verification, std::string_view secret,
                              std::int64_t now) {
    nlohmann::json claims{{"aud", audience},
                          {"jti", verification.request_id},
                          {"phone", verification.phone},
                          {"iat", now},
                          {"exp", now + verification_lifetime_seconds}};
    return auth::jwt::sign(claims, derived_key(secret));
}

core::Result<Verification> read_verification(std::string_view token, std::string_view secret,
                                             std::int64_t now) {
    auto claims = auth::jwt::verify(token, derived_key(secret), now, audience);
    if (!claims) {
        return claims.error();
    }
    const auto& jti = (*claims)["jti"];
    const auto& phone = (*claims)["phone"];
    if (!jti.is_string() || !phone.is_string() || !claims->contains("exp")) {
        return core::make_error(core::Errc::unauthorized, "", "verification token is incomplete");
    }
    return Verification{jti.get<std::string>(), phone.get<std::string>()};
}

}  // namespace otp
