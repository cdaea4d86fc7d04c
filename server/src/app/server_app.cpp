// Builds the modules, answers /health and /config.json, and routes everything else by prefix.
#include "app/server_app.hpp"

#include <array>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/outbox_reader.hpp"
#include "app/static_files.hpp"
#include "auth/api.hpp"
#include "core/log.hpp"
#include "db/listener.hpp"
#include "db/migrations.hpp"
#include "db/pool.hpp"
#include "http/cors.hpp"
#include "functions/api.hpp"
#include "http/error_response.hpp"
#include "otp/api.hpp"
#include "providers/local_outbox.hpp"
#include "providers/local_phone_verifier.hpp"
#include "providers/msg91_phone_verifier.hpp"
#include "realtime/hub.hpp"
#include "rest/api.hpp"
#include "storage/api.hpp"

namespace app {
namespace asio = boost::asio;

namespace {

// Settings strips trailing slashes from both the redirect origins and the site URL, so the entries
// match the slash-free form of an Origin header.
std::vector<std::string> cors_origins(const Settings& s) {
    auto origins = s.redirect_origins;
    origins.push_back(s.site_url);
    return origins;
}

/// The phone verifier the settings choose.
std::unique_ptr<providers::PhoneVerifier> make_phone_verifier(const Settings& s, const auth::Keys& k) {
    // Any value other than "msg91" gets the local verifier; settings loading already rejects every
    // provider name except the two.
    if (s.otp_provider == "msg91") {
        return std::make_unique<providers::Msg91PhoneVerifier>(s.msg91_auth_key);
    }
    return std::make_unique<providers::LocalPhoneVerifier>(k.jwt_secret);
}

http::Response json_response(unsigned status, const nlohmann::json& body) {
    http::Response r;
    r.status = status;
    r.body = body.dump();
    return r;
}

}  // namespace

struct ServerApp::Modules {
    // Members are built in declaration order, not in the order of this list: pool must stay
    // declared before every module given it, and providers takes references to outbox and *phones,
    // so both must stay above it. The initializers read the moved-in members, not the moved-from
    // parameters.
    Modules(asio::io_context& io, Settings s, auth::Keys k, std::string c)
        : io(io),
          settings(std::move(s)),
          keys(std::move(k)),
          conninfo(std::move(c)),
          pool(io.get_executor(), conninfo, settings.pool_size),
          cors(cors_origins(settings)),
          static_files(settings.web_dist),
          outbox(pool),
          phones(make_phone_verifier(settings, keys)),
          providers{outbox, *phones},
          auth(pool, keys, settings, outbox),
          rest(pool, keys),
          storage(pool, keys, settings),
          functions(pool, keys, settings, providers),
          one_time_codes(pool, outbox, keys.jwt_secret),
          realtime(io.get_executor(), pool, keys, conninfo) {}

    asio::io_context& io;
    Settings settings;
    auth::Keys keys;
    std::string conninfo;
    db::Pool pool;
    http::Cors cors;
    StaticFiles static_files;
    providers::LocalOutbox outbox;
    std::unique_ptr<providers::PhoneVerifier> phones;
    providers::Providers providers;
    auth::Api auth;
    rest::Api rest;
    storage::Api storage;
    functions::Api functions;
    otp::Api one_time_codes;
    realtime::Hub realtime;

    asio::awaitable<http::Response> health(const http::Request&) {
        static const db::Statement ping{"select 1", {}};
        // Any pool failure turns into 503, so a health check reports the database being
        // unreachable, not just the process being up.
        auto r = co_await pool.query(ping);
        co_return r ? json_response(200, {{"status", "ok"}})
                    : json_response(503, {{"status", "unavailable"}});
    }

    asio::awaitable<http::Response> config(const http::Request&) {
        // The entries from public_config are written after these three, so a public key with one
        // of these names would replace its value.
        nlohmann::json body{{"supabaseUrl", settings.site_url},
                            {"supabaseAnonKey", keys.anon_key},
                            {"defaultMasterPassword", settings.default_master_password}};
        for (const auto& [key, value] : settings.public_config) {
            body[key] = value;
        }
        auto response = json_response(200, body);
        // no-cache makes the browser revalidate, so changed settings reach the frontend on the
        // next load.
        response.headers.emplace_back("Cache-Control", "no-cache");
        co_return response;
    }

    asio::awaitable<http::Response> frontend(const http::Request& request) {
        co_return static_files.serve(request);
    }

    /// The local widget's endpoints exist only while the local provider is configured.
    asio::awaitable<http::Response> codes(const http::Request& request) {
        // With any other provider the /otp/v1/ prefix answers a JSON 404 instead of falling
        // through to the frontend.
        if (settings.otp_provider != "local") {
            co_return json_response(404, {{"error", "Not found"}});
        }
        co_return co_await one_time_codes.handle(request);
    }

