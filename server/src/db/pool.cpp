// The connection pool: idle connections are reused, callers wait when all are busy.
#include "db/pool.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <deque>

#include "db/connection.hpp"

namespace db {
namespace asio = boost::asio;

// The pool lives on one single-threaded io_context, so it needs no locks.
class PoolImpl {
public:
    // A size of 0 is raised to 1, so acquire can always open at least one connection.
    PoolImpl(asio::any_io_executor executor, std::string conninfo, std::size_t size)
        : executor_(executor), conninfo_(std::move(conninfo)), size_(size == 0 ? 1 : size) {}

    asio::awaitable<core::Result<std::unique_ptr<Connection>>> acquire() {
        for (;;) {
            // The most recently released connection is reused first.
            if (!idle_.empty()) {
                auto conn = std::move(idle_.back());
                idle_.pop_back();
                co_return conn;
            }
            if (open_ < size_) {
                // Counted before the co_await, so coroutines that run while this one connects
                // cannot open more than size_; open_ covers idle, lent and opening connections.
                ++open_;
                auto conn = co_await Connection::open(executor_, conninfo_);
                if (!conn) {
                    // The slot is given back and one waiter is woken, so it can try to open a
                    // connection itself.
                    --open_;
                    wake_one();
                }
                co_return conn;
            }
            // Waiters park on a timer that never expires. wake_one cancels it, and as_tuple turns
            // the cancellation into a plain return. The loop then checks idle_ and open_ again,
            // because another caller may have got there first.
            auto timer = std::make_shared<asio::steady_timer>(executor_);
            timer->expires_at(asio::steady_timer::time_point::max());
            // Only a weak_ptr is queued, so a waiter whose coroutine was destroyed leaves an
            // expired entry that wake_one skips.
            waiters_.push_back(timer);
            co_await timer->async_wait(asio::as_tuple(asio::use_awaitable));
        }
    }

    void release(std::unique_ptr<Connection> conn) {
        // A connection that is not ready is dropped and its slot freed, so a later acquire opens a
        // fresh one.
        if (conn->state() == ConnState::ready) {
            idle_.push_back(std::move(conn));
        } else {
            --open_;
        }
        wake_one();
    }

    void close() {
        // Lent connections keep counting in open_ until they are released.
        open_ -= idle_.size();
        idle_.clear();
    }

private:
    void wake_one() {
        while (!waiters_.empty()) {
            auto timer = waiters_.front().lock();
            waiters_.pop_front();
            if (timer) {
                timer->cancel();
                return;
            }
        }
    }

    asio::any_io_executor executor_;
    std::string conninfo_;
    std::size_t size_;
    std::size_t open_ = 0;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::deque<std::weak_ptr<asio::steady_timer>> waiters_;
};

Pool::Pool(asio::any_io_executor executor, std::string conninfo, std::size_t size)
    : impl_(std::make_unique<PoolImpl>(executor, std::move(conninfo), size)) {}

Pool::~Pool() = default;

asio::awaitable<core::Result<Rows>> Pool::run(Transaction tx) {
    auto conn = co_await impl_->acquire();
    if (!conn) {
        co_return conn.error();
    }
    auto result = co_await (*conn)->run(tx);
    impl_->release(std::move(*conn));
    co_return result;
}

asio::awaitable<core::Result<Rows>> Pool::query(Statement statement) {
    auto conn = co_await impl_->acquire();
    if (!conn) {
        co_return conn.error();
    }
    auto result = co_await (*conn)->query(statement);
    impl_->release(std::move(*conn));
    co_return result;
}

void Pool::close() { impl_->close(); }

}  // namespace db
