// The local messenger: every message becomes a row of private.outbox for developers and tests.
#pragma once

#include <cstddef>

#include "db/pool.hpp"
#include "providers/messenger.hpp"

namespace providers {

/// Keeps messages in the database instead of sending them anywhere.
class LocalOutbox final : public Messenger {
public:
    explicit LocalOutbox(db::Pool& pool) : pool_(pool) {}
    boost::asio::awaitable<core::Result<void>> send(const Message& message) override;

private:
    db::Pool& pool_;
};

/// A statement answering one text value: the newest `limit` outbox rows as a JSON array.
db::Statement newest_outbox_messages(std::size_t limit);

/// The most rows one read of the outbox returns.
inline constexpr std::size_t max_outbox_read = 500;

}  // namespace providers
