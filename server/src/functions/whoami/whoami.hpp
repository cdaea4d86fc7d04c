// Diagnostic function `whoami`: the role and user the database sees for the calling token.
#pragma once

#include "functions/function.hpp"

namespace functions::whoami {

/// Answers {"role", "user_id"} as read back by PostgreSQL inside the caller's transaction.
boost::asio::awaitable<Reply> run(Context& context, const nlohmann::json& body);

}  // namespace functions::whoami
