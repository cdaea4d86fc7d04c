// kavinora-server: load settings, start the database, build the app, serve until a signal.
#include <signal.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <optional>
#include <string_view>

#include "app/outbox_command.hpp"
#include "app/secrets.hpp"
#include "app/server_app.hpp"
#include "app/settings.hpp"
#include "auth/keys.hpp"
#include "core/log.hpp"
#include "local_db/cluster.hpp"

namespace asio = boost::asio;

namespace {

/// `--outbox [N]` asks for the newest N outbox messages instead of serving; nullopt otherwise.
std::optional<std::size_t> outbox_request(int argc, char** argv) {
    if (argc < 2 || std::string_view(argv[1]) != "--outbox") {
        return std::nullopt;
    }
    // A bare `--outbox` asks for 20 messages; a count that parses to zero, a negative number or a
    // non-number is raised to 1 by the max, so `--outbox abc` prints one message.
    return argc > 2 ? static_cast<std::size_t>(std::max(1L, std::atol(argv[2]))) : 20;
}

}  // namespace

int main(int argc, char** argv) {
    ::signal(SIGPIPE, SIG_IGN);
    try {
        auto settings = app::load_settings_from_environment();
        // The outbox query runs before any directory, secret or database is set up, so it works
        // from the loaded settings alone.
        if (auto limit = outbox_request(argc, argv)) {
            return app::print_outbox(settings, *limit);
        }
        // The data directory has to exist before secrets are written under it or the local cluster
        // is created in it.
        std::filesystem::create_directories(settings.data_dir);
        // An empty JWT secret is filled in by load_or_create_secret from the data directory, with
        // 32 as its length argument, before the keys are derived below.
        if (settings.jwt_secret.empty()) {
            settings.jwt_secret = app::load_or_create_secret(settings.data_dir, "jwt_secret", 32);
        }
        if (settings.default_master_password.empty()) {
            settings.default_master_password =
                app::load_or_create_digits(settings.data_dir, "default_master_password", 6);
        }
        // The keys are made only after the secret is final, so an empty secret from the
        // environment is never used for signing.
        auto keys = auth::make_keys(settings.jwt_secret);

        // The cluster is declared before the io_context and the app, so it is destroyed after them
        // and PostgreSQL outlives everything that uses it.
        std::optional<local_db::Cluster> cluster;
        std::string conninfo = settings.database_url;
        if (conninfo.empty()) {
            cluster.emplace(settings.data_dir);
            conninfo = cluster->conninfo();
        }

        // The concurrency hint of 1 matches the single thread that calls run below.
        asio::io_context io(1);
        app::ServerApp server(io, settings, keys, conninfo);
        std::optional<core::Error> failure;
        asio::co_spawn(
            io,
            [&]() -> asio::awaitable<void> {
                auto r = co_await server.prepare();
                if (!r) {
                    failure = r.error();
                }
            },
            asio::detached);
        // This first run returns once prepare has finished, because nothing else has been queued
        // on the context yet.
        io.run();
        // run left the context stopped; without restart the second run would return at once and
        // nothing would be served.
        io.restart();
        if (failure) {
            std::fprintf(stderr, "kavinora-server: start-up failed: %s%s%s\n",
                         failure->message.c_str(), failure->details.empty() ? "" : " — ",
                         failure->details.c_str());
            return 1;
        }

        asio::ip::tcp::endpoint endpoint(asio::ip::make_address(settings.listen_address),
                                         settings.port);
        // The listener is opened only after a successful prepare, so no request reaches a
        // half-ready app; a bind failure throws and ends with status 1.
        asio::ip::tcp::acceptor acceptor(io, endpoint);
        net::ServerOptions options{settings.max_body_bytes, settings.max_upload_bytes};
        asio::co_spawn(
            io,
            net::serve(
                acceptor, options,
                [&](const http::Request& r) { return server.handle(r); },
                [&](net::WebSocket ws, http::Request r) {
                    return server.handle_websocket(std::move(ws), std::move(r));
                }),
            asio::detached);
        server.start_background();

        asio::signal_set signals(io, SIGINT, SIGTERM);
        // Closing the acceptor ends serve's accept loop, and io.stop makes the run below return
        // even while sessions or background work are still pending.
        signals.async_wait([&](const boost::system::error_code&, int) {
            core::log::info("shutting down");
            acceptor.close();
            server.stop();
            io.stop();
        });
        core::log::info(fmt::format("listening on http://{}:{}", settings.listen_address,
                                    settings.port));
        // Serves until the signal handler stops the context; the destructors then stop the local
        // cluster, if there is one.
        io.run();
        return 0;
    } catch (const std::exception& e) {
        // Settings, secrets, cluster start-up and binding all report failure by throwing, and each
        // ends here with exit status 1.
        std::fprintf(stderr, "kavinora-server: %s\n", e.what());
        return 1;
    }
}
