// Keeps one connection LISTENing to channels and hands every notification to a callback.
#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <functional>
#include <string>
#include <vector>

#include "db/connection.hpp"

namespace db {

using NoticeHandler = std::function<void(const Notice&)>;

/// Runs until the executor stops: connects, LISTENs, dispatches notices, reconnects after a loss.
/// `on_connected` runs after each (re)connection, so callers can resynchronise.
boost::asio::awaitable<void> listen(boost::asio::any_io_executor executor, std::string conninfo,
                                    std::vector<std::string> channels, NoticeHandler on_notice,
                                    std::function<void()> on_connected);

}  // namespace db
