// argon2id hashes on a two-thread worker pool; each hash takes tens of milliseconds and 64 MiB.
#include "auth/passwords.hpp"

#include <sodium.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "auth/crypto.hpp"

namespace auth::passwords {
namespace {

boost::asio::thread_pool& workers() {
    static boost::asio::thread_pool pool(2);
    return pool;
}

/// A hash of a random password, checked when the account does not exist.
const std::string& dummy_hash() {
    static const std::string value = hash(crypto::random_token()).value_or("");
    return value;
}

}  // namespace

std::optional<std::string> hash(std::string_view password) {
    crypto::random_token(1);  // makes sure libsodium is initialised
    std::string out(crypto_pwhash_STRBYTES, '\0');
    if (crypto_pwhash_str(out.data(), password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return std::nullopt;
    }
    out.resize(out.find('\0'));
    return out;
}

bool verify(std::string_view stored, std::string_view password) {
    std::string terminated(stored);  // libsodium reads a NUL-terminated string
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

namespace {

// Lambdas capturing coroutine parameters are avoided on purpose: GCC 12 can bind such captures
// to the caller's argument instead of the frame's copy. Plain coroutine functions are safe.
boost::asio::awaitable<std::optional<std::string>> hash_here(std::string password) {
    co_return hash(password);
}

boost::asio::awaitable<bool> verify_here(std::string stored, std::string password) {
    if (stored.empty()) {
        verify(dummy_hash(), password);
        co_return false;
    }
    co_return verify(stored, password);
}

}  // namespace

boost::asio::awaitable<std::optional<std::string>> hash_async(std::string password) {
    co_return co_await boost::asio::co_spawn(workers(), hash_here(std::move(password)),
                                             boost::asio::use_awaitable);
}

boost::asio::awaitable<bool> verify_async(std::string stored, std::string password) {
    co_return co_await boost::asio::co_spawn(
        workers(), verify_here(std::move(stored), std::move(password)), boost::asio::use_awaitable);
}

}  // namespace auth::passwords
