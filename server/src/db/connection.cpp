// A libpq connection driven by Asio readiness waits; every transaction is one pipelined round trip.
#include "db/connection.hpp"

#include <unistd.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

namespace db {
namespace asio = boost::asio;
using asio::posix::descriptor_base;

namespace {

// Wraps use_awaitable so async_wait yields its error_code in a tuple instead of throwing; every
// wait below tests ec itself.
constexpr auto as_tuple_awaitable = asio::as_tuple(asio::use_awaitable);
// Cap on cached prepared statements per connection; once reached, new SQL texts run unnamed
// through PQsendQueryParams instead.
constexpr std::size_t max_prepared = 512;

// An absent diagnostic field becomes an empty string, which Error treats as JSON null for details
// and hint.
std::string field(const PGresult* r, int code) {
    const char* v = PQresultErrorField(r, code);
    return v ? std::string(v) : std::string();
}

}  // namespace

// When the primary message field is missing, the whole libpq error text is used, so message is
// never left empty by this step.
core::Error error_from_result(const PGresult* result) {
    core::Error e;
    e.errc = core::Errc::database;
    e.code = field(result, PG_DIAG_SQLSTATE);
    e.message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    e.details = field(result, PG_DIAG_MESSAGE_DETAIL);
    e.hint = field(result, PG_DIAG_MESSAGE_HINT);
    if (e.message.empty()) {
        e.message = PQresultErrorMessage(result);
    }
    return e;
}

// row and column must be in range; a SQL NULL reads as the empty string, returned by reference to
// a static so the reference stays valid.
const std::string& Rows::text(std::size_t row, std::size_t column) const {
    static const std::string empty;
    const auto& v = values[row][column];
    return v ? *v : empty;
}

// Values are copied by PQgetlength, so embedded bytes survive, and NULL stays distinct from '' as
// std::nullopt.
Rows rows_from_result(const PGresult* result) {
    Rows rows;
    const int n_rows = PQntuples(result);
    const int n_cols = PQnfields(result);
    rows.names.reserve(n_cols);
    for (int c = 0; c < n_cols; ++c) {
        rows.names.emplace_back(PQfname(result, c));
    }
    rows.values.resize(n_rows);
    for (int r = 0; r < n_rows; ++r) {
        auto& row = rows.values[r];
        row.reserve(n_cols);
        for (int c = 0; c < n_cols; ++c) {
            if (PQgetisnull(result, r, c)) {
                row.emplace_back(std::nullopt);
            } else {
                row.emplace_back(std::string(PQgetvalue(result, r, c), PQgetlength(result, r, c)));
            }
        }
    }
    const char* affected = PQcmdTuples(const_cast<PGresult*>(result));
    // PQcmdTuples gives the count as text, e.g. "3" after "UPDATE 3"; commands without a count
    // give "", which becomes 0.
    rows.affected = (affected && *affected) ? std::atol(affected) : 0;
    return rows;
}

// The socket is dup'ed so the descriptor owns its own fd; closing it never closes libpq's socket,
// which PQfinish closes.
Connection::Connection(asio::any_io_executor executor, ConnHandle conn)
    : conn_(std::move(conn)), socket_(executor, ::dup(PQsocket(conn_.get()))) {}

// Closing may fail on an already broken fd; the error is dropped because a destructor cannot
// report it.
Connection::~Connection() {
    boost::system::error_code ignored;
    socket_.close(ignored);
}

// libpq's error text, trimmed of trailing newlines and spaces, goes into details while the message
// stays generic.
asio::awaitable<core::Result<std::unique_ptr<Connection>>> Connection::open(
    asio::any_io_executor executor, const std::string& conninfo) {
    ConnHandle conn(PQconnectStart(conninfo.c_str()));
    auto failed = [&]() {
        std::string message = conn ? PQerrorMessage(conn.get()) : "out of memory";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
            message.pop_back();
        }
        return core::make_error(core::Errc::unavailable, "PGRST000",
                                "Database connection error. Retrying the connection.", message);
    };
    if (!conn || PQstatus(conn.get()) == CONNECTION_BAD) {
        co_return failed();
    }
    // Starts as WRITING because the connection must be writable before the first PQconnectPoll
    // call.
    PostgresPollingStatusType poll = PGRES_POLLING_WRITING;
    while (poll != PGRES_POLLING_OK) {
        if (poll == PGRES_POLLING_FAILED) {
            co_return failed();
        }
        // The socket can change while libpq tries addresses, so wait on the current one.
        asio::posix::stream_descriptor sock(executor, ::dup(PQsocket(conn.get())));
        // PQconnectPoll says whether it next needs to read or write; the loop waits for exactly
        // that readiness.
        auto wait = poll == PGRES_POLLING_READING ? descriptor_base::wait_read
                                                  : descriptor_base::wait_write;
        auto [ec] = co_await sock.async_wait(wait, as_tuple_awaitable);
        if (ec) {
            co_return failed();
        }
        poll = PQconnectPoll(conn.get());
    }
    // NOTICEs (such as "already exists, skipping") are not errors and would only clutter the log.
    PQsetNoticeProcessor(conn.get(), [](void*, const char*) {}, nullptr);
    // Run and collect depend on both: non-blocking sends so PQflush can be awaited, and pipeline
    // mode so a whole transaction goes out in one round trip.
    if (PQsetnonblocking(conn.get(), 1) != 0 || PQenterPipelineMode(conn.get()) != 1) {
        co_return failed();
    }
    // new rather than make_unique, because the constructor is private.
    co_return std::unique_ptr<Connection>(new Connection(executor, std::move(conn)));
}

