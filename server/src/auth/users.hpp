// The account service other server modules call (staff management): create, change, suspend.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/error.hpp"
#include "db/pool.hpp"

namespace auth {

/// Administration of accounts on behalf of other users; callers check permissions first.
class Users {
public:
    explicit Users(db::Pool& pool);

    /// Creates a confirmed user who can sign in at once; returns the new id.
    /// A taken e-mail is Errc::conflict ("A user with this email address has already been
    /// registered"), a bad e-mail or short password Errc::bad_request.
    boost::asio::awaitable<core::Result<std::string>> create(std::string email,
                                                             std::string password,
                                                             nlohmann::json metadata);

    /// Changes a user's e-mail and/or password with immediate effect (unset stays as it is).
    boost::asio::awaitable<core::Result<void>> change_credentials(
        std::string user_id, std::optional<std::string> email, std::optional<std::string> password);

    /// Suspends or reinstates a user; suspension ends every session at once.
    boost::asio::awaitable<core::Result<void>> set_suspended(std::string user_id, bool suspended);

private:
    db::Pool& pool_;
};

}  // namespace auth
