// The realtime hub: accepts sockets, keeps their channels, and fans row changes out to them.
#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "auth/caller.hpp"
#include "db/pool.hpp"
#include "http/message.hpp"
#include "net/http_server.hpp"
#include "realtime/change.hpp"
#include "realtime/session.hpp"

namespace realtime {

/// The NOTIFY channel the change trigger announces on.
inline constexpr const char* changes_channel = "kavinora_changes";

class Hub {
public:
    Hub(boost::asio::any_io_executor executor, db::Pool& pool, const auth::Keys& keys,
        std::string conninfo);

    /// Begins LISTENing for row changes on one dedicated connection.
    void start();

    /// Serves one accepted socket until it closes.
    boost::asio::awaitable<void> serve(net::WebSocket ws, http::Request upgrade_request);

    /// Queues one change for the subscribers whose row rules let them see the row.
    void enqueue(Change change);

private:
    /// Checks and delivers queued changes in rounds until the queue is empty.
    boost::asio::awaitable<void> drain();
    void handle_frame(Session& session, const Frame& frame);
    void join(Session& session, const Frame& frame);
    void update_token(Session& session, const Frame& frame);
    /// Verifies a token; the identity or the reason it was refused.
    core::Result<Identity> verify(const std::string& token) const;

    boost::asio::any_io_executor executor_;
    db::Pool& pool_;
    const auth::Keys& keys_;
    std::string conninfo_;
    std::set<std::shared_ptr<Session>> sessions_;
    long next_subscription_id_ = 1;
    std::deque<Change> pending_;
    bool draining_ = false;
};

}  // namespace realtime
