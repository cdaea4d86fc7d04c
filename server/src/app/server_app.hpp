// The composition root: builds every module over one pool and owns the route table.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <memory>

#include "app/settings.hpp"
#include "auth/caller.hpp"
#include "http/message.hpp"
#include "net/http_server.hpp"

namespace app {

class ServerApp {
public:
    /// `conninfo` is the database to use (DATABASE_URL or the private cluster's socket).
    ServerApp(boost::asio::io_context& io, Settings settings, auth::Keys keys, std::string conninfo);
    ~ServerApp();

    /// Applies migrations and loads the schema cache; an error stops start-up.
    boost::asio::awaitable<core::Result<void>> prepare();
    /// Starts the schema-reload listener and the other background loops.
    void start_background();
    /// Answers one HTTP request: CORS, then the route table.
    boost::asio::awaitable<http::Response> handle(const http::Request& request);
    /// Takes over a realtime WebSocket.
    boost::asio::awaitable<void> handle_websocket(net::WebSocket socket, http::Request request);
    /// Stops background work and closes idle connections.
    void stop();

    struct Modules;

private:
    boost::asio::awaitable<core::Result<void>> reload_schema();
    std::unique_ptr<Modules> m_;
};

}  // namespace app
