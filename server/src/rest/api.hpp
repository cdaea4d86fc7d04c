// The REST module's public face: serves /rest/v1 over the pool with the schema cache.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <memory>
#include <mutex>

#include "auth/caller.hpp"
#include "core/error.hpp"
#include "db/pool.hpp"
#include "http/message.hpp"
#include "schema/schema.hpp"

namespace rest {

class Api {
public:
    Api(db::Pool& pool, const auth::Keys& keys);

    /// Reads the schema cache from the catalogue (start, after migrations, on reload notice).
    boost::asio::awaitable<core::Result<void>> load_schema();

    /// Serves a request whose path starts with /rest/v1/ (CORS is done by the caller).
    boost::asio::awaitable<http::Response> handle(const http::Request& request);

private:
    std::shared_ptr<const schema::Schema> current_schema() const;

    db::Pool& pool_;
    const auth::Keys& keys_;
    mutable std::mutex mutex_;  // guards the pointer only; the cache itself is immutable
    std::shared_ptr<const schema::Schema> schema_;
};

}  // namespace rest
