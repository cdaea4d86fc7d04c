// Turns a request's bearer token or apikey header into the Caller its SQL runs as.
#include <cctype>
#include <nlohmann/json.hpp>
#include <string_view>

#include "auth/caller.hpp"
#include "auth/jwt.hpp"

namespace auth {
namespace {

constexpr std::string_view user_audience = "authenticated";

core::Error refused(std::string message) {
    return core::make_error(core::Errc::unauthorized, "PGRST301", std::move(message));
}

/// The token from `Authorization: Bearer ...`, else the apikey header, else empty (anonymous).
core::Result<std::string_view> presented_token(const http::Request& request) {
    // The Authorization header wins whenever it is present, even if an apikey header is also sent.
    // The scheme is matched case-insensitively, so "BEARER abc" gives "abc", while "Basic abc" or
    // a bare "Bearer" is refused.
    if (auto authorization = request.header("authorization")) {
        constexpr std::string_view scheme = "bearer ";
        if (authorization->size() <= scheme.size()) {
            return refused("Authorization header must be a bearer token");
        }
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>((*authorization)[i])) != scheme[i]) {
                return refused("Authorization header must be a bearer token");
            }
        }
        return authorization->substr(scheme.size());
    }
    if (auto apikey = request.header("apikey")) {
        return *apikey;
    }
    // Sending no credentials is not an error: the empty view stands for an anonymous caller.
    return std::string_view{};
}

// A missing or non-string claim reads as empty, so a numeric role is later refused as not
// permitted.
std::string string_claim(const nlohmann::json& claims, const char* name) {
    auto it = claims.find(name);
    return it != claims.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

core::Result<Caller> identify(const http::Request& request, const Keys& keys) {
    auto token = presented_token(request);
    if (!token) {
        return token.error();
    }
    // An empty token skips verification altogether and yields a fixed anonymous Caller.
    if (token->empty()) {
        return Caller{"anon", "", "", R"({"role":"anon"})"};
    }
    // No audience is passed here, so verify does not check aud; the audience is checked below, and
    // only for the authenticated role.
    auto claims = jwt::verify(*token, keys.jwt_secret, jwt::now_seconds());
    if (!claims) {
        return claims.error();
    }
    Caller caller;
    caller.role = string_claim(*claims, "role");
    caller.user_id = string_claim(*claims, "sub");
    caller.email = string_claim(*claims, "email");
    // The role becomes SET ROLE, so only the three API roles are ever accepted.
    if (caller.role == "authenticated") {
        // A user token must name user_audience in aud and carry a non-empty sub, or it is refused.
        if (!jwt::audience_matches(*claims, user_audience) || caller.user_id.empty()) {
            return refused("JWT audience or subject is not valid for a user");
        }
    } else if (caller.role == "anon" || caller.role == "service_role") {
        // For anon and service_role any sub is dropped, so these callers never run as a particular
        // user.
        caller.user_id.clear();
    } else {
        return refused("JWT role is not permitted");
    }
    // The whole verified payload is kept for the SQL to read, not just the three fields copied
    // above.
    caller.claims_json = claims->dump();
    return caller;
}

}  // namespace auth
