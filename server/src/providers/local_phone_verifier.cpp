// The signature and lifetime are checked here; single use is enforced when the proof is recorded.
#include "providers/local_phone_verifier.hpp"

#include "auth/jwt.hpp"
#include "otp/verification_token.hpp"

namespace providers {

boost::asio::awaitable<core::Result<VerifiedPhone>> LocalPhoneVerifier::verify(
    const std::string& token) {
    auto verification = otp::read_verification(token, secret_, auth::jwt::now_seconds());
    if (!verification) {
        co_return verification.error();
    }
    co_return VerifiedPhone{verification->phone, verification->request_id};
}

}  // namespace providers
