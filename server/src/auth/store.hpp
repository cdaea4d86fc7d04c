// The SQL behind accounts and sessions; the only auth files that talk to the database.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/error.hpp"
#include "db/pool.hpp"

namespace auth::store {

using boost::asio::awaitable;

/// A session just opened (or refreshed) and the user it belongs to, in the API's user shape.
struct OpenedSession {
    std::string session_id;
    nlohmann::json user;
};

/// What a password sign-in needs to know before checking the password.
struct SignInCandidate {
    std::string user_id;  // empty when no account has that e-mail
    std::string password_hash;
    bool banned = false;
    long failures_for_email = 0;    // recent failed attempts for the e-mail
    long failures_for_address = 0;  // recent failed attempts from the client address
};

/// Outcome of presenting a refresh token.
enum class RefreshOutcome {
    rotated,    // the token was current: its successor is now current
    reissued,   // the token was just rotated (within the reuse interval): same successor again
    not_found,  // unknown token, or its session was ended
    reused,     // an old token came back: the whole session is ended
    banned,     // the user is suspended
};

struct Refreshed {
    RefreshOutcome outcome;
    std::optional<OpenedSession> session;  // set for rotated and reissued
};

/// Creates a confirmed account and its first session; nullopt when the e-mail is taken.
awaitable<core::Result<std::optional<OpenedSession>>> sign_up(db::Pool& pool, std::string email,
                                                              std::string password_hash,
                                                              nlohmann::json metadata,
                                                              std::string refresh_hash);

/// The account for a password sign-in plus the recent failure counts.
awaitable<core::Result<SignInCandidate>> find_for_sign_in(db::Pool& pool, std::string email,
                                                          std::string address_key);

/// Records one failed sign-in for each non-empty key.
awaitable<core::Result<void>> record_failure(db::Pool& pool, std::string email_key,
                                             std::string address_key);

/// Opens a session for an existing, unsuspended user; nullopt when that is no longer possible.
awaitable<core::Result<std::optional<OpenedSession>>> open_session(db::Pool& pool,
                                                                   std::string user_id,
                                                                   std::string refresh_hash);

/// Rotates the refresh token `presented_hash` to `successor_hash`.
awaitable<core::Result<Refreshed>> refresh(db::Pool& pool, std::string presented_hash,
                                           std::string successor_hash, int reuse_seconds);

/// The user of a live session; nullopt when the session was ended or the user is suspended.
awaitable<core::Result<std::optional<nlohmann::json>>> session_user(db::Pool& pool,
                                                                    std::string user_id,
                                                                    std::string session_id);

/// Which sessions a sign-out ends.
enum class LogoutScope { global, local, others };

/// Ends sessions of `user_id` relative to `session_id`.
awaitable<core::Result<void>> end_sessions(db::Pool& pool, std::string user_id,
                                           std::string session_id, LogoutScope scope);

/// Changes of a user's own account; unset fields stay as they are.
struct UserChanges {
    std::optional<std::string> email;
    std::optional<std::string> password_hash;
    std::optional<nlohmann::json> metadata;  // merged key by key; null values remove keys
};

/// Applies `changes` when the session is live; nullopt when it is not. A taken e-mail is 23505.
awaitable<core::Result<std::optional<nlohmann::json>>> update_user(db::Pool& pool,
                                                                   std::string user_id,
                                                                   std::string session_id,
                                                                   UserChanges changes);

/// Stores a recovery token for the account with `email`, unless one was issued in the last
/// `interval_seconds`. Returns whether the account exists and whether a token was stored.
struct RecoveryIssue {
    bool account_exists = false;
    bool throttled = false;
};
awaitable<core::Result<RecoveryIssue>> issue_recovery(db::Pool& pool, std::string email,
                                                      std::string token_hash, int interval_seconds);

/// Consumes a recovery token (valid for `lifetime_seconds`) and opens a session for its user.
awaitable<core::Result<std::optional<OpenedSession>>> redeem_recovery(db::Pool& pool,
                                                                      std::string token_hash,
                                                                      int lifetime_seconds,
                                                                      std::string refresh_hash);

/// Creates a confirmed account without a session; nullopt when the e-mail is taken.
awaitable<core::Result<std::optional<std::string>>> create_user(db::Pool& pool, std::string email,
                                                                std::string password_hash,
                                                                nlohmann::json metadata);

/// Changes another user's e-mail and/or password hash; false when there is no such user.
/// A taken e-mail is 23505.
awaitable<core::Result<bool>> set_credentials(db::Pool& pool, std::string user_id,
                                              std::optional<std::string> email,
                                              std::optional<std::string> password_hash);

/// Suspends (ending every session) or reinstates a user; false when there is no such user.
awaitable<core::Result<bool>> set_suspended(db::Pool& pool, std::string user_id, bool suspended);

}  // namespace auth::store
