// The /auth/v1 HTTP API: sign-up, token grants, sign-out, the user, recovery and its link.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/settings.hpp"
#include "auth/caller.hpp"
#include "auth/session_tokens.hpp"
#include "auth/store.hpp"
#include "db/pool.hpp"
#include "http/message.hpp"
#include "providers/messenger.hpp"

namespace auth {

class Api {
public:
    Api(db::Pool& pool, const Keys& keys, const app::Settings& settings, providers::Messenger& messenger);

    /// Serves a request whose path starts with /auth/v1/ (CORS is done by the caller).
    boost::asio::awaitable<http::Response> handle(const http::Request& request);

private:
    using Reply = boost::asio::awaitable<http::Response>;

    Reply sign_up(const http::Request& request);
    Reply token(const http::Request& request);
    Reply password_grant(const nlohmann::json& body, const http::Request& request);
    Reply refresh_grant(const nlohmann::json& body);
    Reply logout(const http::Request& request);
    Reply get_user(const http::Request& request);
    Reply put_user(const http::Request& request);
    Reply recover(const http::Request& request);
    Reply verify(const http::Request& request);

    /// Opens a session for `user_id` and answers with its body.
    Reply open_session(const std::string& user_id);
    /// The session body for an opened session and its refresh token.
    nlohmann::json body_for(const store::OpenedSession& session,
                            const std::string& refresh_token) const;

    db::Pool& pool_;
    const Keys& keys_;
    const app::Settings& settings_;
    providers::Messenger& messenger_;
    TokenPolicy policy_;
};

}  // namespace auth
