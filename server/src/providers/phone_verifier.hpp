// The provider interface that turns a one-time-code widget's success token into a checked phone.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <optional>
#include <string>

#include "core/error.hpp"

namespace providers {

/// A phone whose code was confirmed; the local provider also names the code's request.
struct VerifiedPhone {
    std::string phone;  // digits with country code
    std::optional<std::string> request_id;
};

/// Checks the token a widget handed the page after a code was confirmed.
class PhoneVerifier {
public:
    virtual ~PhoneVerifier() = default;
    /// The confirmed phone, or Errc::unauthorized when the token proves nothing.
    virtual boost::asio::awaitable<core::Result<VerifiedPhone>> verify(const std::string& token) = 0;
};

}  // namespace providers
