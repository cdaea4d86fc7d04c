// API keys are JWTs with fixed issue and expiry times, so every instance derives identical keys.
#include "auth/keys.hpp"

#include <nlohmann/json.hpp>

#include "auth/jwt.hpp"

namespace auth {
namespace {

constexpr std::int64_t issued_at = 1735689600;   // 2025-01-01T00:00:00Z
constexpr std::int64_t expires_at = 2524608000;  // 2050-01-01T00:00:00Z

std::string api_key(const std::string& role, const std::string& secret) {
    return jwt::sign({{"iss", "kavinora"}, {"role", role}, {"iat", issued_at}, {"exp", expires_at}},
                     secret);
}

}  // namespace

Keys make_keys(std::string secret) {
    Keys keys;
    keys.anon_key = api_key("anon", secret);
    keys.service_key = api_key("service_role", secret);
    keys.jwt_secret = std::move(secret);
    return keys;
}

}  // namespace auth
