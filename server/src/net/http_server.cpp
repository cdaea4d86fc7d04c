// Beast HTTP sessions as coroutines: parse with limits, hand over, write, log one line.
#include "net/http_server.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <array>
#include <chrono>
#include <fmt/format.h>

#include "core/error.hpp"
#include "core/log.hpp"
#include "http/error_response.hpp"

namespace net {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// Completions yield an (error, values...) tuple instead of throwing, so every network failure
// below is a checked value.
constexpr auto awaitable_tuple = asio::as_tuple(asio::use_awaitable);
// Each wait for a request header gets 60 seconds, and that includes idle time between keep-alive
// requests.
constexpr auto idle_timeout = std::chrono::seconds(60);

/// The peer's IP address, read once per connection; empty when the socket cannot tell.
std::string peer_address(const tcp::socket& socket) {
    beast::error_code ec;
    const auto peer = socket.remote_endpoint(ec);
    return ec ? std::string() : peer.address().to_string();
}

// The target is split at its first '?': "/rest/v1/items?a=1" gives path "/rest/v1/items" and query
// "a=1"; without '?' the whole target is the path and the query stays empty.
http::Request to_request(bhttp::request<bhttp::string_body>&& req, const std::string& peer) {
    http::Request out;
    out.remote_address = peer;
    out.method = std::string(req.method_string());
    std::string_view target = req.target();
    auto q = target.find('?');
    out.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos) {
        out.query = std::string(target.substr(q + 1));
    }
    out.headers.reserve(std::distance(req.begin(), req.end()));
    for (const auto& field : req) {
        std::string name(field.name_string());
        // Header names are lowercased so handlers can match them exactly; values are kept as sent,
        // and repeated headers stay separate entries in order.
        for (auto& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        out.headers.emplace_back(std::move(name), std::string(field.value()));
    }
    out.body = std::move(req.body());
    return out;
}

// The length is taken before the body is moved, so a HEAD answer carries the Content-Length of the
// GET answer but no body.
bhttp::response<bhttp::string_body> to_beast(http::Response&& r, unsigned version, bool keep_alive,
                                             bool head) {
    bhttp::response<bhttp::string_body> res{static_cast<bhttp::status>(r.status), version};
    res.set(bhttp::field::server, "kavinora");
    if (!r.content_type.empty()) {
        res.set(bhttp::field::content_type, r.content_type);
    }
    for (auto& [name, value] : r.headers) {
        // insert, unlike set, keeps every handler header with the same name, such as several
        // Set-Cookie lines.
        res.insert(name, value);
    }
    res.keep_alive(keep_alive);
    const auto size = r.body.size();
    if (!head) {
        res.body() = std::move(r.body);
    }
    res.content_length(size);
    return res;
}

// Never writes query values: they can carry tokens or personal data.
void log_access(const http::Request& req, unsigned status, std::chrono::steady_clock::time_point t0) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - t0).count();
    // The time is kept in microseconds and shown in milliseconds with one decimal: 1534 µs prints
    // as "1.5ms".
    core::log::info(fmt::format("{} {} {} {:.1f}ms", req.method, req.path, status, us / 1000.0));
}

http::Response too_large() {
    return http::error_response(core::make_error(core::Errc::payload_too_large, "PGRST413",
                                                 "Payload Too Large"));
}

// Reads and drops up to `expected` bytes (bounded), stopping when the client goes quiet.
asio::awaitable<void> drain(beast::tcp_stream& stream, std::uint64_t expected) {
    // At most 256 MiB are read whatever the client declared, and each read waits at most one
    // second, so a client that stops sending ends the drain.
    constexpr std::uint64_t cap = 256ull * 1024 * 1024;
    std::array<char, 64 * 1024> sink;
    std::uint64_t total = 0;
    while (total < std::min(expected, cap)) {
        stream.expires_after(std::chrono::seconds(1));
        auto [ec, n] = co_await stream.async_read_some(asio::buffer(sink), awaitable_tuple);
        if (ec) {
            break;
        }
        total += n;
    }
    // A timeout closes the stream, so the answer would never go out.
    stream.expires_after(std::chrono::seconds(10));
}

