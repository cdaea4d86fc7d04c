// HS256 access tokens for the benchmark's subscribers, signed with the server's secret.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace bench {

/// Signs `claims` as a compact HS256 JSON Web Token.
std::string sign_hs256(const nlohmann::json& claims, const std::string& secret);

/// A token for `role` (and user `sub` when not empty) valid for the next `seconds`.
std::string token_for(const std::string& role, const std::string& sub, const std::string& secret,
                      long seconds = 3600);

}  // namespace bench
