// The LISTEN loop with reconnection after a lost connection.
#include "db/listener.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <chrono>

#include "core/log.hpp"

namespace db {
namespace asio = boost::asio;

asio::awaitable<void> listen(asio::any_io_executor executor, std::string conninfo,
                             std::vector<std::string> channels, NoticeHandler on_notice,
                             std::function<void()> on_connected) {
    asio::steady_timer backoff(executor);
    for (;;) {
        auto conn = co_await Connection::open(executor, conninfo);
        bool listening = static_cast<bool>(conn);
        for (const auto& channel : channels) {
            if (!listening) {
                break;
            }
            // Channel names are fixed by the server's code, never taken from a request.
            // Named, not a temporary inside co_await: GCC 12 destroys such temporaries twice.
            Statement listen_statement{"LISTEN \"" + channel + "\"", {}};
            auto r = co_await (*conn)->query(std::move(listen_statement));
            listening = static_cast<bool>(r);
        }
        if (listening) {
            if (on_connected) {
                on_connected();
            }
            for (;;) {
                auto notices = co_await (*conn)->wait_notices();
                if (!notices) {
                    break;
                }
                for (const auto& n : *notices) {
                    on_notice(n);
                }
            }
            core::log::warn("database notification connection lost; reconnecting");
        }
        backoff.expires_after(std::chrono::seconds(1));
        auto [ec] = co_await backoff.async_wait(asio::as_tuple(asio::use_awaitable));
        if (ec) {
            co_return;
        }
    }
}

}  // namespace db
