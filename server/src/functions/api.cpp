// Function calls: POST only, a JSON object body (empty means {}), a verified caller, JSON replies.
#include "functions/api.hpp"

#include <algorithm>

#include "core/log.hpp"
#include "http/json_body.hpp"

namespace functions {

namespace {

constexpr std::string_view prefix = "/functions/v1/";

http::Response to_response(const Reply& reply) {
    http::Response response;
    response.status = reply.status;
    // The replace handler turns invalid UTF-8 in strings into U+FFFD instead of throwing while
    // serialising.
    response.body = reply.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return response;
}

bool valid_name(std::string_view name) {
    // Only lower-case ASCII letters, digits, '-' and '_', from 1 to 64 characters.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

Reply failure(unsigned status, std::string error, std::string detail) {
    // detail appears in the body only when non-empty, e.g. {"error":"Function not found"}.
    Reply reply{status, {{"error", std::move(error)}}};
    if (!detail.empty()) {
        reply.body["detail"] = std::move(detail);
    }
    return reply;
}

Api::Api(db::Pool& pool, const auth::Keys& keys, const app::Settings& settings,
         providers::Providers& providers)
    : Api(pool, keys, settings, providers, default_registry()) {}

Api::Api(db::Pool& pool, const auth::Keys& keys, const app::Settings& settings,
         providers::Providers& providers, Registry registry)
    : pool_(pool), keys_(keys), settings_(settings), providers_(providers),
      registry_(std::move(registry)) {}

boost::asio::awaitable<http::Response> Api::handle(const http::Request& request) {
    std::string_view name = request.path;
    // min empties the view instead of removing more characters than a short path has;
    // "/functions/v1/whoami/" leaves "whoami" once the trailing slashes go.
    name.remove_prefix(std::min(name.size(), prefix.size()));
    while (!name.empty() && name.back() == '/') {
        name.remove_suffix(1);
    }
    // A name with other characters or over 64 bytes is answered like an unknown one, before the
    // method or token is looked at, so the checks give 404, 405, 401, 413 and 400 in that order.
    auto found = valid_name(name) ? registry_.find(name) : registry_.end();
    if (found == registry_.end()) {
        co_return to_response(failure(404, "Function not found"));
    }
    if (request.method != "POST") {
        co_return to_response(failure(405, "Method not allowed", "Functions are called with POST"));
    }
    auto caller = auth::identify(request, keys_);
    if (!caller) {
        co_return to_response(failure(401, "Invalid or expired token", caller.error().message));
    }
    // The size limit is checked only after the caller is identified and before any parsing.
    if (request.body.size() > max_function_body_bytes) {
        co_return to_response(failure(413, "Request body too large"));
    }
    auto body = http::object_body(request);
    if (!body) {
        co_return to_response(failure(400, "The body must be a JSON object"));
    }
    Context context{*caller, pool_, settings_, providers_};
    // The context holds only references, which stay valid until the function's coroutine finishes
    // inside this co_await.
    Reply reply = co_await found->second(context, *body);
    // Server-side failures are logged with the function name; 4xx replies are not.
    if (reply.status >= 500) {
        core::log::error("function " + std::string(name) + ": " + reply.body.dump());
    }
    co_return to_response(reply);
}

}  // namespace functions
