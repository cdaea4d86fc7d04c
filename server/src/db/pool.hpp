// A pool of non-blocking libpq connections driven by the Asio loop (pipeline mode).
#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/error.hpp"

namespace db {

/// One SQL statement with its bind parameters ($1, $2 ...), all sent as text.
struct Statement {
    std::string text;
    std::vector<std::optional<std::string>> params;  // nullopt is SQL NULL
};

/// The rows of one statement in text format.
struct Rows {
    std::vector<std::string> names;
    std::vector<std::vector<std::optional<std::string>>> values;  // values[row][column]
    long affected = 0;  // rows touched by INSERT/UPDATE/DELETE

    bool empty() const { return values.empty(); }
    /// The text at (row, column); empty when NULL.
    const std::string& text(std::size_t row, std::size_t column) const;
    bool is_null(std::size_t row, std::size_t column) const { return !values[row][column]; }
};

/// Statements run in one transaction as a request's database role with its JWT claims.
struct Transaction {
    std::string role;         // "anon", "authenticated", "service_role"; empty keeps the login role
    std::string claims_json;  // becomes request.jwt.claims; empty leaves it unset
    std::vector<Statement> statements;  // run in order; the first failure rolls all back
    bool read_only = false;
};

class PoolImpl;

/// Connections are opened lazily, reconnected after loss, and reused; every call is a coroutine.
class Pool {
public:
    /// `conninfo` is a libpq connection string or URI; `size` the most connections kept.
    Pool(boost::asio::any_io_executor executor, std::string conninfo, std::size_t size);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    /// Runs the transaction; the result is the rows of its last statement.
    /// Database errors come back as Errc::database with the SQLSTATE in `code`,
    /// a lost or unreachable server as Errc::unavailable.
    boost::asio::awaitable<core::Result<Rows>> run(Transaction tx);

    /// Runs one statement outside any transaction block, as the server's login role.
    boost::asio::awaitable<core::Result<Rows>> query(Statement statement);

    /// Closes every idle connection (used on shutdown).
    void close();

private:
    std::unique_ptr<PoolImpl> impl_;
};

}  // namespace db
