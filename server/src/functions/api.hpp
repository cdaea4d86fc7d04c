// The /functions/v1 HTTP API: finds the function by name, identifies the caller, runs it.
#pragma once

#include <boost/asio/awaitable.hpp>

#include "functions/function.hpp"
#include "http/message.hpp"

namespace functions {

class Api {
public:
    /// Serves the functions of default_registry().
    Api(db::Pool& pool, const auth::Keys& keys, const app::Settings& settings,
        providers::Providers& providers);
    /// Serves the given functions (tests register their own).
    Api(db::Pool& pool, const auth::Keys& keys, const app::Settings& settings,
        providers::Providers& providers, Registry registry);

    /// Serves a request whose path starts with /functions/v1/ (CORS is done by the caller).
    boost::asio::awaitable<http::Response> handle(const http::Request& request);

private:
    db::Pool& pool_;
    const auth::Keys& keys_;
    const app::Settings& settings_;
    providers::Providers& providers_;
    Registry registry_;
};

/// Largest request body a function accepts, in bytes.
inline constexpr std::size_t max_function_body_bytes = 1024 * 1024;

}  // namespace functions
