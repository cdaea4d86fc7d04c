// Sign-up, password sign-in with rate limits, and refresh-token rotation.
#include "auth/api.hpp"
#include "auth/api_support.hpp"
#include "http/json_body.hpp"
#include "rest/parse/query_string.hpp"
#include "auth/crypto.hpp"
#include "auth/passwords.hpp"
#include "auth/replies.hpp"

namespace auth {
namespace {

// These limits are compared with >= against the counts find_for_sign_in returns. For example,
// after 10 recorded failures for one e-mail, the next attempt gets 429 before the password is even
// checked.
constexpr long max_failures_per_email = 10;
constexpr long max_failures_per_address = 50;
// This window is passed to store::refresh, which uses it to decide between reissued and reused.
constexpr int refresh_reuse_seconds = 10;

}  // namespace

// The steps are: validate the e-mail body, check the password length, require "data" to be an
// object (an empty object by default), hash the password, then create the user and its first
// session in one store call. An empty optional from the store means the address is taken and gets
// 422.
boost::asio::awaitable<http::Response> Api::sign_up(const http::Request& request) {
    auto parsed = support::email_body(request);
    if (auto* refusal = std::get_if<http::Response>(&parsed)) {
        co_return *refusal;
    }
    auto& input = std::get<support::EmailBody>(parsed);
    auto password = support::string_member(input.body, "password");
    if (password.size() < passwords::min_length) {
        co_return replies::weak_password();
    }
    auto metadata = input.body.value("data", nlohmann::json::object());
    if (!metadata.is_object()) {
        co_return replies::error(400, "validation_failed", "data must be an object");
    }
    auto hash = co_await passwords::hash_async(std::move(password));
    if (!hash) {
        co_return replies::failure(core::make_error(core::Errc::internal, "", "hashing failed"));
    }
    auto refresh_token = crypto::random_token();
    auto session = co_await store::sign_up(pool_, input.email, *hash, std::move(metadata),
                                           crypto::sha256_hex(refresh_token));
    if (!session) {
        co_return replies::failure(session.error());
    }
    if (!*session) {
        co_return replies::error(422, "user_already_exists", "User already registered");
    }
    co_return replies::json(200, body_for(**session, refresh_token));
}

// The body must be a JSON object before the grant is even considered. grant_type is read from the
// query string, not from the body.
boost::asio::awaitable<http::Response> Api::token(const http::Request& request) {
    auto body = http::object_body(request);
    if (!body) {
        co_return replies::bad_json();
    }
    auto grant = rest::parse::query_value(request.query, "grant_type");
    if (grant == "password") {
        co_return co_await password_grant(*body, request);
    }
    if (grant == "refresh_token") {
        co_return co_await refresh_grant(*body);
    }
    co_return replies::json(400, {{"code", 400},
                                  {"error_code", "validation_failed"},
                                  {"msg", "unsupported_grant_type"},
                                  {"error", "unsupported_grant_type"},
                                  {"error_description", "unsupported_grant_type"}});
}

// A malformed e-mail or an empty password gets the same reply as a wrong password. The rate limit
// is checked before the costly verify, and a failure is recorded only on a mismatch. An unknown
// client address is passed as an empty key.
boost::asio::awaitable<http::Response> Api::password_grant(const nlohmann::json& body,
                                                           const http::Request& request) {
    auto email = support::normalise_email(support::string_member(body, "email"));
    auto password = support::string_member(body, "password");
    if (!email || password.empty()) {
        co_return replies::grant_error("invalid_credentials", "Invalid login credentials");
    }
    auto address = support::address_key(request);
    auto candidate = co_await store::find_for_sign_in(pool_, *email, address);
    if (!candidate) {
        co_return replies::failure(candidate.error());
    }
    if (candidate->failures_for_email >= max_failures_per_email ||
        candidate->failures_for_address >= max_failures_per_address) {
        co_return replies::error(429, "over_request_rate_limit", "Request rate limit reached");
    }
    bool matches = co_await passwords::verify_async(candidate->password_hash, std::move(password));
    if (!matches) {
        auto recorded = co_await store::record_failure(pool_, *email, address);
        if (!recorded) {
            co_return replies::failure(recorded.error());
        }
        co_return replies::grant_error("invalid_credentials", "Invalid login credentials");
    }
    // The ban is checked only after the password matches, so only a caller with the right password
    // learns of it.
    if (candidate->banned) {
        co_return replies::grant_error("user_banned", "User is banned");
    }
    co_return co_await open_session(candidate->user_id);
}

// The successor is an HMAC of the presented token, so presenting the same token again always
// yields the same successor. A reissued outcome therefore returns the very token the first
// rotation issued. Only hashes of both tokens reach the store.
boost::asio::awaitable<http::Response> Api::refresh_grant(const nlohmann::json& body) {
    auto presented = support::string_member(body, "refresh_token");
    if (presented.empty()) {
        co_return replies::grant_error("refresh_token_not_found",
                                       "Invalid Refresh Token: Refresh Token Not Found");
    }
    auto successor = crypto::successor_token(keys_.jwt_secret, presented);
    auto refreshed = co_await store::refresh(pool_, crypto::sha256_hex(presented),
                                             crypto::sha256_hex(successor), refresh_reuse_seconds);
    if (!refreshed) {
        co_return replies::failure(refreshed.error());
    }
    switch (refreshed->outcome) {
        case store::RefreshOutcome::rotated:
        case store::RefreshOutcome::reissued:
            co_return replies::json(200, body_for(*refreshed->session, successor));
        case store::RefreshOutcome::banned:
            co_return replies::grant_error("user_banned", "User is banned");
        case store::RefreshOutcome::reused:
            co_return replies::grant_error("refresh_token_already_used",
                                           "Invalid Refresh Token: Already Used");
        // not_found, and any value not listed here, falls through to the reply after the switch.
        case store::RefreshOutcome::not_found:
            break;
    }
    co_return replies::grant_error("refresh_token_not_found",
                                   "Invalid Refresh Token: Refresh Token Not Found");
}

}  // namespace auth