core::Error Connection::lost_error() const {
    std::string message = PQerrorMessage(conn_.get());
    return core::make_error(core::Errc::unavailable, "PGRST000",
                            "Database connection error. Retrying the connection.", message);
}

// PQflush returns 1 while output is still queued; input is consumed during each wait so the
// server's replies cannot stall it while it still reads our data.
asio::awaitable<bool> Connection::flush() {
    for (;;) {
        int r = PQflush(conn_.get());
        if (r == 0) {
            co_return true;
        }
        if (r < 0) {
            co_return false;
        }
        auto [ec] = co_await socket_.async_wait(descriptor_base::wait_write, as_tuple_awaitable);
        if (ec || PQconsumeInput(conn_.get()) == 0) {
            co_return false;
        }
    }
}

asio::awaitable<bool> Connection::wait_readable() {
    auto [ec] = co_await socket_.async_wait(descriptor_base::wait_read, as_tuple_awaitable);
    co_return !ec && PQconsumeInput(conn_.get()) != 0;
}

// PQconsumeInput is called on each readable wakeup until a full result is buffered, so the
// PQgetResult that follows returns at once.
asio::awaitable<bool> Connection::await_result() {
    while (PQisBusy(conn_.get())) {
        const bool readable = co_await wait_readable();
        if (!readable) {
            co_return false;
        }
    }
    co_return true;
}

// A null parameter is sent as SQL NULL; parameter types are left to the server to infer. New texts
// are prepared as k0, k1, ... in the same pipeline, just ahead of their execution.
bool Connection::queue_statement(const Statement& st) {
    std::vector<const char*> values;
    values.reserve(st.params.size());
    for (const auto& p : st.params) {
        values.push_back(p ? p->c_str() : nullptr);
    }
    const int n = static_cast<int>(values.size());
    bool sent_prepare = false;
    auto it = prepared_.find(st.text);
    if (it == prepared_.end() && prepared_.size() < max_prepared) {
        std::string name = fmt::format("k{}", next_name_++);
        PQsendPrepare(conn_.get(), name.c_str(), st.text.c_str(), n, nullptr);
        it = prepared_.emplace(st.text, std::move(name)).first;
        sent_prepare = true;
    }
    if (it != prepared_.end()) {
        PQsendQueryPrepared(conn_.get(), it->second.c_str(), n, values.data(), nullptr, nullptr, 0);
    } else {
        PQsendQueryParams(conn_.get(), st.text.c_str(), n, nullptr, values.data(), nullptr,
                          nullptr, 0);
    }
    // Callers use this to expect one extra result, the Prepare's, before the statement's own.
    return sent_prepare;
}

