// Sessions handed to the client: access-token claims, the body and the redirect fragment.
#include "auth/session_tokens.hpp"

#include <gtest/gtest.h>

#include "auth/crypto.hpp"
#include "auth/jwt.hpp"

namespace {

// The last field is the token lifetime in seconds: both expires_in and the `exp` claim come out as
// 3600.
const auth::TokenPolicy policy{"a-test-secret-of-at-least-thirty-two-bytes!",
                               "http://127.0.0.1:54321/auth/v1", 3600};
// The user object is echoed whole into `body["user"]`. Its id and user_metadata reappear in the
// access token as the `sub` and `user_metadata` claims.
const nlohmann::json user{{"id", "6f1b0c2e-0000-4000-8000-000000000001"},
                          {"email", "asha@example.com"},
                          {"app_metadata", {{"provider", "email"}}},
                          {"user_metadata", {{"first_name", "Asha"}}},
                          {"is_anonymous", false}};

TEST(SessionTokens, AccessTokenCarriesTheUserSessionAndExpiry) {
    // A fixed clock makes expiry exact: expires_at and `exp` must both equal 1'800'000'000 + 3600
    // = 1'800'003'600.
    constexpr std::int64_t now = 1'800'000'000;
    auto body =
        auth::session_body(user, "0d9e4b8a-0000-4000-8000-00000000000a", "refresh-1", now, policy);
    EXPECT_EQ(body["token_type"], "bearer");
    EXPECT_EQ(body["expires_in"], 3600);
    EXPECT_EQ(body["expires_at"], now + 3600);
    EXPECT_EQ(body["refresh_token"], "refresh-1");
    EXPECT_EQ(body["user"], user);
    // The token is verified with the signing secret at the issue time, and must pass before any
    // claim is read.
    auto claims = auth::jwt::verify(body["access_token"].get<std::string>(), policy.secret, now,
                                    "authenticated");
    ASSERT_TRUE(claims);
    // `sub` is the user's id and `session_id` is the second argument to session_body; the refresh
    // token appears only in the body, not in the claims.
    EXPECT_EQ((*claims)["sub"], user["id"]);
    EXPECT_EQ((*claims)["role"], "authenticated");
    EXPECT_EQ((*claims)["email"], "asha@example.com");
    EXPECT_EQ((*claims)["session_id"], "0d9e4b8a-0000-4000-8000-00000000000a");
    EXPECT_EQ((*claims)["exp"], now + 3600);
    EXPECT_EQ((*claims)["iat"], now);
    EXPECT_EQ((*claims)["user_metadata"], user["user_metadata"]);
    EXPECT_EQ((*claims)["aal"], "aal1");
    // At exactly now + 3600 verification fails, so a token is valid only while the clock is
    // strictly before `exp`.
    EXPECT_FALSE(
        auth::jwt::verify(body["access_token"].get<std::string>(), policy.secret, now + 3600));
}

TEST(SessionTokens, FragmentHoldsEveryFieldTheClientNeedsEncoded) {
    // Fields are expected in the JSON object's sorted key order, with `type` appended last from
    // the second argument of session_fragment.
    nlohmann::json session{{"access_token", "a.b.c"},
                           {"expires_at", 10},
                           {"expires_in", 3600},
                           {"refresh_token", "r+/="},
                           {"token_type", "bearer"}};
    // Each value is URL-encoded: `r+/=` becomes `r%2B%2F%3D`, while the dots in `a.b.c` stay
    // because they are unreserved.
    EXPECT_EQ(auth::session_fragment(session, "recovery"),
              "access_token=a.b.c&expires_at=10&expires_in=3600&refresh_token=r%2B%2F%3D&"
              "token_type=bearer&type=recovery");
}

TEST(SessionTokens, SuccessorTokenIsStableSecretBoundAndDistinct) {
    // successor_token must be deterministic for a given secret and token. Changing the secret
    // changes the result. Feeding a successor back in gives yet another value, so a chain of
    // successors never repeats its previous step.
    auto token = auth::crypto::random_token();
    auto next = auth::crypto::successor_token(policy.secret, token);
    EXPECT_EQ(next, auth::crypto::successor_token(policy.secret, token));
    EXPECT_NE(next, auth::crypto::successor_token(policy.secret + "x", token));
    EXPECT_NE(next, auth::crypto::successor_token(policy.secret, next));
    EXPECT_NE(next, token);
    // Two fresh random tokens must differ.
    EXPECT_NE(auth::crypto::random_token(), auth::crypto::random_token());
}

}  // namespace
