// The REST pipeline composed: identify, parse, bind, build, run in one transaction, respond.
#include "core/log.hpp"
#include "http/error_response.hpp"
#include "rest/api.hpp"
#include "rest/bind/bind.hpp"
#include "rest/build/build.hpp"
#include "rest/parse/parse.hpp"
#include "rest/respond/respond.hpp"

namespace rest {

Api::Api(db::Pool& pool, const auth::Keys& keys) : pool_(pool), keys_(keys) {}

// Copies the shared pointer under the lock, so a concurrent reload that swaps schema_ leaves the
// caller's schema alive.
std::shared_ptr<const schema::Schema> Api::current_schema() const {
    std::lock_guard lock(mutex_);
    return schema_;
}

// The catalogue query must return the whole catalogue as text in the first cell of the first row.
// An empty result or a NULL there is an error, and the old cache is kept after any failure.
boost::asio::awaitable<core::Result<void>> Api::load_schema() {
    db::Statement statement;
    statement.text = std::string(schema::catalog_query());
    auto rows = co_await pool_.query(std::move(statement));
    if (!rows) {
        co_return rows.error();
    }
    if (rows->empty() || rows->is_null(0, 0)) {
        co_return core::make_error(core::Errc::internal, "PGRST002", "Empty schema catalogue");
    }
    auto loaded = schema::schema_from_catalog(rows->text(0, 0));
    if (!loaded) {
        co_return loaded.error();
    }
    auto fresh = std::make_shared<const schema::Schema>(std::move(*loaded));
    {
        // The new schema is built before the lock is taken, so the lock is held only for the swap.
        std::lock_guard lock(mutex_);
        schema_ = std::move(fresh);
    }
    core::log::info("rest: schema cache loaded");
    co_return core::Result<void>{};
}

boost::asio::awaitable<http::Response> Api::handle(const http::Request& request) {
    auto caller = auth::identify(request, keys_);
    if (!caller) {
        co_return http::error_response(caller.error());
    }
    // Every error response after identification receives this flag.
    const bool anonymous = caller->role == "anon";
    auto parsed = parse::parse_request(request);
    if (!parsed) {
        co_return http::error_response(parsed.error(), anonymous);
    }
    // The cache is loaded on first need. A failed load is only logged, the pointer is read again,
    // and a cache that is still missing becomes an unavailable PGRST002 error.
    auto cache = current_schema();
    if (!cache) {
        if (auto loaded = co_await load_schema(); !loaded) {
            core::log::warn("rest: schema cache unavailable: " + loaded.error().message);
        }
        cache = current_schema();
    }
    if (!cache) {
        co_return http::error_response(
            core::make_error(core::Errc::unavailable, "PGRST002",
                             "Could not query the database for the schema cache. Retrying."),
            anonymous);
    }
    auto plan = bind::bind(*parsed, *cache);
    if (!plan) {
        co_return http::error_response(plan.error(), anonymous);
    }
    // Each request runs its single statement in one transaction under the caller's role and
    // claims; the transaction is read-only when the plan says so.
    db::Transaction tx;
    tx.role = caller->role;
    tx.claims_json = caller->claims_json;
    tx.statements.push_back(build::build(*plan));
    tx.read_only = plan->read_only;
    auto rows = co_await pool_.run(std::move(tx));
    if (!rows) {
        // Database errors are mapped through translate_error before they are answered.
        co_return http::error_response(respond::translate_error(rows.error()), anonymous);
    }
    co_return respond::respond(*plan, *rows);
}

}  // namespace rest
