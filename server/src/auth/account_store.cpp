// Accounts: sign-in look-up with rate-limit counts, self-service changes and recovery tokens.
#include "auth/store.hpp"
#include "auth/store_sql.hpp"

namespace auth::store {
namespace {

/// Failed attempts older than this no longer count.
constexpr const char* failure_window = "interval '15 minutes'";

// An absent value stays absent, which the statement's `$5::jsonb is null` branch relies on to keep
// the stored metadata.
std::optional<std::string> json_or_null(const std::optional<nlohmann::json>& value) {
    return value ? std::optional<std::string>(value->dump()) : std::nullopt;
}

}  // namespace

awaitable<core::Result<SignInCandidate>> find_for_sign_in(db::Pool& pool, std::string email,
                                                          std::string address_key) {
    // The left join from a one-row select always returns exactly one row, even when no user has
    // the address. The ban column is false for no user or an expired ban and true only for a
    // future banned_until; both counts cover the last 15 minutes.
    auto text = std::string(
                    "select u.id::text, u.encrypted_password, not coalesce(u.banned_until is null"
                    " or u.banned_until <= now(), true),"
                    " (select count(*) from auth.rate_limit_events e where e.key = $2"
                    "  and e.created_at > now() - ") +
                failure_window +
                "),"
                " (select count(*) from auth.rate_limit_events e where e.key = $3"
                "  and e.created_at > now() - " +
                failure_window +
                ")"
                " from (select 1) one left join auth.users u on lower(u.email) = lower($1)";
    // The e-mail key uses the address exactly as given, while the user match ignores case;
    // record_failure builds the key with the same "sign-in:" prefix so the counts line up.
    auto tx = sql::single(text, {email, "sign-in:" + email, address_key});
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    SignInCandidate candidate;
    candidate.user_id = rows->text(0, 0);
    candidate.password_hash = rows->text(0, 1);
    candidate.banned = rows->text(0, 2) == "t";
    // count(*) is never null, so both count cells always hold digits for stol.
    candidate.failures_for_email = std::stol(rows->text(0, 3));
    candidate.failures_for_address = std::stol(rows->text(0, 4));
    co_return candidate;
}

awaitable<core::Result<void>> record_failure(db::Pool& pool, std::string email_key,
                                             std::string address_key) {
    // In one statement, events of these two keys older than the window are pruned, then one event
    // is stored for each non-empty key; an empty address key records only the e-mail.
    auto text = std::string(
                    "with gone as (delete from auth.rate_limit_events where key in ($1, $2)"
                    " and created_at < now() - ") +
                failure_window +
                ")"
                " insert into auth.rate_limit_events (key) select k from unnest(array[$1, $2]) k"
                " where k <> ''";
    auto tx = sql::single(text, {"sign-in:" + email_key, address_key});
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    co_return core::Result<void>{};
}

awaitable<core::Result<std::optional<nlohmann::json>>> update_user(db::Pool& pool,
                                                                   std::string user_id,
                                                                   std::string session_id,
                                                                   UserChanges changes) {
    // A null $3 or $4 keeps the old value. Metadata is merged at the top level and keys set to
    // JSON null are removed: stored {"a":1,"b":2} with change {"b":null,"c":3} becomes
    // {"a":1,"c":3}. A banned user or a session of another user updates nothing and gives zero
    // rows.
    auto text =
        "with u as (update auth.users u set"
        " email = coalesce($3, u.email),"
        " encrypted_password = coalesce($4, u.encrypted_password),"
        " raw_user_meta_data = case when $5::jsonb is null then u.raw_user_meta_data"
        "  else (u.raw_user_meta_data || $5::jsonb)"
        "   - array(select key from jsonb_each($5::jsonb) where value = 'null'::jsonb) end,"
        " updated_at = now()"
        " where u.id = $1::uuid and " +
        std::string(sql::not_banned) +
        " and exists (select from auth.sessions s where s.id = $2::uuid and s.user_id = u.id)"
        " returning u.*) select " +
        std::string(sql::user_json) + "::text from u";
    auto tx = sql::single(text, {user_id, session_id, changes.email, changes.password_hash,
                                 json_or_null(changes.metadata)});
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    co_return sql::first_json(*rows);
}

awaitable<core::Result<RecoveryIssue>> issue_recovery(db::Pool& pool, std::string email,
                                                      std::string token_hash,
                                                      int interval_seconds) {
    // The throttle is keyed by the e-mail whether or not it has an account, so the answer
    // reveals nothing about which addresses are registered.
    constexpr const char* text = R"(
with recent as (select count(*) > 0 as hit from auth.rate_limit_events
    where key = 'recover:' || lower($1) and created_at > now() - make_interval(secs => $3::int)),
logged as (insert into auth.rate_limit_events (key)
    select 'recover:' || lower($1) where not (select hit from recent)),
target as (select id from auth.users where lower(email) = lower($1)
    and not (select hit from recent)),
replaced as (delete from auth.one_time_tokens
    where user_id in (select id from target) and token_type = 'recovery'),
stored as (insert into auth.one_time_tokens (user_id, token_type, token_hash, relates_to)
    select id, 'recovery', $2, lower($1) from target)
select exists (select from auth.users where lower(email) = lower($1)), (select hit from recent))";
    // Within the interval after a recorded request nothing is logged and no token is stored: with
    // 60 seconds, a second request after 10 seconds returns hit true and the first token stays
    // valid. Otherwise the user's earlier recovery tokens are deleted, so only the newest link
    // works.
    auto tx = sql::single(text, {email, token_hash, std::to_string(interval_seconds)});
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    // Postgres returns booleans as "t" or "f": the first cell tells whether an account exists, the
    // second whether the throttle blocked the request.
    co_return RecoveryIssue{rows->text(0, 0) == "t", rows->text(0, 1) == "t"};
}

awaitable<core::Result<std::optional<OpenedSession>>> redeem_recovery(db::Pool& pool,
                                                                      std::string token_hash,
                                                                      int lifetime_seconds,
                                                                      std::string refresh_hash) {
    // The token row is deleted whether or not it is still fresh: every link works at most once.
    auto text = sql::open_session(
        "spent as (delete from auth.one_time_tokens where token_hash = $2"
        " and token_type = 'recovery' returning user_id, created_at),"
        " u as (update auth.users u set last_sign_in_at = now(),"
        " email_confirmed_at = coalesce(u.email_confirmed_at, now())"
        " from spent where u.id = spent.user_id"
        " and spent.created_at > now() - make_interval(secs => $3::int) and " +
        std::string(sql::not_banned) + " returning u.*)");
    // $1 carries the refresh hash for the shared session statement. A token older than the
    // lifetime is deleted but matches no user row: with 3600 seconds, a link used two hours later
    // opens nothing.
    auto tx = sql::single(text, {refresh_hash, token_hash, std::to_string(lifetime_seconds)});
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    co_return sql::opened(*rows);
}

}  // namespace auth::store
