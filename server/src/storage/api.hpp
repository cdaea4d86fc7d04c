// The /storage/v1 HTTP API: upload, download (public and signed-in), remove and list.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <string_view>

#include "app/settings.hpp"
#include "auth/caller.hpp"
#include "db/pool.hpp"
#include "http/message.hpp"
#include "storage/object_files.hpp"

namespace storage {

class Api {
public:
    Api(db::Pool& pool, const auth::Keys& keys, const app::Settings& settings);

    /// Serves a request whose path starts with /storage/v1/ (CORS is done by the caller).
    boost::asio::awaitable<http::Response> handle(const http::Request& request);

private:
    using Reply = boost::asio::awaitable<http::Response>;

    Reply upload(const http::Request& request, const auth::Caller& caller, std::string_view tail,
                 bool upsert);
    Reply download(const http::Request& request, const auth::Caller* caller,
                   std::string_view tail);
    Reply remove(const http::Request& request, const auth::Caller& caller,
                 std::string_view bucket);
    Reply list(const http::Request& request, const auth::Caller& caller, std::string_view bucket);

    db::Pool& pool_;
    const auth::Keys& keys_;
    const app::Settings& settings_;
    ObjectFiles files_;
};

}  // namespace storage
