// Websocket subscribers on one Asio loop: each joins the appointments channel with its own token
// and reports every change it receives to a shared tally.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <memory>
#include <string>
#include <vector>

#include "database.hpp"

namespace bench {

/// What all subscribers received during one phase.
struct Tally {
    /// Deliveries to watched-clinic staff, by change seq.
    std::vector<int> delivered;
    /// Fan-out latency of each delivery to watched-clinic staff, microseconds.
    std::vector<long long> latencies_us;
    /// Changes that reached staff of the other clinic.
    long leaks = 0;
    /// Channel errors and closes pushed by the server, and sockets that failed.
    long errors = 0;
};

/// Where the server is and how to sign in to it.
struct Target {
    std::string host;
    std::string port;
    std::string anon_key;
};

class Subscriber {
public:
    Subscriber(boost::asio::io_context& io, std::string token, bool insider);

    /// Connects, joins and reads until the socket closes.
    boost::asio::awaitable<void> run(const Target& target, Tally& tally, const SendTimes& sent);
    /// Sends a heartbeat when joined.
    boost::asio::awaitable<void> heartbeat();
    /// Closes the socket; `run` then returns.
    void close();

    bool joined() const { return joined_; }
    bool failed() const { return failed_; }

private:
    /// Connects, upgrades and sends the join; false when any step failed.
    boost::asio::awaitable<bool> open(const Target& target);
    void receive(std::string_view text, Tally& tally, const SendTimes& sent);

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    std::string token_;
    bool insider_;
    bool joined_ = false;
    bool failed_ = false;
    long heartbeat_ref_ = 0;
};

/// The largest change tag ("kvb:<seq>") in a message; -1 when it carries none. An update's
/// message holds the previous tag in old_record too, and seqs only grow, so the largest is new.
long newest_tag(std::string_view text);

}  // namespace bench
