// The production phone verifier: asks MSG91 whether its widget's access token is genuine.
#pragma once

#include <string>

#include "providers/phone_verifier.hpp"

namespace providers {

class Msg91PhoneVerifier final : public PhoneVerifier {
public:
    /// `auth_key` is the account's MSG91 authentication key (a secret setting).
    explicit Msg91PhoneVerifier(std::string auth_key) : auth_key_(std::move(auth_key)) {}
    boost::asio::awaitable<core::Result<VerifiedPhone>> verify(const std::string& token) override;

private:
    std::string auth_key_;
};

/// Reads MSG91's answer to a token check: the verified number, or why it was refused.
core::Result<VerifiedPhone> read_msg91_answer(unsigned status, const std::string& body);

}  // namespace providers
