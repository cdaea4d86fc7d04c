// libsodium-backed token helpers; sodium_init runs once before the first use.
#include "auth/crypto.hpp"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace auth::crypto {
namespace {

// The function-local static runs sodium_init once, with thread-safe initialisation, and keeps its
// result. Every later call throws again if that result was negative. A positive return, which
// means already initialised, counts as ready.
void ensure_sodium() {
    static const int ready = sodium_init();
    if (ready < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

std::string_view as_chars(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

std::string base64url(std::string_view bytes) {
    const auto variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The encoded length includes a terminating NUL, which is why the string is shrunk by one
    // afterwards.
    std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), variant);
    out.resize(out.size() - 1);  // the encoder writes a terminating NUL
    return out;
}

// The buffer is sized to the input length, which always covers the shorter decoded output. Input
// is rejected if the decoder fails or stops before the end, for example on a trailing '=' or a
// '.'.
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

// Random bytes are encoded as URL-safe base64 without padding. For example 32 bytes become 43
// characters.
std::string random_token(std::size_t bytes) {
    ensure_sodium();
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    return base64url(raw);
}

// The result is 64 lowercase hex characters. The extra byte gives bin2hex room for its NUL, which
// pop_back then removes.
std::string sha256_hex(std::string_view text) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()),
                       text.size());
    std::string hex(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

// The result is the raw 32-byte MAC, not encoded.
std::string hmac_sha256(std::string_view key, std::string_view message) {
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac;
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                                key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                  message.size());
    crypto_auth_hmacsha256_final(&state, mac.data());
    return std::string(as_chars(mac.data(), mac.size()));
}

// The fixed prefix ties the MAC to this purpose. Because the result depends only on the secret and
// the token, the same token always maps to the same 43-character successor.
std::string successor_token(std::string_view secret, std::string_view token) {
    return base64url(hmac_sha256(secret, "refresh-token-successor:" + std::string(token)));
}

}  // namespace auth::crypto
