// HS256 with libsodium's HMAC-SHA-256, base64url without padding, constant-time comparison.
#include "auth/jwt.hpp"

#include <sodium.h>

#include <array>
#include <chrono>
#include <vector>

namespace auth::jwt {
namespace {

using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

std::string base64url(std::string_view bytes) {
    const auto variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), variant);
    out.resize(out.size() - 1);  // the encoder writes a terminating NUL
    return out;
}

std::optional<std::string> unbase64url(std::string_view text) {
    std::string out(text.size(), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

Mac hmac(std::string_view secret, std::string_view message) {
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(secret.data()),
                                secret.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                  message.size());
    Mac mac;
    crypto_auth_hmacsha256_final(&state, mac.data());
    return mac;
}

core::Error invalid(std::string message) {
    return core::make_error(core::Errc::unauthorized, "PGRST301", std::move(message));
}

std::optional<nlohmann::json> parse_object(std::string_view encoded) {
    auto decoded = unbase64url(encoded);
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
    static const std::string header = base64url(R"({"alg":"HS256","typ":"JWT"})");
    std::string input = header + "." + base64url(claims.dump());
    Mac mac = hmac(secret, input);
    return input + "." +
           base64url(std::string_view(reinterpret_cast<const char*>(mac.data()), mac.size()));
}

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
    auto signature = unbase64url(token.substr(second + 1));
    Mac expected = hmac(secret, token.substr(0, second));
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
    if (*exp && now >= **exp) {
        return invalid("JWT expired");
    }
    auto nbf = time_claim(*claims, "nbf");
    if (!nbf) {
        return nbf.error();
    }
    if (*nbf && now < **nbf) {
        return invalid("JWT not yet valid");
    }
    if (audience && !audience_matches(*claims, *audience)) {
        return invalid("JWT audience mismatch");
    }
    return core::Result<nlohmann::json>(boost::system::in_place_value, std::move(*claims));
}

}  // namespace auth::jwt
