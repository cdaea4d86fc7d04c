// What a server function is: a named coroutine from the caller and a JSON body to a JSON reply.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/settings.hpp"
#include "auth/caller.hpp"
#include "db/pool.hpp"
#include "providers/providers.hpp"

namespace functions {

/// Everything a function may use: the verified caller, the database, settings and providers.
struct Context {
    const auth::Caller& caller;
    db::Pool& pool;
    const app::Settings& settings;
    providers::Providers& providers;

    /// A transaction running `statements` as the caller's role and claims, as REST does.
    db::Transaction as_caller(std::vector<db::Statement> statements) const {
        return db::Transaction{caller.role, caller.claims_json, std::move(statements)};
    }
};

/// A function's answer: a status and a JSON body (failures carry {"error", "detail"?}).
struct Reply {
    unsigned status = 200;
    nlohmann::json body = nlohmann::json::object();
};

/// A failure reply with the error text and, when given, a detail.
Reply failure(unsigned status, std::string error, std::string detail = {});

/// One server function.
using Function = std::function<boost::asio::awaitable<Reply>(Context&, const nlohmann::json&)>;

/// Functions by name; the composition root fills it from each function's `register_*`.
using Registry = std::map<std::string, Function, std::less<>>;

/// The registry of every function the server offers.
Registry default_registry();

}  // namespace functions
