// Small cryptographic helpers for tokens: random values, digests and base64url.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace auth::crypto {

/// Base64url without padding.
std::string base64url(std::string_view bytes);

/// Decodes unpadded base64url; nullopt on any invalid character or trailing data.
std::optional<std::string> unbase64url(std::string_view text);

/// `bytes` random bytes from the system generator, as base64url.
std::string random_token(std::size_t bytes = 32);

/// Raw HMAC-SHA-256 of `message` under `key` (any key length).
std::string hmac_sha256(std::string_view key, std::string_view message);

/// Lower-case hex SHA-256 of `text`, the form tokens are stored in.
std::string sha256_hex(std::string_view text);

/// The refresh token that follows `token`: derived with HMAC, so a retry can recompute it.
std::string successor_token(std::string_view secret, std::string_view token);

}  // namespace auth::crypto
