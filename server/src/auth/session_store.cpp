// Sessions: opening, refresh-token rotation with a reuse interval, reading and ending them.
#include <array>

#include "auth/store.hpp"
#include "auth/store_sql.hpp"

namespace auth::store {
namespace {

// Shorthand used where a db::Transaction is assembled by hand from statements.
db::Statement statement(std::string text, std::vector<std::optional<std::string>> params) {
    return db::Statement{std::move(text), std::move(params)};
}

// Runs after the presented token's row is locked, so a concurrent rotation of the same token
// has committed and is visible here. Exactly one branch acts, chosen by `d.outcome`.
constexpr const char* refresh_sql = R"(
with t as (
    select r.id, r.session_id, r.user_id, r.revoked,
           r.updated_at > now() - make_interval(secs => $3::int) as recent
    from auth.refresh_tokens r where r.token_hash = $1),
u as (select u.* from auth.users u join t on u.id = t.user_id),
d as (select case
    when not exists (select from t) then 'not_found'
    when not exists (select from u where (u.banned_until is null or u.banned_until <= now()))
        then 'banned'
    when not (select revoked from t) then 'rotated'
    when (select recent from t) and exists (
        select from auth.refresh_tokens c
        where c.token_hash = $2 and c.parent_id = (select id from t) and not c.revoked)
        then 'reissued'
    else 'reused' end as outcome),
spent as (update auth.refresh_tokens set revoked = true, updated_at = now()
    where id = (select id from t) and (select outcome from d) = 'rotated' returning id),
successor as (insert into auth.refresh_tokens (token_hash, user_id, session_id, parent_id)
    select $2, t.user_id, t.session_id, t.id from t join spent on spent.id = t.id),
touched as (update auth.sessions set refreshed_at = now(), updated_at = now()
    where id = (select session_id from t) and (select outcome from d) in ('rotated', 'reissued')),
ended as (delete from auth.sessions
    where id = (select session_id from t) and (select outcome from d) = 'reused')
select d.outcome, t.session_id::text, )";

// Maps the outcome text produced by d back to the enum. An unrecognised text counts as not_found
// rather than failing.
RefreshOutcome outcome_from(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, RefreshOutcome>, 5> names{{
        {"rotated", RefreshOutcome::rotated},
        {"reissued", RefreshOutcome::reissued},
        {"not_found", RefreshOutcome::not_found},
        {"reused", RefreshOutcome::reused},
        {"banned", RefreshOutcome::banned},
    }};
    for (const auto& [name, outcome] : names) {
        if (name == text) {
            return outcome;
        }
    }
    return RefreshOutcome::not_found;
}

}  // namespace

awaitable<core::Result<std::optional<OpenedSession>>> sign_up(db::Pool& pool, std::string email,
                                                              std::string password_hash,
                                                              nlohmann::json metadata,
                                                              std::string refresh_hash) {
    // The insert returns no row when the e-mail is taken, because of on conflict do nothing, which
    // leads to nullopt. The new account is marked confirmed and signed in at once.
    auto text = sql::open_session(
        "u as (insert into auth.users (email, encrypted_password, raw_user_meta_data,"
        " email_confirmed_at, last_sign_in_at) values ($2, $3, $4::jsonb, now(), now())"
        " on conflict do nothing returning *)");
    // $1 is the refresh hash used by open_session's shared part of the SQL; $2 to $4 fill the new
    // user row.
    auto tx = sql::single(text, {refresh_hash, email, password_hash, metadata.dump()});
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    co_return sql::opened(*rows);
}

awaitable<core::Result<std::optional<OpenedSession>>> open_session(db::Pool& pool,
                                                                   std::string user_id,
                                                                   std::string refresh_hash) {
    // The update matches no row when the user is gone or banned, so no session is opened and the
    // result is nullopt.
    auto text = sql::open_session(
        "u as (update auth.users u set last_sign_in_at = now() where u.id = $2::uuid and " +
        std::string(sql::not_banned) + " returning u.*)");
    auto tx = sql::single(text, {refresh_hash, user_id});
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    co_return sql::opened(*rows);
}

awaitable<core::Result<Refreshed>> refresh(db::Pool& pool, std::string presented_hash,
                                           std::string successor_hash, int reuse_seconds) {
    // Locking the presented token's row first makes two concurrent refreshes of the same token run
    // one after the other. The second then sees the first one's revocation and its successor.
    auto lock = statement("select 1 from auth.refresh_tokens where token_hash = $1 for update",
                          {presented_hash});
    // The parameters are the presented hash, the successor hash, and the reuse interval as text,
    // which the SQL casts to int. The select starts from d and uses left joins, so it yields a row
    // even when the token or the user is missing.
    auto rotate = statement(std::string(refresh_sql) + std::string(sql::user_json) +
                                "::text from d left join t on true left join u on true",
                            {presented_hash, successor_hash, std::to_string(reuse_seconds)});
    // Worked case with reuse_seconds 10: a token rotated 4 seconds ago and presented again with
    // the same successor hash is reissued. Presented again 30 seconds later, it is reused and its
    // session is deleted.
    auto tx = db::Transaction{"", "", {lock, rotate}};
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    // This is kept as a fallback; d normally yields exactly one row.
    if (rows->empty()) {
        co_return Refreshed{RefreshOutcome::not_found, std::nullopt};
    }
    Refreshed result{outcome_from(rows->text(0, 0)), std::nullopt};
    // The session id and user JSON are read only for outcomes where t and u matched; for other
    // outcomes those columns can be null.
    if (result.outcome == RefreshOutcome::rotated || result.outcome == RefreshOutcome::reissued) {
        result.session = OpenedSession{rows->text(0, 1), nlohmann::json::parse(rows->text(0, 2))};
    }
    co_return result;
}

awaitable<core::Result<std::optional<nlohmann::json>>> session_user(db::Pool& pool,
                                                                    std::string user_id,
                                                                    std::string session_id) {
    // Both the session row and an unbanned user are required, so a signed-out or suspended user
    // gets nullopt even while their access token is unexpired.
    auto text = "select " + std::string(sql::user_json) +
                "::text from auth.users u join auth.sessions s on s.user_id = u.id"
                " where u.id = $1::uuid and s.id = $2::uuid and " +
                std::string(sql::not_banned);
    auto tx = db::Transaction{"", "", {statement(text, {user_id, session_id})}, true};
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    co_return sql::first_json(*rows);
}

awaitable<core::Result<void>> end_sessions(db::Pool& pool, std::string user_id,
                                           std::string session_id, LogoutScope scope) {
    auto text = std::string("delete from auth.sessions where user_id = $1::uuid");
    std::vector<std::optional<std::string>> params{user_id};
    // global deletes every session of the user, local deletes only session_id, and others deletes
    // all but session_id. session_id is bound as $2 only when it is used.
    if (scope != LogoutScope::global) {
        text += scope == LogoutScope::local ? " and id = $2::uuid" : " and id <> $2::uuid";
        params.push_back(session_id);
    }
    auto tx = sql::single(text, std::move(params));
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    // Deleting no rows still counts as success.
    co_return core::Result<void>{};
}

}  // namespace auth::store
