// Account administration by other server modules: creation, credentials, suspension.
#include "auth/store.hpp"
#include "auth/store_sql.hpp"

namespace auth::store {

// Inserts an already confirmed account (email_confirmed_at set to now) with the metadata
// serialised by dump and cast to jsonb in SQL. Because of "on conflict do nothing", a conflicting
// existing row produces zero returned rows, which comes back as an empty optional rather than an
// error. A result error means only that the statement itself failed.
awaitable<core::Result<std::optional<std::string>>> create_user(db::Pool& pool, std::string email,
                                                                std::string password_hash,
                                                                nlohmann::json metadata) {
    auto tx = sql::single(
        "insert into auth.users (email, encrypted_password, raw_user_meta_data, email_confirmed_at)"
        " values ($1, $2, $3::jsonb, now()) on conflict do nothing returning id::text",
        {email, password_hash, metadata.dump()});
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    if (rows->empty()) {
        co_return std::optional<std::string>{};
    }
    co_return std::optional<std::string>{rows->text(0, 0)};
}

// coalesce keeps the stored email or password wherever that parameter reaches SQL as null, so
// either or both can be changed alone; updated_at is bumped even when neither is given. The result
// is false when no row has that id.
awaitable<core::Result<bool>> set_credentials(db::Pool& pool, std::string user_id,
                                              std::optional<std::string> email,
                                              std::optional<std::string> password_hash) {
    auto tx = sql::single(
        "update auth.users set email = coalesce($2, email),"
        " encrypted_password = coalesce($3, encrypted_password), updated_at = now()"
        " where id = $1::uuid",
        {user_id, email, password_hash});
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    co_return rows->affected > 0;
}

// One statement updates the user and, only when suspending, deletes its sessions. The case has no
// else branch, so unsuspending sets banned_until to null. The count of updated rows decides the
// result: an unknown id gives "0", so false, and nothing is deleted.
awaitable<core::Result<bool>> set_suspended(db::Pool& pool, std::string user_id, bool suspended) {
    // Ending the sessions makes existing access tokens fail at /user and stops every refresh.
    auto tx = sql::single(
        "with u as (update auth.users set updated_at = now(),"
        " banned_until = case when $2::boolean then 'infinity'::timestamptz end"
        " where id = $1::uuid returning id),"
        " ended as (delete from auth.sessions where $2::boolean and user_id in (select id from u))"
        " select count(*) from u",
        {user_id, suspended ? "true" : "false"});
    auto rows = co_await pool.run(std::move(tx));
    if (!rows) {
        co_return rows.error();
    }
    // count(*) comes back as text, so the row is compared with the string "0".
    co_return rows->text(0, 0) != "0";
}

}  // namespace auth::store
