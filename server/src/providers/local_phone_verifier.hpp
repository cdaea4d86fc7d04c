// The local phone verifier: accepts the tokens this server's own widget endpoints signed.
#pragma once

#include <string>

#include "providers/phone_verifier.hpp"

namespace providers {

class LocalPhoneVerifier final : public PhoneVerifier {
public:
    /// `secret` is the server's JWT secret the widget endpoints sign with.
    explicit LocalPhoneVerifier(std::string secret) : secret_(std::move(secret)) {}
    boost::asio::awaitable<core::Result<VerifiedPhone>> verify(const std::string& token) override;

private:
    std::string secret_;
};

}  // namespace providers
