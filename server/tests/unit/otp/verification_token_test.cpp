// Verification tokens: what the widget endpoints sign is read back only with the same secret,
// before it expires, and never confused with an access token.
#include "otp/verification_token.hpp"

#include <gtest/gtest.h>

#include "auth/jwt.hpp"

namespace {

// The same secret signs the access token in the refusal test, so that refusal has to come from the
// token's content rather than from a key mismatch.
const std::string secret = "a-test-secret-of-at-least-thirty-two-bytes!";
constexpr std::int64_t now = 1'800'000'000;
// A Verification carries a request id and a phone number; both must round-trip unchanged.
const otp::Verification proof{"0b0e5c2a-6c1f-4f7e-9d0a-3b7f5e2d1c4a", "919812345678"};

TEST(VerificationToken, ReadsBackWhatWasSigned) {
    // The token is read 60 seconds after signing, inside its lifetime.
    auto read = otp::read_verification(otp::sign_verification(proof, secret, now), secret, now + 60);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->request_id, proof.request_id);
    EXPECT_EQ(read->phone, proof.phone);
}

TEST(VerificationToken, RefusesForeignExpiredAndAccessTokens) {
    auto token = otp::sign_verification(proof, secret, now);
    auto tampered = token;
    // One character in the middle is flipped to `A`, or to `B` if it already was `A`, so the token
    // is always altered and its signature no longer matches.
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    // This token is valid and signed with the same secret, yet read_verification must still refuse
    // it because it is an access token.
    auto access = auth::jwt::sign({{"sub", "u"}, {"role", "authenticated"}, {"exp", now + 60}},
                                  secret);
    struct Case {
        const char* name;
        std::string token;
        std::int64_t at;
    };
    // Every case must fail with unauthorized. The expired case reads at exactly now +
    // verification_lifetime_seconds, so the end of the lifetime already counts as expired.
    for (const auto& c : {Case{"other secret", otp::sign_verification(proof, secret + "x", now), now},
                          Case{"expired", token, now + otp::verification_lifetime_seconds},
                          Case{"tampered", tampered, now},
                          Case{"access token", access, now},
                          Case{"garbage", "not.a.token", now}}) {
        auto read = otp::read_verification(c.token, secret, c.at);
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().errc, core::Errc::unauthorized) << c.name;
    }
}

}  // namespace
