// Password hashing with argon2id (libsodium), run off the network threads.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace auth::passwords {

/// Shortest password accepted anywhere.
inline constexpr std::size_t min_length = 6;

/// argon2id with the interactive limits, in libsodium's self-describing string form.
/// nullopt only when the system is out of memory.
std::optional<std::string> hash(std::string_view password);

/// True when `password` matches `stored` (constant time inside libsodium).
bool verify(std::string_view stored, std::string_view password);

/// `hash` on a worker thread, so the event loop keeps serving.
boost::asio::awaitable<std::optional<std::string>> hash_async(std::string password);

/// `verify` on a worker thread; an empty `stored` checks against a dummy so timing matches.
boost::asio::awaitable<bool> verify_async(std::string stored, std::string password);

}  // namespace auth::passwords