    /// The newest outbox messages as JSON; to anyone but this machine the path is just a page.
    asio::awaitable<http::Response> outbox_messages(const http::Request& request) {
        // Other methods and remote callers get the static files answer; "/outbox" has no
        // extension, so a GET is served index.html like any page address.
        if (request.method != "GET" || !is_loopback_request(request)) {
            co_return static_files.serve(request);
        }
        db::Transaction read{
            "service_role", "", {providers::newest_outbox_messages(requested_limit(request.query))}};
        auto rows = co_await pool.run(std::move(read));
        if (!rows) {
            co_return json_response(503, {{"error", rows.error().message}});
        }
        http::Response response;
        // The first cell is already JSON text and becomes the body unchanged.
        response.body = rows->text(0, 0);
        // no-store keeps messages that may hold codes out of every cache.
        response.headers.emplace_back("Cache-Control", "no-store");
        co_return response;
    }
};

namespace {

using Route = asio::awaitable<http::Response> (*)(ServerApp::Modules&, const http::Request&);

/// The route table: exact paths, then prefixes, then the frontend.
struct RouteEntry {
    std::string_view path;
    // True matches any path that starts with `path`; false needs the whole path to be equal.
    bool prefix;
    Route route;
};

// The first matching entry wins, so the order of the entries is the match order. Every lambda
// captures nothing, which lets it convert to the Route function pointer and keeps the table
// constexpr.
constexpr std::array routes{
    RouteEntry{"/health", false, [](auto& m, const auto& r) { return m.health(r); }},
    RouteEntry{"/config.json", false, [](auto& m, const auto& r) { return m.config(r); }},
    RouteEntry{"/outbox", false, [](auto& m, const auto& r) { return m.outbox_messages(r); }},
    RouteEntry{"/auth/v1/", true, [](auto& m, const auto& r) { return m.auth.handle(r); }},
    RouteEntry{"/rest/v1/", true, [](auto& m, const auto& r) { return m.rest.handle(r); }},
    RouteEntry{"/storage/v1/", true, [](auto& m, const auto& r) { return m.storage.handle(r); }},
    RouteEntry{"/functions/v1/", true,
               [](auto& m, const auto& r) { return m.functions.handle(r); }},
    RouteEntry{"/otp/v1/", true, [](auto& m, const auto& r) { return m.codes(r); }},
};

}  // namespace

ServerApp::ServerApp(asio::io_context& io, Settings settings, auth::Keys keys, std::string conninfo)
    : m_(std::make_unique<Modules>(io, std::move(settings), std::move(keys), std::move(conninfo))) {}

ServerApp::~ServerApp() = default;

// Order matters: migrations first, then the stored default, then the schema cache, which must see
// the tables the migrations created.
asio::awaitable<core::Result<void>> ServerApp::prepare() {
    auto applied = co_await db::apply_migrations(m_->pool, m_->settings.migrations_dir);
    if (!applied) {
        co_return applied.error();
    }
    // applied lists only the migrations run now, so a start with nothing new logs nothing.
    for (const auto& name : *applied) {
        core::log::info("applied migration " + name);
    }
    // The procedures that check master passwords read the deployment's default from here.
    const db::Statement store_default{
        "insert into private.deployment_settings(name, value) "
        "values ('default_master_password', $1) "
        "on conflict (name) do update set value = excluded.value",
        {m_->settings.default_master_password}};
    // The upsert runs on every start, so the table holds the value of the current settings rather
    // than the first one ever stored.
    auto stored = co_await m_->pool.query(store_default);
    if (!stored) {
        co_return stored.error();
    }
    co_return co_await m_->rest.load_schema();
}

void ServerApp::start_background() {
    m_->realtime.start();
    asio::co_spawn(
        m_->io,
        db::listen(
            m_->io.get_executor(), m_->conninfo, {"pgrst"},
            [this](const db::Notice& notice) {
                // An empty payload or "reload schema" on the pgrst channel reloads; any other
                // payload is ignored. Each notice spawns its own detached reload, so two close
                // notices can overlap.
                if (notice.payload.empty() || notice.payload == "reload schema") {
                    asio::co_spawn(m_->io, reload_schema(), asio::detached);
                }
            },
            nullptr),
        asio::detached);
}

// Stopping only closes the pool; the background coroutines are not cancelled here.
void ServerApp::stop() { m_->pool.close(); }

// The reload logs its own outcome, because the listener spawns it detached and never reads the
// returned result.
asio::awaitable<core::Result<void>> ServerApp::reload_schema() {
    auto loaded = co_await m_->rest.load_schema();
    if (loaded) {
        core::log::info("schema cache reloaded");
    } else {
        core::log::error("schema reload failed: " + loaded.error().message);
    }
    co_return loaded;
}

asio::awaitable<http::Response> ServerApp::handle(const http::Request& request) {
    // Preflight requests are answered before routing and skip the decoration step at the end.
    if (http::Cors::is_preflight(request)) {
        co_return m_->cors.preflight(request);
    }
    // The frontend is the fallback when no table entry matches.
    Route route = [](auto& m, const auto& r) { return m.frontend(r); };
    for (const auto& entry : routes) {
        // Example: "/auth/v1/token" matches the auth prefix, but "/auth/v1" without the slash and
        // "/health/" match nothing and go to the frontend.
        if (entry.prefix ? request.path.starts_with(entry.path) : request.path == entry.path) {
            route = entry.route;
            break;
        }
    }
    http::Response response = co_await route(*m_, request);
    // CORS headers are added to every routed answer, errors and static files included.
    m_->cors.decorate(request, response);
    co_return response;
}

asio::awaitable<void> ServerApp::handle_websocket(net::WebSocket socket, http::Request request) {
    co_await m_->realtime.serve(std::move(socket), std::move(request));
}

}  // namespace app
