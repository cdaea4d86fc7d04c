// Reads and writes run as two coroutines on the one loop; the queue decouples events from I/O.
#include "realtime/session.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>

namespace realtime {

namespace asio = boost::asio;
namespace beast = boost::beast;

namespace {
// as_tuple turns awaited operations into (error_code, result) pairs instead of exceptions, so I/O
// failures are checked inline.
constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);
}

// The timer expires at time_point::max, so its wait completes only when push_text or close cancels
// it. Messages over 1 MiB fail the read, which ends serve's loop.
Session::Session(net::WebSocket socket, Vsn vsn, Identity id)
    : identity(std::move(id)),
      socket_(std::move(socket)),
      vsn_(vsn),
      wake_(socket_.get_executor(), asio::steady_timer::time_point::max()) {
    socket_.text(true);
    socket_.read_message_max(1024 * 1024);
}

asio::awaitable<void> Session::write_loop() {
    while (!closed_) {
        if (queue_.empty()) {
            // A cancel completes the wait with operation_aborted; that error is ignored and the
            // loop re-checks closed_ and the queue.
            co_await wake_.async_wait(use_tuple);
            continue;
        }
        // Only one write is in flight; the front string stays in the queue until the write
        // finishes, so its buffer stays valid.
        auto [ec, n] = co_await socket_.async_write(asio::buffer(queue_.front()), use_tuple);
        if (ec) {
            close();
            co_return;
        }
        queue_.pop_front();
    }
}

asio::awaitable<std::optional<std::string>> Session::read() {
    beast::flat_buffer buffer;
    auto [ec, n] = co_await socket_.async_read(buffer, use_tuple);
    if (ec || closed_) {
        co_return std::nullopt;
    }
    co_return beast::buffers_to_string(buffer.data());
}

void Session::push(const Frame& frame) {
    if (!closed_) {
        push_text(encode_frame(frame, vsn_));
    }
}

void Session::push_text(std::string text) {
    if (closed_) {
        return;
    }
    // A client that lets 1024 frames pile up is disconnected rather than having frames dropped.
    if (queue_.size() >= max_queued) {
        close();
        return;
    }
    queue_.push_back(std::move(text));
    wake_.cancel();
}

void Session::fail_channels(const std::string& reason) {
    for (const auto& [topic, channel] : channels) {
        push(Frame{channel.join_ref, nullptr, topic, "phx_error", {{"reason", reason}}});
    }
    channels.clear();
}

// Closing the lowest-layer socket makes the pending read fail, which ends serve; repeated calls do
// nothing.
void Session::close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    wake_.cancel();
    beast::error_code ec;
    beast::get_lowest_layer(socket_).socket().close(ec);
}

}  // namespace realtime
