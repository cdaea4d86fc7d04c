// One connection per call: the providers call out rarely (a code check, a message), so there is
// nothing worth pooling.
#include "net/https_client.hpp"

#include <openssl/ssl.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

namespace net {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;

namespace {

constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

// Every failure in this client maps to Errc::unavailable with an empty code, the host in the
// message and the underlying cause as details.
core::Error unreachable(const std::string& host, const std::string& what) {
    return core::make_error(core::Errc::unavailable, "", host + " could not be reached", what);
}

}  // namespace

asio::awaitable<core::Result<HttpsReply>> https_post_json(std::string host, std::string target,
                                                          std::string body,
                                                          std::chrono::seconds timeout) {
    auto executor = co_await asio::this_coro::executor;
    // A fresh TLS context per call loads the system's default authorities and refuses peers whose
    // chain does not verify.
    asio::ssl::context tls(asio::ssl::context::tls_client);
    tls.set_default_verify_paths();
    tls.set_verify_mode(asio::ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> stream(executor, tls);
    // SNI lets a host that serves several names pick the right certificate; OpenSSL returns 0 when
    // the name cannot be set.
    if (!SSL_set_tlsext_host_name(stream.native_handle(), host.c_str())) {
        co_return unreachable(host, "could not set the server name");
    }
    // On top of the chain check, the certificate has to be issued for `host` itself.
    stream.set_verify_callback(asio::ssl::host_name_verification(host));

    asio::ip::tcp::resolver resolver(executor);
    auto [resolve_error, endpoints] = co_await resolver.async_resolve(host, "443", use_tuple);
    if (resolve_error) {
        co_return unreachable(host, resolve_error.message());
    }
    // The deadline is set once after resolving and stays in force for connect, handshake, write
    // and read together, so the whole exchange has to fit in `timeout`.
    beast::get_lowest_layer(stream).expires_after(timeout);
    auto [connect_error, endpoint] =
        co_await beast::get_lowest_layer(stream).async_connect(endpoints, use_tuple);
    if (connect_error) {
        co_return unreachable(host, connect_error.message());
    }
    auto [handshake_error] =
        co_await stream.async_handshake(asio::ssl::stream_base::client, use_tuple);
    if (handshake_error) {
        co_return unreachable(host, handshake_error.message());
    }

    // 11 means HTTP/1.1, which requires the Host header set next.
    bhttp::request<bhttp::string_body> request{bhttp::verb::post, target, 11};
    request.set(bhttp::field::host, host);
    request.set(bhttp::field::content_type, "application/json");
    request.set(bhttp::field::accept, "application/json");
    request.body() = std::move(body);
    // prepare_payload sets Content-Length from the body just assigned.
    request.prepare_payload();
    auto [write_error, written] = co_await bhttp::async_write(stream, request, use_tuple);
    if (write_error) {
        co_return unreachable(host, write_error.message());
    }
    beast::flat_buffer buffer;
    bhttp::response_parser<bhttp::string_body> parser;
    // An answer body over 1 MiB fails the read and is reported as unreachable.
    parser.body_limit(1024 * 1024);
    auto [read_error, read] = co_await bhttp::async_read(stream, buffer, parser, use_tuple);
    if (read_error) {
        co_return unreachable(host, read_error.message());
    }
    auto response = parser.release();
    // Any HTTP status, 4xx and 5xx included, is a successful result; the caller has to check
    // `status`.
    co_return HttpsReply{response.result_int(), std::move(response.body())};
}

}  // namespace net