// steps mirrors the order of results the pipeline will produce: BEGIN, optional setup, each
// statement, COMMIT, each possibly preceded by its Prepare. Steps hold pointers to SQL text, so
// setup is declared outside the branches to live until collect ends.
asio::awaitable<core::Result<Rows>> Connection::run(const Transaction& tx) {
    static const Statement begin_rw{"BEGIN", {}};
    static const Statement begin_ro{"BEGIN READ ONLY", {}};
    static const Statement commit{"COMMIT", {}};
    enum class Kind { prepare, control, statement };
    struct Step {
        Kind kind;
        const std::string* text;
    };
    std::vector<Step> steps;
    auto queue = [&](const Statement& st, Kind kind) {
        if (queue_statement(st)) {
            steps.push_back({Kind::prepare, &st.text});
        }
        steps.push_back({kind, &st.text});
    };

    queue(tx.read_only ? begin_ro : begin_rw, Kind::control);
    Statement setup;
    if (!tx.role.empty()) {
        // set_config with true is transaction-local, so role and claims end with COMMIT or
        // ROLLBACK and never leak into the next use of the connection.
        setup = {"select set_config('role', $1, true), set_config('request.jwt.claims', $2, true)",
                 {tx.role, tx.claims_json}};
        queue(setup, Kind::control);
    } else if (!tx.claims_json.empty()) {
        setup = {"select set_config('request.jwt.claims', $1, true)", {tx.claims_json}};
        queue(setup, Kind::control);
    }
    for (const auto& st : tx.statements) {
        queue(st, Kind::statement);
    }
    queue(commit, Kind::control);
    // One sync ends the batch; after a failure the server skips every later command up to it,
    // including COMMIT.
    PQpipelineSync(conn_.get());

    const std::function<bool(std::size_t, const PGresult*)> on_result =
        [&](std::size_t i, const PGresult* r) {
            const Step& step = steps[i];
            // A failed Prepare drops its cache entry, so the next run prepares the text again
            // instead of executing a missing name.
            if (step.kind == Kind::prepare && PQresultStatus(r) != PGRES_COMMAND_OK) {
                prepared_.erase(*step.text);
            }
            // Only caller statements are kept; BEGIN, setup and COMMIT rows are discarded.
            return step.kind == Kind::statement;
        };
    auto result = co_await collect(steps.size(), on_result);
    // An error leaves the transaction open or failed, since the skipped COMMIT never ran; a
    // ROLLBACK is sent in its own batch, and a connection still not idle afterwards is marked
    // broken.
    if (state_ == ConnState::ready && PQtransactionStatus(conn_.get()) != PQTRANS_IDLE) {
        static const Statement rollback{"ROLLBACK", {}};
        const bool prepared = queue_statement(rollback);
        PQpipelineSync(conn_.get());
        const std::function<bool(std::size_t, const PGresult*)> ignore =
            [](std::size_t, const PGresult*) { return false; };
        // The ROLLBACK's result, its Prepare if one was sent, and the sync are read only to drain
        // the pipeline.
        co_await collect(prepared ? 2 : 1, ignore);
        if (PQtransactionStatus(conn_.get()) != PQTRANS_IDLE) {
            state_ = ConnState::broken;
        }
    }
    co_return result;
}

