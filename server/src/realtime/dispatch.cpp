// Fan-out: subscribers are grouped by identity so each group costs one visibility query per change.
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <chrono>
#include <map>

#include "realtime/hub.hpp"

namespace realtime {

namespace asio = boost::asio;

namespace {

struct Target {
    std::weak_ptr<Session> session;
    std::string topic;
    std::vector<long> ids;
};

using Group = std::vector<Target>;

std::string quote_identifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

long long now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// Ends every channel of a session whose token has expired.
void expire(Session& session) {
    for (const auto& [topic, channel] : session.channels) {
        session.push(Frame{channel.join_ref, nullptr, topic, "phx_error",
                           {{"reason", "Token has expired"}}});
    }
    session.channels.clear();
}

asio::awaitable<void> deliver_if_visible(db::Pool& pool, std::shared_ptr<const Change> change,
                                         std::string role, std::string claims, Group group) {
    const auto& row = change->type == "DELETE" ? change->old_record : change->record;
    db::Statement check{"select kavinora.change_visible($1::regclass, $2::jsonb)::text",
                        {quote_identifier(change->schema) + "." + quote_identifier(change->table),
                         row.dump()}};
    db::Transaction tx{std::move(role), std::move(claims), {std::move(check)}, true};
    auto visible = co_await pool.run(std::move(tx));
    if (!visible || visible->empty() || visible->text(0, 0) != "true") {
        co_return;
    }
    for (const auto& target : group) {
        auto session = target.session.lock();
        if (session && session->channels.contains(target.topic)) {
            session->push(Frame{nullptr, nullptr, target.topic, "postgres_changes",
                                change_payload(*change, target.ids)});
        }
    }
}

}  // namespace

asio::awaitable<void> Hub::dispatch(Change change) {
    auto shared = std::make_shared<const Change>(std::move(change));
    std::map<std::pair<std::string, std::string>, Group> groups;
    const long long now = now_seconds();
    for (const auto& session : sessions_) {
        if (session->identity.expires_at != 0 && session->identity.expires_at <= now) {
            expire(*session);
            continue;
        }
        for (const auto& [topic, channel] : session->channels) {
            std::vector<long> ids;
            for (const auto& subscription : channel.subscriptions) {
                if (matches(subscription, *shared)) {
                    ids.push_back(subscription.id);
                }
            }
            if (!ids.empty()) {
                const auto& caller = session->identity.caller;
                groups[{caller.role, caller.claims_json}].push_back(
                    Target{session, topic, std::move(ids)});
            }
        }
    }
    for (auto& [identity, group] : groups) {
        asio::co_spawn(executor_,
                       deliver_if_visible(pool_, shared, identity.first, identity.second,
                                          std::move(group)),
                       asio::detached);
    }
    co_return;
}

}  // namespace realtime
