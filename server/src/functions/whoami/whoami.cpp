// Reads the identity back from PostgreSQL, so it shows what row rules will see, not the token.
#include "functions/whoami/whoami.hpp"

namespace functions::whoami {

boost::asio::awaitable<Reply> run(Context& context, const nlohmann::json&) {
    db::Statement identity{"select current_user::text, coalesce(auth.uid()::text, '')", {}};
    auto transaction = context.as_caller({identity});  // named: GCC 12 rejects it inside co_await
    auto rows = co_await context.pool.run(std::move(transaction));
    if (!rows) {
        co_return failure(503, "The database is unavailable", rows.error().message);
    }
    const std::string& user_id = rows->text(0, 1);
    co_return Reply{200, {{"role", rows->text(0, 0)},
                          {"user_id", user_id.empty() ? nlohmann::json() : nlohmann::json(user_id)}}};
}

}  // namespace functions::whoami
