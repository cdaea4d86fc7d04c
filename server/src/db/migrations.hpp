// Applies db/migrations/*.sql in name order, each once, recording them in the database.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "db/pool.hpp"

namespace db {

/// The names of the files applied by this call (empty when everything was up to date).
/// A failing file stops the run; the error's message names the file and quotes PostgreSQL.
boost::asio::awaitable<core::Result<std::vector<std::string>>> apply_migrations(
    Pool& pool, const std::filesystem::path& dir);

}  // namespace db
