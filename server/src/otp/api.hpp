// The /otp/v1 endpoints behind the local one-time-code widget: the script, send and verify.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <string>

#include "db/pool.hpp"
#include "http/message.hpp"
#include "providers/messenger.hpp"

namespace otp {

class Api {
public:
    /// Codes go out through `messenger`; tokens are signed with `secret`.
    Api(db::Pool& pool, providers::Messenger& messenger, std::string secret);

    /// Serves a request whose path starts with /otp/v1/ (CORS is done by the caller).
    boost::asio::awaitable<http::Response> handle(const http::Request& request);

private:
    boost::asio::awaitable<http::Response> send(const http::Request& request);
    boost::asio::awaitable<http::Response> verify(const http::Request& request);

    db::Pool& pool_;
    providers::Messenger& messenger_;
    std::string secret_;
};

/// The WhatsApp template the codes are sent with; its one variable is `code`.
inline constexpr std::string_view code_template = "one_time_code";

}  // namespace otp
