// A minimal HTTPS client for the providers that call outside services.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <string>

#include "core/error.hpp"

namespace net {

/// An outside service's answer.
struct HttpsReply {
    unsigned status = 0;
    std::string body;
};

/// POSTs a JSON `body` to https://`host``target` on the calling coroutine's executor, checking
/// the certificate against the system's authorities. A connection or TLS failure, or no answer
/// within `timeout`, is Errc::unavailable.
boost::asio::awaitable<core::Result<HttpsReply>> https_post_json(std::string host,
                                                                 std::string target,
                                                                 std::string body,
                                                                 std::chrono::seconds timeout);

}  // namespace net