asio::awaitable<core::Result<Rows>> Connection::collect(
    std::size_t steps, const std::function<bool(std::size_t, const PGresult*)>& on_result) {
    const bool flushed = co_await flush();
    if (!flushed) {
        state_ = ConnState::broken;
        co_return lost_error();
    }
    std::optional<core::Error> first_error;
    Rows rows;
    // Each kept step overwrites rows, so the last successful kept statement wins: with three
    // statements the third one's rows are returned.
    for (std::size_t i = 0; i < steps; ++i) {
        const bool ready = co_await await_result();
        ResultHandle r(ready ? PQgetResult(conn_.get()) : nullptr);
        if (!r) {
            state_ = ConnState::broken;
            co_return lost_error();
        }
        const bool keep = on_result(i, r.get());
        const auto status = PQresultStatus(r.get());
        // Only the first fatal error is kept; steps the server skipped after it come back as
        // pipeline-aborted, neither stored nor treated as errors.
        if (status == PGRES_FATAL_ERROR) {
            if (!first_error) {
                first_error = error_from_result(r.get());
            }
        } else if (keep && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)) {
            rows = rows_from_result(r.get());
        }
        // Each query's results end with a null result.
        const bool end_ready = co_await await_result();
        ResultHandle end(end_ready ? PQgetResult(conn_.get()) : nullptr);
        // Anything other than exactly one null after a result means the stream is out of step, and
        // the connection is not reused.
        if (!end_ready || end) {
            state_ = ConnState::broken;
            co_return lost_error();
        }
    }
    const bool sync_ready = co_await await_result();
    ResultHandle sync(sync_ready ? PQgetResult(conn_.get()) : nullptr);
    // The batch must end with the sync's own result; otherwise later reads would pair results with
    // the wrong steps.
    if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) {
        state_ = ConnState::broken;
        co_return lost_error();
    }
    // All results are drained before the error is returned, so the connection stays in step for
    // its next use.
    if (first_error) {
        co_return *first_error;
    }
    co_return rows;
}

asio::awaitable<core::Result<Rows>> Connection::query(const Statement& statement) {
    // With parameters, the statement runs alone in the pipeline, without BEGIN; when a Prepare was
    // sent, result 0 is the Prepare and result 1 holds the rows.
    if (!statement.params.empty()) {
        const bool prepared = queue_statement(statement);
        PQpipelineSync(conn_.get());
        const std::function<bool(std::size_t, const PGresult*)> on_result =
            [&](std::size_t i, const PGresult* r) {
                if (prepared && i == 0 && PQresultStatus(r) != PGRES_COMMAND_OK) {
                    prepared_.erase(statement.text);
                }
                return !prepared || i == 1;
            };
        auto result = co_await collect(prepared ? 2 : 1, on_result);
        co_return result;
    }
    // Scripts with several statements need the simple protocol, which pipelines do not allow.
    if (PQexitPipelineMode(conn_.get()) != 1 || PQsendQuery(conn_.get(), statement.text.c_str()) != 1) {
        state_ = ConnState::broken;
        co_return lost_error();
    }
    const bool flushed = co_await flush();
    if (!flushed) {
        state_ = ConnState::broken;
        co_return lost_error();
    }
    std::optional<core::Error> first_error;
    Rows rows;
    // The simple protocol yields one result per statement and then a null; the last non-error
    // result's rows are returned.
    for (;;) {
        const bool ready = co_await await_result();
        if (!ready) {
            state_ = ConnState::broken;
            co_return lost_error();
        }
        ResultHandle r(PQgetResult(conn_.get()));
        if (!r) {
            break;
        }
        if (PQresultStatus(r.get()) == PGRES_FATAL_ERROR) {
            if (!first_error) {
                first_error = error_from_result(r.get());
            }
        } else {
            rows = rows_from_result(r.get());
        }
    }
    // A failed script can leave its transaction open; such a connection is not reused.
    if (PQtransactionStatus(conn_.get()) != PQTRANS_IDLE || PQenterPipelineMode(conn_.get()) != 1) {
        // Going back into pipeline mode is required because run relies on it.
        state_ = ConnState::broken;
    }
    if (first_error) {
        co_return *first_error;
    }
    co_return rows;
}

asio::awaitable<core::Result<std::vector<Notice>>> Connection::wait_notices() {
    std::vector<Notice> notices;
    for (;;) {
        // Notifications already read during earlier waits are returned first, without waiting
        // again; every pending one comes back in one batch.
        while (PGnotify* n = PQnotifies(conn_.get())) {
            // A missing payload becomes an empty string.
            notices.push_back({n->relname, n->extra ? n->extra : ""});
            PQfreemem(n);
        }
        if (!notices.empty()) {
            co_return notices;
        }
        // Reading input is what moves new notifications into libpq's queue for the next PQnotifies
        // pass.
        const bool readable = co_await wait_readable();
        if (!readable) {
            state_ = ConnState::broken;
            co_return lost_error();
        }
    }
}

}  // namespace db
