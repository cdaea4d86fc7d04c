// HS256 JSON Web Tokens: signing and strict verification (the algorithm is pinned).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.hpp"

namespace auth::jwt {

/// Seconds since the Unix epoch, now.
std::int64_t now_seconds();

/// Signs `claims` as a compact HS256 JWT with `secret`.
std::string sign(const nlohmann::json& claims, std::string_view secret);

/// True when the claims' `aud` (a string or an array of strings) names `audience`.
bool audience_matches(const nlohmann::json& claims, std::string_view audience);

/// Verifies signature (HS256 only), `exp` and `nbf` at `now`; with `audience`, `aud` must name it.
/// Any failure is Errc::unauthorized; the payload is returned as JSON.
core::Result<nlohmann::json> verify(std::string_view token, std::string_view secret,
                                    std::int64_t now,
                                    std::optional<std::string_view> audience = std::nullopt);

}  // namespace auth::jwt
