// One realtime socket: its caller, its joined channels and a bounded queue of outgoing frames.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "auth/caller.hpp"
#include "net/http_server.hpp"
#include "realtime/change.hpp"
#include "realtime/frame.hpp"

namespace realtime {

/// A joined channel: its topic's join reference and its postgres_changes bindings.
struct Channel {
    nlohmann::json join_ref;
    std::vector<Subscription> subscriptions;
};

/// The verified identity of a socket, with its token's expiry (seconds since 1970, 0 = none).
struct Identity {
    auth::Caller caller;
    long long expires_at = 0;
};

class Session {
public:
    /// Frames waiting beyond this count mark the client as too slow: the socket is closed.
    static constexpr std::size_t max_queued = 1024;

    Session(net::WebSocket socket, Vsn vsn, Identity identity);

    /// Sends queued frames until the session closes.
    boost::asio::awaitable<void> write_loop();
    /// Reads the next text frame; empty on close or error.
    boost::asio::awaitable<std::optional<std::string>> read();
    /// Queues a frame; closes the session when the queue is full.
    void push(const Frame& frame);
    /// Queues a frame serialised already for this session's version.
    void push_text(std::string text);
    /// Ends every joined channel with a phx_error carrying `reason`.
    void fail_channels(const std::string& reason);
    /// Closes the socket and stops the writer.
    void close();

    bool closed() const { return closed_; }
    Vsn vsn() const { return vsn_; }

    Identity identity;
    std::map<std::string, Channel> channels;  // by topic

private:
    net::WebSocket socket_;
    Vsn vsn_;
    std::deque<std::string> queue_;
    boost::asio::steady_timer wake_;
    bool closed_ = false;
};

}  // namespace realtime
