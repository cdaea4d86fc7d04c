// Who is calling: the verified identity every API module runs its SQL as.
#pragma once

#include <string>

#include "core/error.hpp"
#include "http/message.hpp"

namespace auth {

/// The secret the access tokens are signed with (HS256), at least 32 bytes.
struct Keys {
    std::string jwt_secret;
    std::string anon_key;     // long-lived JWT with role "anon"
    std::string service_key;  // long-lived JWT with role "service_role"
};

/// The caller of one request, taken from a verified JWT.
struct Caller {
    std::string role;         // "anon", "authenticated" or "service_role"
    std::string user_id;      // the JWT's `sub`; empty for anon and service_role keys
    std::string email;
    std::string claims_json;  // the verified payload, for request.jwt.claims
};

/// Verifies `Authorization: Bearer <jwt>` (or, without it, the `apikey` header).
/// No token at all is the anonymous caller; a bad, expired or foreign token is Errc::unauthorized.
core::Result<Caller> identify(const http::Request& request, const Keys& keys);

}  // namespace auth