// One coroutine serves one connection and loops over its keep-alive requests; a fresh parser is
// needed for each request because a Beast parser reads a single message.
asio::awaitable<void> session(tcp::socket socket, const ServerOptions& options,
                              const HttpHandler& on_request, const WebSocketHandler& on_websocket) {
    const std::string peer = peer_address(socket);
    beast::tcp_stream stream(std::move(socket));
    beast::flat_buffer buffer;
    for (;;) {
        bhttp::request_parser<bhttp::string_body> parser;
        // A header over 64 KiB makes the header read fail, and the connection is closed without an
        // answer.
        parser.header_limit(64 * 1024);
        // The real limit depends on the path, known only after the header.
        parser.body_limit(boost::none);
        stream.expires_after(idle_timeout);
        auto [ec, n] = co_await bhttp::async_read_header(stream, buffer, parser, awaitable_tuple);
        if (ec) {
            break;
        }
        const auto t0 = std::chrono::steady_clock::now();
        // The prefix test sees the raw target, query included: "/storage/v1/object/a" gets the
        // upload limit (50 MiB by default), every other path the general one (10 MiB).
        const bool upload = parser.get().target().starts_with(options.upload_prefix);
        const std::size_t limit = upload ? options.max_upload_bytes : options.max_body_bytes;
        parser.body_limit(limit);
        // A Content-Length over the limit skips the body read entirely; a body without a declared
        // length is caught instead by the body_limit error during the read.
        const bool declared_too_large = parser.content_length().value_or(0) > limit;
        if (!declared_too_large) {
            std::tie(ec, n) = co_await bhttp::async_read(stream, buffer, parser, awaitable_tuple);
        }
        if (declared_too_large || ec == bhttp::error::body_limit) {
            // Take in what the client is still sending first: most clients only read the
            // answer once their upload is done, and would see a reset connection otherwise.
            const std::uint64_t declared = parser.content_length().value_or(0);
            // Part of the body may already be in the buffer with the header, so only the rest is
            // drained: 20 MiB declared with 8 KiB buffered drains 20 MiB minus 8 KiB; with no
            // declared length nothing is drained.
            co_await drain(stream, declared > buffer.size() ? declared - buffer.size() : 0);
            // The 413 is sent with keep-alive off, and the co_return then ends the connection,
            // because the position in the unread body is unknown.
            auto res = to_beast(too_large(), parser.get().version(), false, false);
            co_await bhttp::async_write(stream, res, awaitable_tuple);
            http::Request logged;
            logged.method = std::string(parser.get().method_string());
            // The logged path drops the query, as log_access requires.
            logged.path = std::string(parser.get().target().substr(0, parser.get().target().find('?')));
            log_access(logged, 413, t0);
            co_return;
        }
        // Other read failures (a malformed body, a timeout, a client that left) end the connection
        // without an answer.
        if (ec) {
            break;
        }
        auto beast_req = parser.release();
        const unsigned version = beast_req.version();
        const bool keep_alive = beast_req.keep_alive();
        // Only upgrades whose target starts with websocket_path become WebSockets; any other
        // upgrade request is handed to on_request as plain HTTP.
        const bool is_websocket = beast::websocket::is_upgrade(beast_req) &&
                                  beast_req.target().starts_with(options.websocket_path);
        if (is_websocket && on_websocket) {
            // The stream moves into the WebSocket, so this session can never read another HTTP
            // request and has to return afterwards.
            WebSocket ws(std::move(stream));
            auto [aec] = co_await ws.async_accept(beast_req, awaitable_tuple);
            auto req = to_request(std::move(beast_req), peer);
            // The access line logs 400 for a failed handshake and 101 for an accepted one, and
            // only an accepted socket reaches the handler.
            log_access(req, aec ? 400 : 101, t0);
            if (!aec) {
                co_await on_websocket(std::move(ws), std::move(req));
            }
            co_return;
        }
        auto req = to_request(std::move(beast_req), peer);
        http::Response response;
        // A throwing handler costs only this request: it is logged and answered with 500, and the
        // connection stays open if keep-alive allows.
        try {
            response = co_await on_request(req);
        } catch (const std::exception& e) {
            core::log::error(fmt::format("unhandled error on {} {}: {}", req.method, req.path, e.what()));
            response = http::error_response(core::make_error(core::Errc::internal, "PGRST500",
                                                             "Internal server error"));
        }
        const unsigned status = response.status;
        auto res = to_beast(std::move(response), version, keep_alive, req.method == "HEAD");
        std::tie(ec, n) = co_await bhttp::async_write(stream, res, awaitable_tuple);
        log_access(req, status, t0);
        // A failed write or a client that did not ask for keep-alive ends the loop.
        if (ec || !keep_alive) {
            break;
        }
    }
    beast::error_code ignored;
    // The send side is shut so the client sees the end of the answers; errors are ignored because
    // the peer may already be gone.
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
}

}  // namespace

asio::awaitable<void> serve(tcp::acceptor& acceptor, ServerOptions options, HttpHandler on_request,
                            WebSocketHandler on_websocket) {
    // Options and handlers live in one shared tuple copied into every session, so they stay alive
    // for sessions that outlast this coroutine after the acceptor closes.
    auto shared = std::make_shared<std::tuple<ServerOptions, HttpHandler, WebSocketHandler>>(
        std::move(options), std::move(on_request), std::move(on_websocket));
    for (;;) {
        auto [ec, socket] = co_await acceptor.async_accept(awaitable_tuple);
        // close() cancels a pending accept with operation_aborted; the is_open check also covers a
        // close that comes between two accepts.
        if (ec == asio::error::operation_aborted || !acceptor.is_open()) {
            co_return;
        }
        if (ec) {
            // Any other accept error is skipped and the next accept is started at once.
            continue;
        }
        // Nagle's delay is turned off so small answers leave without waiting for more data.
        socket.set_option(tcp::no_delay(true));
        // Sessions are detached on the acceptor's executor, so with the one-thread context in main
        // they all interleave on that thread.
        asio::co_spawn(
            acceptor.get_executor(),
            [shared, s = std::move(socket)]() mutable -> asio::awaitable<void> {
                co_await session(std::move(s), std::get<0>(*shared), std::get<1>(*shared),
                                 std::get<2>(*shared));
            },
            asio::detached);
    }
}

}  // namespace net
