// Routes /auth/v1 requests to their handlers and issues sessions.
#include "auth/api.hpp"

#include <string_view>

#include "auth/crypto.hpp"
#include "auth/jwt.hpp"
#include "auth/replies.hpp"

namespace auth {

// The token policy is built once from the JWT secret, the site URL with /auth/v1 appended and the
// configured expiry, and is reused for every session body this class produces.
Api::Api(db::Pool& pool, const Keys& keys, const app::Settings& settings, providers::Messenger& messenger)
    : pool_(pool),
      keys_(keys),
      settings_(settings),
      messenger_(messenger),
      policy_{keys.jwt_secret, settings.site_url + "/auth/v1", settings.jwt_expiry_seconds} {}

// The prefix is removed only if present, then trailing slashes are removed, and dispatch matches
// route and method exactly. For example "/auth/v1/user//" with GET becomes "/user" and reaches
// get_user.
boost::asio::awaitable<http::Response> Api::handle(const http::Request& request) {
    constexpr std::string_view prefix = "/auth/v1";
    std::string_view route = request.path;
    if (route.starts_with(prefix)) {
        route.remove_prefix(prefix.size());
    }
    // The size check keeps a lone "/" intact instead of reducing it to an empty route.
    while (route.size() > 1 && route.back() == '/') {
        route.remove_suffix(1);
    }
    const std::string& method = request.method;
    if (route == "/signup" && method == "POST") {
        co_return co_await sign_up(request);
    }
    if (route == "/token" && method == "POST") {
        co_return co_await token(request);
    }
    if (route == "/logout" && method == "POST") {
        co_return co_await logout(request);
    }
    if (route == "/user" && method == "GET") {
        co_return co_await get_user(request);
    }
    if (route == "/user" && method == "PUT") {
        co_return co_await put_user(request);
    }
    if (route == "/recover" && method == "POST") {
        co_return co_await recover(request);
    }
    if (route == "/verify" && method == "GET") {
        co_return co_await verify(request);
    }
    if (route == "/health" && method == "GET") {
        co_return replies::json(200, {{"name", "kavinora-auth"}, {"description", "ok"}});
    }
    // A known route with the wrong method gets 405; anything else gets 404. /health is not in this
    // list, so POST /health answers 404.
    for (std::string_view known :
         {"/signup", "/token", "/logout", "/user", "/recover", "/verify"}) {
        if (route == known) {
            co_return replies::error(405, "method_not_allowed", "Method not allowed");
        }
    }
    co_return replies::error(404, "not_found", "Not found");
}

// The body is stamped with the current time, so each call gives fresh timestamps.
nlohmann::json Api::body_for(const store::OpenedSession& session,
                             const std::string& refresh_token) const {
    return session_body(session.user, session.session_id, refresh_token, jwt::now_seconds(),
                        policy_);
}

// Only the SHA-256 hex of the random refresh token reaches the store, while the raw token goes to
// the client in the body. An empty optional from the store is answered as a banned user.
boost::asio::awaitable<http::Response> Api::open_session(const std::string& user_id) {
    auto refresh_token = crypto::random_token();
    auto session = co_await store::open_session(pool_, user_id, crypto::sha256_hex(refresh_token));
    if (!session) {
        co_return replies::failure(session.error());
    }
    if (!*session) {
        co_return replies::grant_error("user_banned", "User is banned");
    }
    co_return replies::json(200, body_for(**session, refresh_token));
}

}  // namespace auth
