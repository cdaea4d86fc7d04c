// Validates input like the public API does, then writes through the store.
#include "auth/users.hpp"

#include "auth/api_support.hpp"
#include "auth/passwords.hpp"
#include "auth/store.hpp"

namespace auth {
namespace {

// Shared by create and change_credentials, so a taken address reads the same whether the store
// answers an empty id or fails with SQLSTATE 23505.
core::Error email_taken() {
    return core::make_error(core::Errc::conflict, "email_exists",
                            "A user with this email address has already been registered");
}

core::Error no_such_user() {
    return core::make_error(core::Errc::not_found, "user_not_found", "User not found");
}

/// A normalised e-mail, or the error for an invalid one.
core::Result<std::string> checked_email(const std::string& email) {
    // A failed normalisation is the only rejection; callers store the normalised form, not the raw
    // input.
    auto normalised = support::normalise_email(email);
    if (!normalised) {
        return core::make_error(core::Errc::bad_request, "validation_failed",
                                "Unable to validate email address: invalid format");
    }
    return *normalised;
}

/// The argon2id hash of an acceptable password, or the error.
boost::asio::awaitable<core::Result<std::string>> checked_hash(std::string password) {
    // size() counts bytes, not characters; the check runs before hashing, so a short password
    // costs no hashing work.
    if (password.size() < passwords::min_length) {
        co_return core::make_error(core::Errc::bad_request, "weak_password",
                                   "Password should be at least 6 characters.");
    }
    auto hash = co_await passwords::hash_async(std::move(password));
    if (!hash) {
        // A hashing failure is the server's own fault, hence Errc::internal with an empty code.
        co_return core::make_error(core::Errc::internal, "", "password hashing failed");
    }
    co_return *hash;
}

}  // namespace

Users::Users(db::Pool& pool) : pool_(pool) {}

boost::asio::awaitable<core::Result<std::string>> Users::create(std::string email,
                                                                std::string password,
                                                                nlohmann::json metadata) {
    // The e-mail is checked before the password, so input with both faults reports the e-mail, and
    // the costly hashing runs only once the e-mail is valid.
    auto address = checked_email(email);
    if (!address) {
        co_return address.error();
    }
    // Null, arrays and other non-objects are replaced by an empty object rather than rejected.
    if (!metadata.is_object()) {
        metadata = nlohmann::json::object();
    }
    auto hash = co_await checked_hash(std::move(password));
    if (!hash) {
        co_return hash.error();
    }
    auto id = co_await store::create_user(pool_, *address, *hash, std::move(metadata));
    if (!id) {
        co_return id.error();
    }
    // The store answers an empty id, not an error, when the address is already registered.
    if (!*id) {
        co_return email_taken();
    }
    co_return **id;
}

boost::asio::awaitable<core::Result<void>> Users::change_credentials(
    std::string user_id, std::optional<std::string> email, std::optional<std::string> password) {
    if (email) {
        auto address = checked_email(*email);
        if (!address) {
            co_return address.error();
        }
        // The normalised address replaces the input, so the store gets the same form that create
        // writes.
        email = *address;
    }
    // Stays empty when no password is given, which the store treats as leaving the password
    // unchanged.
    std::optional<std::string> hash;
    if (password) {
        auto checked = co_await checked_hash(std::move(*password));
        if (!checked) {
            co_return checked.error();
        }
        hash = *checked;
    }
    auto changed = co_await store::set_credentials(pool_, std::move(user_id), email, hash);
    if (!changed) {
        co_return changed.error().code == "23505" ? email_taken() : changed.error();
    }
    // false means no row matched user_id.
    if (!*changed) {
        co_return no_such_user();
    }
    co_return core::Result<void>{};
}

boost::asio::awaitable<core::Result<void>> Users::set_suspended(std::string user_id,
                                                                bool suspended) {
    auto changed = co_await store::set_suspended(pool_, std::move(user_id), suspended);
    if (!changed) {
        co_return changed.error();
    }
    if (!*changed) {
        co_return no_such_user();
    }
    co_return core::Result<void>{};
}

}  // namespace auth
