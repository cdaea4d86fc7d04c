// The signed-in user's own account: read it, change it, sign out.
#include "auth/api.hpp"
#include "auth/api_support.hpp"
#include "http/json_body.hpp"
#include "rest/parse/query_string.hpp"
#include "auth/passwords.hpp"
#include "auth/replies.hpp"

namespace auth {
namespace {

// This is the reply when the store finds no session for the token's user and session id, for
// example after that session was ended.
http::Response session_missing() {
    return replies::error(403, "session_not_found",
                          "Session from session_id claim in JWT does not exist");
}

/// The changes a PUT /user body asks for, or the reply refusing it.
std::variant<store::UserChanges, http::Response> requested_changes(const nlohmann::json& body) {
    store::UserChanges changes;
    if (body.contains("email") && !body["email"].is_null()) {
        auto email = support::normalise_email(support::string_member(body, "email"));
        if (!email) {
            return replies::invalid_email();
        }
        changes.email = *email;
    }
    if (body.contains("data") && !body["data"].is_null()) {
        if (!body["data"].is_object()) {
            return replies::error(400, "validation_failed", "data must be an object");
        }
        changes.metadata = body["data"];
    }
    return changes;
}

}  // namespace

// The JWT alone is not enough: the store must still find the session, so a token whose session was
// ended is refused here even before it expires.
boost::asio::awaitable<http::Response> Api::get_user(const http::Request& request) {
    auto token = support::user_token(request, keys_);
    if (auto* refusal = std::get_if<http::Response>(&token)) {
        co_return *refusal;
    }
    const auto& who = std::get<support::UserToken>(token);
    auto user = co_await store::session_user(pool_, who.user_id, who.session_id);
    if (!user) {
        co_return replies::failure(user.error());
    }
    if (!*user) {
        co_return session_missing();
    }
    co_return replies::json(200, **user);
}

// The order is: token, JSON body, e-mail and data changes, then hashing only if a non-null
// password is present. A non-string password reads as empty and fails the length check. The update
// runs against the caller's session, so a missing session gives 403.
boost::asio::awaitable<http::Response> Api::put_user(const http::Request& request) {
    auto token = support::user_token(request, keys_);
    if (auto* refusal = std::get_if<http::Response>(&token)) {
        co_return *refusal;
    }
    const auto& who = std::get<support::UserToken>(token);
    auto body = http::object_body(request);
    if (!body) {
        co_return replies::bad_json();
    }
    auto parsed = requested_changes(*body);
    if (auto* refusal = std::get_if<http::Response>(&parsed)) {
        co_return *refusal;
    }
    auto changes = std::get<store::UserChanges>(std::move(parsed));
    if (body->contains("password") && !(*body)["password"].is_null()) {
        auto password = support::string_member(*body, "password");
        if (password.size() < passwords::min_length) {
            co_return replies::weak_password();
        }
        changes.password_hash = co_await passwords::hash_async(std::move(password));
        if (!changes.password_hash) {
            co_return replies::failure(
                core::make_error(core::Errc::internal, "", "hashing failed"));
        }
    }
    auto user = co_await store::update_user(pool_, who.user_id, who.session_id, std::move(changes));
    if (!user) {
        // This code is checked so that a unique-constraint clash, such as an e-mail already taken,
        // is reported as 422 email_exists rather than as a generic failure.
        if (user.error().code == "23505") {
            co_return replies::error(422, "email_exists",
                                     "A user with this email address has already been registered");
        }
        co_return replies::failure(user.error());
    }
    if (!*user) {
        co_return session_missing();
    }
    co_return replies::json(200, **user);
}

// A missing scope means global, and "local", "others" and "global" are accepted; anything else
// gets 400 before any session is touched. Success is a 204 with no body.
boost::asio::awaitable<http::Response> Api::logout(const http::Request& request) {
    auto token = support::user_token(request, keys_);
    if (auto* refusal = std::get_if<http::Response>(&token)) {
        co_return *refusal;
    }
    const auto& who = std::get<support::UserToken>(token);
    auto scope_name = rest::parse::query_value(request.query, "scope");
    store::LogoutScope scope = store::LogoutScope::global;
    if (scope_name == "local") {
        scope = store::LogoutScope::local;
    } else if (scope_name == "others") {
        scope = store::LogoutScope::others;
    } else if (!scope_name.empty() && scope_name != "global") {
        co_return replies::error(400, "validation_failed", "Unsupported logout scope");
    }
    auto ended = co_await store::end_sessions(pool_, who.user_id, who.session_id, scope);
    if (!ended) {
        co_return replies::failure(ended.error());
    }
    http::Response response;
    response.status = 204;
    co_return response;
}

}  // namespace auth
