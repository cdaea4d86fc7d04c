// Socket life and the channel protocol: join, heartbeat, access_token, leave.
#include "realtime/hub.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <chrono>

#include "core/log.hpp"
#include "db/listener.hpp"
#include "rest/parse/query_string.hpp"

namespace realtime {

namespace asio = boost::asio;

// Holds `pool` and `keys` by reference, so both must outlive the Hub.
Hub::Hub(asio::any_io_executor executor, db::Pool& pool, const auth::Keys& keys,
         std::string conninfo)
    : executor_(std::move(executor)), pool_(pool), keys_(keys), conninfo_(std::move(conninfo)) {}

void Hub::start() {
    // Each notice payload goes through parse_change, and payloads it cannot turn into a change are
    // dropped without any log or reply.
    auto on_notice = [this](const db::Notice& notice) {
        auto change = parse_change(notice.payload);
        if (change) {
            enqueue(std::move(*change));
        }
    };
    // The listener runs detached on the hub's executor and captures `this` through on_notice, so
    // the Hub must outlive the listening coroutine.
    asio::co_spawn(executor_,
                   db::listen(executor_, conninfo_, {changes_channel}, on_notice, nullptr),
                   asio::detached);
}

// Wraps the token in a synthetic request with a Bearer authorization header so auth::identify
// checks it the same way as an HTTP caller.
core::Result<Identity> Hub::verify(const std::string& token) const {
    http::Request request;
    request.headers.emplace_back("authorization", "Bearer " + token);
    auto caller = auth::identify(request, keys_);
    if (!caller) {
        return caller.error();
    }
    // Parsing without exceptions yields a discarded value for bad JSON; that value, a missing exp
    // and a non-numeric exp all give 0, which Identity treats as no expiry.
    auto claims = nlohmann::json::parse(caller->claims_json, nullptr, false);
    long long exp = claims.is_object() && claims.contains("exp") && claims["exp"].is_number()
                        ? claims["exp"].get<long long>()
                        : 0;
    return Identity{std::move(*caller), exp};
}

asio::awaitable<void> Hub::serve(net::WebSocket ws, http::Request upgrade_request) {
    // An unknown vsn or a refused apikey closes the TCP socket directly, without a WebSocket close
    // frame and before any Session exists.
    auto vsn = vsn_from_query(upgrade_request.query);
    auto identity = verify(rest::parse::query_value(upgrade_request.query, "apikey"));
    if (!vsn || !identity) {
        boost::beast::error_code ec;
        boost::beast::get_lowest_layer(ws).socket().close(ec);
        co_return;
    }
    // The session is shared by sessions_ and by the writer lambda, so write_loop keeps it alive
    // after serve erases it from sessions_.
    auto session = std::make_shared<Session>(std::move(ws), *vsn, std::move(*identity));
    sessions_.insert(session);
    asio::co_spawn(
        executor_, [session]() { return session->write_loop(); }, asio::detached);
    // Ends when read yields nothing or the session was closed elsewhere, for example by a write
    // error or a full queue; frames that fail to decode are ignored without a reply.
    while (!session->closed()) {
        auto text = co_await session->read();
        if (!text) {
            break;
        }
        if (auto frame = decode_frame(*text, session->vsn())) {
            handle_frame(*session, *frame);
        }
    }
    // close cancels the writer's wait so write_loop exits instead of sleeping forever.
    session->close();
    sessions_.erase(session);
}

void Hub::handle_frame(Session& session, const Frame& frame) {
    // A heartbeat counts only on the "phoenix" topic; any unrecognised event still gets an empty
    // ok reply.
    if (frame.topic == "phoenix" && frame.event == "heartbeat") {
        session.push(reply_to(frame, "ok", nlohmann::json::object()));
    } else if (frame.event == "phx_join") {
        join(session, frame);
    } else if (frame.event == "access_token") {
        update_token(session, frame);
    } else if (frame.event == "phx_leave") {
        // After the ok reply, a phx_close with the frame's join_ref and a null ref follows,
        // whether or not the topic was joined.
        session.channels.erase(frame.topic);
        session.push(reply_to(frame, "ok", nlohmann::json::object()));
        session.push(Frame{frame.join_ref, nullptr, frame.topic, "phx_close", {}});
    } else {
        session.push(reply_to(frame, "ok", nlohmann::json::object()));
    }
}

void Hub::join(Session& session, const Frame& frame) {
    const auto& payload = frame.payload;
    // A token in the join payload replaces the socket's identity before the bindings are read; a
    // refused token rejects the join and leaves the identity unchanged.
    if (payload.contains("access_token") && payload["access_token"].is_string()) {
        auto identity = verify(payload["access_token"].get<std::string>());
        if (!identity) {
            session.push(reply_to(frame, "error", {{"reason", identity.error().message}}));
            return;
        }
        session.identity = std::move(*identity);
    }
    Channel channel{frame.join_ref, {}};
    nlohmann::json described = nlohmann::json::array();
    nlohmann::json bindings = nlohmann::json::array();
    // A missing postgres_changes gives an empty array, and a non-array value is iterated as an
    // empty array at the loop below, so the join then succeeds with no bindings.
    if (payload.contains("config") && payload["config"].is_object()) {
        bindings = payload["config"].value("postgres_changes", nlohmann::json::array());
    }
    for (const auto& binding : bindings.is_array() ? bindings : nlohmann::json::array()) {
        // The hub-wide id is consumed before the binding is checked. One bad binding rejects the
        // whole join, discards the bindings parsed so far and leaves any earlier channel on the
        // topic in place.
        auto subscription = parse_subscription(binding, next_subscription_id_++);
        if (!subscription) {
            session.push(reply_to(frame, "error", {{"reason", subscription.error().message}}));
            return;
        }
        described.push_back(describe(*subscription));
        channel.subscriptions.push_back(std::move(*subscription));
    }
    // Rejoining a topic replaces its channel and bindings.
    session.channels[frame.topic] = std::move(channel);
    session.push(reply_to(frame, "ok", {{"postgres_changes", described}}));
}

void Hub::update_token(Session& session, const Frame& frame) {
    // A missing or non-string token is refused like an invalid one. Success swaps the identity and
    // pushes nothing; failure errors and drops every channel but keeps the socket open.
    auto token = frame.payload.value("access_token", nlohmann::json());
    auto identity = token.is_string() ? verify(token.get<std::string>())
                                      : core::Result<Identity>(core::make_error(
                                            core::Errc::unauthorized, "", "access_token missing"));
    if (identity) {
        session.identity = std::move(*identity);
        return;
    }
    session.fail_channels(identity.error().message);
}

}  // namespace realtime
