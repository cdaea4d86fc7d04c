// One non-blocking libpq connection on the Asio loop: connect, pipelined transactions, LISTEN.
#pragma once

#include <libpq-fe.h>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/error.hpp"
#include "db/pool.hpp"

namespace db {

struct PgConnDeleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};
struct PgResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ConnHandle = std::unique_ptr<PGconn, PgConnDeleter>;
using ResultHandle = std::unique_ptr<PGresult, PgResultDeleter>;

/// Where a connection is in its life; anything but `ready` is not reused.
enum class ConnState {
    ready,   // idle, outside a transaction, usable
    broken,  // lost or in an unknown state: drop it
};

/// A notification received on a LISTEN connection.
struct Notice {
    std::string channel;
    std::string payload;
};

class Connection {
public:
    /// Opens a connection without blocking the loop; Errc::unavailable when it fails.
    static boost::asio::awaitable<core::Result<std::unique_ptr<Connection>>> open(
        boost::asio::any_io_executor executor, const std::string& conninfo);

    ~Connection();

    /// Runs the statements in one transaction as one pipelined round trip.
    boost::asio::awaitable<core::Result<Rows>> run(const Transaction& tx);

    /// Runs one statement on its own (a simple query when it has no parameters).
    boost::asio::awaitable<core::Result<Rows>> query(const Statement& statement);

    /// Waits until at least one notification arrives (after LISTEN); Errc::unavailable on loss.
    boost::asio::awaitable<core::Result<std::vector<Notice>>> wait_notices();

    ConnState state() const { return state_; }

private:
    Connection(boost::asio::any_io_executor executor, ConnHandle conn);
    boost::asio::awaitable<bool> flush();
    boost::asio::awaitable<bool> wait_readable();
    /// Waits until PQgetResult will not block; false when the connection is lost.
    boost::asio::awaitable<bool> await_result();
    /// Sends the statement (preparing it first when new); true when a Prepare was sent.
    bool queue_statement(const Statement& statement);
    /// Reads `steps` query results and the pipeline's sync; keeps rows where `on_result` says so.
    boost::asio::awaitable<core::Result<Rows>> collect(
        std::size_t steps, const std::function<bool(std::size_t, const PGresult*)>& on_result);
    core::Error lost_error() const;

    ConnHandle conn_;
    boost::asio::posix::stream_descriptor socket_;
    ConnState state_ = ConnState::ready;
    std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
    unsigned next_name_ = 0;
};

/// Turns a failed PGresult into an Error with SQLSTATE, message, detail and hint.
core::Error error_from_result(const PGresult* result);

/// Copies a PGresult's rows (text format) into Rows.
Rows rows_from_result(const PGresult* result);

}  // namespace db
