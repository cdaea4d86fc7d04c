// SQL fragments shared by the auth store files.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "auth/store.hpp"
#include "db/pool.hpp"

namespace auth::store::sql {

/// The API's user object built from a row `u` of auth.users.
inline constexpr std::string_view user_json = R"(jsonb_build_object(
    'id', u.id, 'aud', u.aud, 'role', u.role, 'email', u.email, 'phone', '',
    'email_confirmed_at', u.email_confirmed_at, 'confirmed_at', u.email_confirmed_at,
    'last_sign_in_at', u.last_sign_in_at, 'app_metadata', u.raw_app_meta_data,
    'user_metadata', u.raw_user_meta_data, 'identities', '[]'::jsonb,
    'created_at', u.created_at, 'updated_at', u.updated_at, 'is_anonymous', u.is_anonymous))";

/// True for a user row `u` that may hold sessions.
inline constexpr std::string_view not_banned =
    "(u.banned_until is null or u.banned_until <= now())";

/// Opens a session for the row of CTE `u` that `ctes` define; $1 is the refresh-token hash.
/// Answers one row (session id, user JSON), or none when `u` is empty.
inline std::string open_session(std::string_view ctes) {
    return "with " + std::string(ctes) +
           ", s as (insert into auth.sessions (user_id) select id from u returning id, user_id)"
           ", r as (insert into auth.refresh_tokens (token_hash, user_id, session_id)"
           " select $1, user_id, id from s)"
           " select s.id::text, " +
           std::string(user_json) + "::text from u join s on s.user_id = u.id";
}

/// A transaction of one statement as the server's own role.
inline db::Transaction single(std::string text, std::vector<std::optional<std::string>> params) {
    return db::Transaction{"", "", {db::Statement{std::move(text), std::move(params)}}};
}

/// The (session id, user JSON) row of `open_session`, if any.
inline std::optional<OpenedSession> opened(const db::Rows& rows) {
    if (rows.empty()) {
        return std::nullopt;
    }
    return OpenedSession{rows.text(0, 0), nlohmann::json::parse(rows.text(0, 1))};
}

/// The JSON text in the first column of the first row, if there is a row.
inline std::optional<nlohmann::json> first_json(const db::Rows& rows) {
    if (rows.empty()) {
        return std::nullopt;
    }
    return nlohmann::json::parse(rows.text(0, 0));
}

}  // namespace auth::store::sql
