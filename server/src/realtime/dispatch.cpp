// Fan-out: changes are handled in rounds, in the order they were announced; a round's rows of
// one table are checked for each role's distinct identities in batches, so a round costs a few
// database round trips however many sockets watch it, and a backlog makes rounds cheaper per row.
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <chrono>
#include <map>

#include "core/log.hpp"
#include "realtime/hub.hpp"
#include "realtime/visibility.hpp"

namespace realtime {

namespace asio = boost::asio;

namespace {

/// Identities per visibility batch: each batch costs a few milliseconds of set-up in the database
/// (reading and planning the row rules), so batches are large; a larger audience is split so
/// its batches run on several connections at once.
constexpr std::size_t batch_size = 256;

struct Target {
    std::weak_ptr<Session> session;
    std::string topic;
    std::vector<long> ids;
};

/// Changes checked together in one round.
constexpr std::size_t max_round = 32;

/// The sockets of one identity (role and claims), by the round's change they are to receive:
/// one visibility answer serves them all.
struct Audience {
    std::string claims;
    std::map<std::size_t, std::vector<Target>> targets;
};

/// One visibility batch: audiences of one role checked together against a table's rows.
struct Batch {
    std::string target;  // the quoted table name
    std::string role;
    std::vector<std::size_t> changes;  // the round's changes checked, by row position
    std::vector<Audience> audiences;
    std::vector<std::vector<std::size_t>> visible;  // row positions, per audience
};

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

const nlohmann::json& changed_row(const Change& change) {
    return change.type == "DELETE" ? change.old_record : change.record;
}

asio::awaitable<void> check(db::Pool& pool, const std::vector<Change>& round, Batch& batch) {
    std::vector<nlohmann::json> rows;
    for (auto c : batch.changes) {
        rows.push_back(changed_row(round[c]));
    }
    std::vector<std::string> claims;
    for (const auto& audience : batch.audiences) {
        claims.push_back(audience.claims);
    }
    db::Transaction tx{batch.role, "", visibility_batch(batch.target, rows, claims), true};
    auto answer = co_await pool.run(std::move(tx));
    if (!answer) {
        core::log::error("realtime visibility check failed: " + answer.error().message);
        co_return;
    }
    if (!answer->empty()) {
        batch.visible = visible_rows(answer->text(0, 0), claims.size(), rows.size());
    }
}

/// Which identities each of the round's changes reaches before row rules, as batches per
/// table and role.
std::vector<Batch> plan(const std::set<std::shared_ptr<Session>>& sessions,
                        const std::vector<Change>& round) {
    // table -> role -> claims -> audience
    std::map<std::string, std::map<std::string, std::map<std::string, Audience>>> tables;
    std::vector<std::string> names;
    for (const auto& change : round) {
        names.push_back(quote_identifier(change.schema) + "." + quote_identifier(change.table));
    }
    const long long now = now_seconds();
    for (const auto& session : sessions) {
        if (session->identity.expires_at != 0 && session->identity.expires_at <= now) {
            session->fail_channels("Token has expired");
            continue;
        }
        const auto& caller = session->identity.caller;
        for (const auto& [topic, channel] : session->channels) {
            for (std::size_t c = 0; c < round.size(); ++c) {
                std::vector<long> ids;
                for (const auto& subscription : channel.subscriptions) {
                    if (matches(subscription, round[c])) {
                        ids.push_back(subscription.id);
                    }
                }
                if (ids.empty()) {
                    continue;
                }
                auto& audience = tables[names[c]][caller.role][caller.claims_json];
                audience.claims = caller.claims_json;
                audience.targets[c].push_back(Target{session, topic, std::move(ids)});
            }
        }
    }
    std::vector<Batch> batches;
    for (auto& [table, roles] : tables) {
        std::vector<std::size_t> changes;
        for (std::size_t c = 0; c < round.size(); ++c) {
            if (names[c] == table) {
                changes.push_back(c);
            }
        }
        for (auto& [role, identities] : roles) {
            for (auto& [claims, audience] : identities) {
                if (batches.empty() || batches.back().target != table ||
                    batches.back().role != role || batches.back().audiences.size() == batch_size) {
                    batches.push_back(Batch{table, role, changes, {}, {}});
                }
                batches.back().audiences.push_back(std::move(audience));
            }
        }
    }
    return batches;
}

/// Pushes the round's changes in order to the targets found visible; each change's `data`
/// object is serialised once.
void deliver(const std::vector<Change>& round, const std::vector<Batch>& batches) {
    std::vector<std::vector<const std::vector<Target>*>> reached(round.size());
    for (const auto& batch : batches) {
        for (std::size_t a = 0; a < batch.visible.size(); ++a) {
            const auto& targets = batch.audiences[a].targets;
            for (auto position : batch.visible[a]) {
                auto it = targets.find(batch.changes[position]);
                if (it != targets.end()) {
                    reached[it->first].push_back(&it->second);
                }
            }
        }
    }
    for (std::size_t c = 0; c < round.size(); ++c) {
        if (reached[c].empty()) {
            continue;
        }
        const std::string data = dump_json(change_data(round[c]));
        for (const auto* targets : reached[c]) {
            for (const auto& target : *targets) {
                auto session = target.session.lock();
                if (session && session->channels.contains(target.topic)) {
                    session->push_text(
                        encode_frame_around(nullptr, nullptr, target.topic, "postgres_changes",
                                            change_payload(data, target.ids), session->vsn()));
                }
            }
        }
    }
}

}  // namespace
void Hub::enqueue(Change change) {
    pending_.push_back(std::move(change));
    if (!draining_) {
        draining_ = true;
        asio::co_spawn(executor_, drain(), asio::detached);
    }
}

asio::awaitable<void> Hub::drain() {
    while (!pending_.empty()) {
        std::vector<Change> round;
        while (!pending_.empty() && round.size() < max_round) {
            round.push_back(std::move(pending_.front()));
            pending_.pop_front();
        }
        auto batches = plan(sessions_, round);
        // The checks run at once on several connections; delivery waits for all of them so
        // every socket receives the round's changes in commit order.
        std::size_t left = batches.size();
        asio::steady_timer all_checked(executor_, asio::steady_timer::time_point::max());
        for (auto& batch : batches) {
            asio::co_spawn(executor_, check(pool_, round, batch),
                           [&left, &all_checked](std::exception_ptr) {
                               if (--left == 0) {
                                   all_checked.cancel();
                               }
                           });
        }
        if (left > 0) {
            co_await all_checked.async_wait(asio::as_tuple(asio::use_awaitable));
        }
        deliver(round, batches);
    }
    draining_ = false;
}

}  // namespace realtime
