// HS256 over HMAC-SHA-256, base64url without padding, constant-time signature comparison.
#include "auth/jwt.hpp"

#include <sodium.h>

#include <chrono>

#include "auth/crypto.hpp"

namespace auth::jwt {
namespace {

// Every verification failure, whatever its cause, maps to unauthorized with the code PGRST301.
core::Error invalid(std::string message) {
    return core::make_error(core::Errc::unauthorized, "PGRST301", std::move(message));
}

// Parsing runs without exceptions. Bad base64url, bad JSON, or a JSON value that is not an object
// all give nullopt.
std::optional<nlohmann::json> parse_object(std::string_view encoded) {
    auto decoded = crypto::unbase64url(encoded);
    if (!decoded) {
        return std::nullopt;
    }
    auto value = nlohmann::json::parse(*decoded, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}

/// The time claim `name` when present; a present non-number is an error.
core::Result<std::optional<std::int64_t>> time_claim(const nlohmann::json& claims,
                                                     const char* name) {
    auto it = claims.find(name);
    if (it == claims.end()) {
        return std::optional<std::int64_t>{};
    }
    // A missing time claim is simply not enforced, but a present non-number such as the string
    // "123" fails the token rather than being ignored.
    if (!it->is_number()) {
        return invalid(std::string("JWT claim ") + name + " is not a number");
    }
    return std::optional<std::int64_t>{it->get<std::int64_t>()};
}

}  // namespace

std::int64_t now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string sign(const nlohmann::json& claims, std::string_view secret) {
    // The header never changes, so it is encoded once and every signed token shares the same first
    // part.
    static const std::string header = crypto::base64url(R"({"alg":"HS256","typ":"JWT"})");
    std::string input = header + "." + crypto::base64url(claims.dump());
    // The signature covers the encoded "header.payload" text, which verify recomputes from the
    // token exactly as received.
    return input + "." + crypto::base64url(crypto::hmac_sha256(secret, input));
}

// An absent aud, or an aud that is neither a string nor an array, never matches.
bool audience_matches(const nlohmann::json& claims, std::string_view audience) {
    auto it = claims.find("aud");
    if (it == claims.end()) {
        return false;
    }
    if (it->is_string()) {
        return it->get<std::string_view>() == audience;
    }
    if (it->is_array()) {
        for (const auto& item : *it) {
            if (item.is_string() && item.get<std::string_view>() == audience) {
                return true;
            }
        }
    }
    return false;
}

core::Result<nlohmann::json> verify(std::string_view token, std::string_view secret,
                                    std::int64_t now, std::optional<std::string_view> audience) {
    auto first = token.find('.');
    auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
    // Exactly two dots are required: "a.b" and "a.b.c.d" both fail here.
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
        return invalid("JWT must have 3 parts");
    }
    auto header = parse_object(token.substr(0, first));
    if (!header) {
        return invalid("JWT header is not valid base64url JSON");
    }
    // Pinning the algorithm rejects "none", RS*/ES* key confusion and anything unexpected.
    if (header->value("alg", nlohmann::json()) != "HS256") {
        return invalid("JWT algorithm must be HS256");
    }
    // The signature is checked before the payload is decoded, so the claims of a token with a
    // wrong signature are never read.
    auto signature = crypto::unbase64url(token.substr(second + 1));
    std::string expected = crypto::hmac_sha256(secret, token.substr(0, second));
    // The length test comes first because sodium_memcmp compares the same fixed number of bytes
    // from both buffers.
    if (!signature || signature->size() != expected.size() ||
        sodium_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
        return invalid("JWSInvalidSignature");
    }
    auto claims = parse_object(token.substr(first + 1, second - first - 1));
    if (!claims) {
        return invalid("JWT payload is not valid base64url JSON");
    }
    auto exp = time_claim(*claims, "exp");
    if (!exp) {
        return exp.error();
    }
    // Expiry is exclusive: a token with exp 100 already fails at now 100.
    if (*exp && now >= **exp) {
        return invalid("JWT expired");
    }
    auto nbf = time_claim(*claims, "nbf");
    if (!nbf) {
        return nbf.error();
    }
    // nbf is inclusive: a token with nbf 100 passes at now 100. Neither check allows any clock
    // skew.
    if (*nbf && now < **nbf) {
        return invalid("JWT not yet valid");
    }
    // This runs only when the caller passes an audience; identify passes none.
    if (audience && !audience_matches(*claims, *audience)) {
        return invalid("JWT audience mismatch");
    }
    return core::Result<nlohmann::json>(boost::system::in_place_value, std::move(*claims));
}

}  // namespace auth::jwt
