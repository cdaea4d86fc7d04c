// Outbox rows are written as the service role, which is the only role granted the table.
#include "providers/local_outbox.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace providers {

// Any channel other than email is named "whatsapp"; both results view string literals, so they
// outlive the call.
std::string_view channel_name(Channel channel) {
    return channel == Channel::email ? "email" : "whatsapp";
}

boost::asio::awaitable<core::Result<void>> LocalOutbox::send(const Message& message) {
    // Empty subject, template or body are passed as absent values instead of empty text.
    auto optional_text = [](const std::string& text) -> std::optional<std::string> {
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    };
    // The variables are dumped compactly with the replace handler, so invalid UTF-8 becomes
    // replacement characters instead of throwing; $5::jsonb casts the text.
    db::Statement insert{
        "insert into private.outbox (channel, recipient, subject, template, variables, body) "
        "values ($1, $2, $3, $4, $5::jsonb, $6)",
        {std::string(channel_name(message.channel)), message.recipient,
         optional_text(message.subject), optional_text(message.template_name),
         message.variables.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
         optional_text(message.body)}};
    db::Transaction transaction{"service_role", "", {std::move(insert)}};
    auto written = co_await pool_.run(std::move(transaction));
    // A failed insert returns the pool's error as it is, meaning the message was not accepted.
    if (!written) {
        co_return written.error();
    }
    co_return core::Result<void>{};
}

db::Statement newest_outbox_messages(std::size_t limit) {
    // Out-of-range limits are pulled into 1..500: a limit of 0 reads one row, 10000 reads 500.
    limit = std::clamp<std::size_t>(limit, 1, max_outbox_read);
    // json_agg over no rows gives null, which coalesce turns into '[]'; the outer ordering keeps
    // the newest row first.
    return {"select coalesce(json_agg(m order by m.id desc), '[]')::text from ("
            "select id, channel, recipient, subject, template, variables, body, created_at "
            "from private.outbox order by id desc limit $1::int) m",
            {std::to_string(limit)}};
}

}  // namespace providers
