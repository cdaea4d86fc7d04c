// The signed token the local widget hands the page once a code is confirmed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.hpp"

namespace otp {

/// What a verification token proves: the code request that was confirmed, and its phone.
struct Verification {
    std::string request_id;
    std::string phone;
};

/// How long a token can be exchanged after the code was confirmed.
inline constexpr std::int64_t verification_lifetime_seconds = 600;

/// Signs `verification` with a key derived from `secret`, valid from `now` for ten minutes.
std::string sign_verification(const Verification& verification, std::string_view secret,
                              std::int64_t now);

/// Checks signature, audience and expiry; any failure is Errc::unauthorized.
core::Result<Verification> read_verification(std::string_view token, std::string_view secret,
                                             std::int64_t now);

}  // namespace otp
