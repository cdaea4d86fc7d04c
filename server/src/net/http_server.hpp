// The TCP listener and HTTP/1.1 sessions; knows nothing of what the paths mean.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <cstddef>
#include <functional>
#include <string>

#include "http/message.hpp"

namespace net {

using WebSocket = boost::beast::websocket::stream<boost::beast::tcp_stream>;

/// Answers one request; never throws on purpose (a throw becomes a 500 and a log line).
using HttpHandler = std::function<boost::asio::awaitable<http::Response>(const http::Request&)>;

/// Takes over an accepted WebSocket connection for its whole life.
using WebSocketHandler =
    std::function<boost::asio::awaitable<void>(WebSocket, http::Request)>;

struct ServerOptions {
    std::size_t max_body_bytes = 10 * 1024 * 1024;    // requests in general
    std::size_t max_upload_bytes = 50 * 1024 * 1024;  // requests under `upload_prefix`
    std::string upload_prefix = "/storage/v1/";
    std::string websocket_path = "/realtime/v1/websocket";
};

/// Accepts connections until the acceptor is closed, one coroutine per connection.
boost::asio::awaitable<void> serve(boost::asio::ip::tcp::acceptor& acceptor, ServerOptions options,
                                   HttpHandler on_request, WebSocketHandler on_websocket);

}  // namespace net
