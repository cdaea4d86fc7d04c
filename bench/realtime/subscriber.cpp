// The channel protocol a subscriber needs: join with postgres_changes, heartbeats, pushes.
#include "subscriber.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

namespace bench {

namespace asio = boost::asio;
namespace beast = boost::beast;

namespace {

// Errors come back as values rather than exceptions, so a failed read or write ends one
// subscriber's coroutine quietly.
constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);
// The leading quote makes only JSON string values that begin with "kvb:" match.
constexpr std::string_view tag_prefix = "\"kvb:";

std::string join_frame(const std::string& token) {
    nlohmann::json config = {
        {"broadcast", {{"ack", false}, {"self", false}}},
        {"presence", {{"key", ""}, {"enabled", false}}},
        {"postgres_changes", {{{"event", "*"}, {"schema", "public"}, {"table", "appointments"}}}},
        {"private", false}};
    // The array form is join_ref, ref, topic, event, payload. The payload asks for every event on
    // public.appointments and carries this subscriber's own token.
    nlohmann::json frame = {"1",
                            "1",
                            "realtime:dashboard:appointments",
                            "phx_join",
                            {{"config", config}, {"access_token", token}}};
    return frame.dump();
}

}  // namespace

// Scans each occurrence of the prefix. Only digits followed directly by a closing quote count, so
// "kvb:12a" and "kvb:" are skipped; a message holding "kvb:12" and "kvb:13" yields 13.
long newest_tag(std::string_view text) {
    long newest = -1;
    for (auto at = text.find(tag_prefix); at != std::string_view::npos;
         at = text.find(tag_prefix, at + 1)) {
        long value = 0;
        std::size_t i = at + tag_prefix.size();
        bool digits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            value = value * 10 + (text[i] - '0');
            digits = true;
        }
        if (digits && i < text.size() && text[i] == '"') {
            newest = std::max(newest, value);
        }
    }
    return newest;
}

Subscriber::Subscriber(asio::io_context& io, std::string token, bool insider)
    : ws_(io), token_(std::move(token)), insider_(insider) {}

asio::awaitable<void> Subscriber::run(const Target& target, Tally& tally, const SendTimes& sent) {
    // `failed_` is set before the error count, and the join wait in `run_all` treats it as
    // settled.
    failed_ = !co_await open(target);
    if (failed_) {
        ++tally.errors;
        co_return;
    }
    beast::flat_buffer buffer;
    for (;;) {
        // Clearing the buffer each time leaves it holding exactly one message per read.
        buffer.clear();
        auto [ec, n] = co_await ws_.async_read(buffer, use_tuple);
        if (ec) {
            break;
        }
        const auto* data = static_cast<const char*>(buffer.data().data());
        receive(std::string_view(data, buffer.size()), tally, sent);
    }
    // Clearing `joined_` makes later `heartbeat` calls return without writing.
    joined_ = false;
}

asio::awaitable<bool> Subscriber::open(const Target& target) {
    asio::ip::tcp::resolver resolver(ws_.get_executor());
    auto [rec, endpoints] = co_await resolver.async_resolve(target.host, target.port, use_tuple);
    if (rec) {
        co_return false;
    }
    auto [cec, endpoint] =
        co_await beast::get_lowest_layer(ws_).async_connect(endpoints, use_tuple);
    if (cec) {
        co_return false;
    }
    beast::get_lowest_layer(ws_).expires_never();
    ws_.text(true);
    // The anon key goes in the query string, and the protocol version selects the array frame
    // format `join_frame` builds.
    const std::string path = "/realtime/v1/websocket?apikey=" + target.anon_key + "&vsn=2.0.0";
    auto [hec] = co_await ws_.async_handshake(target.host, path, use_tuple);
    if (hec) {
        co_return false;
    }
    const std::string join = join_frame(token_);
    auto [wec, written] = co_await ws_.async_write(asio::buffer(join), use_tuple);
    co_return !wec;
}

void Subscriber::receive(std::string_view text, Tally& tally, const SendTimes& sent) {
    const long seq = newest_tag(text);
    if (seq >= 0) {
        // Any tagged message reaching staff of the other clinic counts as a leak and is not
        // counted as a delivery.
        if (!insider_) {
            ++tally.leaks;
            return;
        }
        const long long now = Clock::now().time_since_epoch().count();
        const long long at = static_cast<std::size_t>(seq) < sent.size() ? sent[seq].load() : 0;
        if (static_cast<std::size_t>(seq) < tally.delivered.size()) {
            ++tally.delivered[seq];
        }
        // A send time of 0 means none was recorded, so the delivery counts but adds no latency
        // sample.
        if (at != 0) {
            tally.latencies_us.push_back((now - at) / 1000);
        }
        return;
    }
    if (text.find("\"phx_error\"") != std::string_view::npos ||
        text.find("\"phx_close\"") != std::string_view::npos) {
        ++tally.errors;
    } else if (!joined_ && text.find("\"phx_reply\"") != std::string_view::npos) {
        // Only a reply that arrives while not yet joined can set the flag, so later heartbeat
        // replies are ignored. A reply without an "ok" status counts as an error.
        joined_ = text.find("\"status\":\"ok\"") != std::string_view::npos;
        if (!joined_) {
            ++tally.errors;
        }
    }
}

asio::awaitable<void> Subscriber::heartbeat() {
    if (!joined_) {
        co_return;
    }
    // Refs "hb1", "hb2", and so on rise per subscriber. The write's error is discarded.
    std::string frame = nlohmann::json({nullptr, "hb" + std::to_string(++heartbeat_ref_), "phoenix",
                                        "heartbeat", nlohmann::json::object()})
                            .dump();
    co_await ws_.async_write(asio::buffer(frame), use_tuple);
}

void Subscriber::close() {
    beast::error_code ec;
    // Closing the socket directly, with no websocket close handshake, makes the pending read in
    // `run` fail at once.
    beast::get_lowest_layer(ws_).socket().close(ec);
}

}  // namespace bench
