// Access-token verification: one table of tokens and the outcome each must have.
#include "auth/jwt.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "auth/caller.hpp"
#include "auth/keys.hpp"

namespace {

const std::string secret = "a-test-secret-of-at-least-thirty-two-bytes!";
constexpr std::int64_t now = 1'800'000'000;

std::string b64(std::string_view text) {
    std::string out(
        sodium_base64_encoded_len(text.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                      text.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.pop_back();
    return out;
}

nlohmann::json user_claims() {
    return {{"sub", "6f1b0c2e-0000-4000-8000-000000000001"},
            {"role", "authenticated"},
            {"aud", "authenticated"},
            {"exp", now + 60}};
}

/// A token with a chosen header, correctly HMAC-signed, so only the algorithm pin can refuse it.
std::string signed_with_header(const std::string& header_json, const nlohmann::json& payload) {
    std::string input = b64(header_json) + "." + b64(payload.dump());
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(secret.data()),
                                secret.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(input.data()),
                                  input.size());
    crypto_auth_hmacsha256_final(&state, mac);
    return input + "." + b64(std::string_view(reinterpret_cast<const char*>(mac), sizeof mac));
}

/// Replaces the payload of a valid token, keeping header and signature.
std::string with_payload(const std::string& token, const nlohmann::json& payload) {
    auto first = token.find('.');
    auto second = token.find('.', first + 1);
    return token.substr(0, first + 1) + b64(payload.dump()) + token.substr(second);
}

struct Case {
    const char* name;
    std::string token;
    bool accepted;
};

TEST(Jwt, AcceptsOnlyValidHs256TokensForTheUserAudience) {
    const std::string valid = auth::jwt::sign(user_claims(), secret);
    auto expired_claims = user_claims();
    expired_claims["exp"] = now - 1;
    auto admin_claims = user_claims();
    admin_claims["role"] = "service_role";
    auto foreign_aud = user_claims();
    foreign_aud["aud"] = "someone-else";
    auto future_nbf = user_claims();
    future_nbf["nbf"] = now + 30;
    auto aud_array = user_claims();
    aud_array["aud"] = {"x", "authenticated"};
    auto text_exp = user_claims();
    text_exp["exp"] = "never";
    const std::vector<Case> cases{
        {"valid", valid, true},
        {"valid, header built by hand",
         signed_with_header(R"({"typ":"JWT","alg":"HS256"})", user_claims()), true},
        {"aud as array", auth::jwt::sign(aud_array, secret), true},
        {"expired", auth::jwt::sign(expired_claims, secret), false},
        {"wrong secret", auth::jwt::sign(user_claims(), secret + "x"), false},
        {"alg none", signed_with_header(R"({"alg":"none","typ":"JWT"})", user_claims()), false},
        {"alg none unsigned", b64(R"({"alg":"none"})") + "." + b64(user_claims().dump()) + ".",
         false},
        {"alg RS256", signed_with_header(R"({"alg":"RS256","typ":"JWT"})", user_claims()), false},
        {"alg HS512", signed_with_header(R"({"alg":"HS512","typ":"JWT"})", user_claims()), false},
        {"bad base64", valid.substr(0, valid.rfind('.')) + ".@@@@", false},
        {"padding in signature", valid + "=", false},
        {"two parts", valid.substr(0, valid.rfind('.')), false},
        {"four parts", valid + ".x", false},
        {"empty", "", false},
        {"wrong aud", auth::jwt::sign(foreign_aud, secret), false},
        {"tampered payload", with_payload(valid, admin_claims), false},
        {"not yet valid", auth::jwt::sign(future_nbf, secret), false},
        {"exp not a number", auth::jwt::sign(text_exp, secret), false},
    };
    for (const auto& c : cases) {
        auto result = auth::jwt::verify(c.token, secret, now, "authenticated");
        EXPECT_EQ(result.has_value(), c.accepted) << c.name;
        if (!result) {
            EXPECT_EQ(result.error().errc, core::Errc::unauthorized) << c.name;
        }
    }
}

TEST(Jwt, VerifiedClaimsAreThePayloadThatWasSigned) {
    auto claims = user_claims();
    claims["user_metadata"] = {{"first_name", "Asha"}};
    auto verified = auth::jwt::verify(auth::jwt::sign(claims, secret), secret, now);
    ASSERT_TRUE(verified);
    EXPECT_EQ(*verified, claims);
}

http::Request bearer(const std::string& token) {
    http::Request request;
    request.headers.emplace_back("authorization", "Bearer " + token);
    return request;
}

TEST(Identify, TakesTheBearerTokenThenTheApiKeyThenAnonymous) {
    auto keys = auth::make_keys(secret);
    auto user = user_claims();
    user["exp"] = auth::jwt::now_seconds() + 60;
    user["email"] = "asha@example.com";

    auto as_user = auth::identify(bearer(auth::jwt::sign(user, secret)), keys);
    ASSERT_TRUE(as_user);
    EXPECT_EQ(as_user->role, "authenticated");
    EXPECT_EQ(as_user->user_id, user["sub"]);
    EXPECT_EQ(as_user->email, "asha@example.com");
    EXPECT_EQ(nlohmann::json::parse(as_user->claims_json), user);

    http::Request with_apikey;
    with_apikey.headers.emplace_back("apikey", keys.service_key);
    auto as_service = auth::identify(with_apikey, keys);
    ASSERT_TRUE(as_service);
    EXPECT_EQ(as_service->role, "service_role");
    EXPECT_TRUE(as_service->user_id.empty());

    auto anonymous = auth::identify(http::Request{}, keys);
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->role, "anon");
}

TEST(Identify, RefusesRolesOtherThanTheApiRolesAndUserTokensWithoutAudience) {
    auto keys = auth::make_keys(secret);
    auto superuser = nlohmann::json{{"role", "postgres"}, {"exp", auth::jwt::now_seconds() + 60}};
    auto no_aud = user_claims();
    no_aud.erase("aud");
    no_aud["exp"] = auth::jwt::now_seconds() + 60;
    for (const auto& claims : {superuser, no_aud}) {
        auto caller = auth::identify(bearer(auth::jwt::sign(claims, secret)), keys);
        ASSERT_FALSE(caller) << claims.dump();
        EXPECT_EQ(caller.error().errc, core::Errc::unauthorized);
    }
    http::Request basic;
    basic.headers.emplace_back("authorization", "Basic dXNlcjpwYXNz");
    EXPECT_FALSE(auth::identify(basic, keys));
}

TEST(Keys, AreStableForOneSecretAndCarryTheirRoles) {
    auto keys = auth::make_keys(secret);
    EXPECT_EQ(keys.anon_key, auth::make_keys(secret).anon_key);
    EXPECT_NE(keys.anon_key, auth::make_keys(secret + "2").anon_key);
    auto anon = auth::jwt::verify(keys.anon_key, secret, now);
    auto service = auth::jwt::verify(keys.service_key, secret, now);
    ASSERT_TRUE(anon && service);
    EXPECT_EQ((*anon)["role"], "anon");
    EXPECT_EQ((*service)["role"], "service_role");
}

}  // namespace
