// Only the token's digest is stored; a token is recorded once, so a replayed one is refused.
#include "functions/confirm_phone/confirm_phone.hpp"

#include <algorithm>
#include <array>

#include "auth/crypto.hpp"

namespace functions::confirm_phone {
namespace {

// The only purpose values accepted; anything else gets 400.
constexpr std::array<std::string_view, 2> purposes{"master_password", "recovery_phone"};
// Longer tokens are refused before any provider call.
constexpr std::size_t max_token_length = 4096;
// One text for every refusal, so a wrong code and a reused token read the same; only the detail
// tells them apart.
constexpr std::string_view refused = "Incorrect or expired code.";

}  // namespace

boost::asio::awaitable<Reply> run(Context& context, const nlohmann::json& body) {
    // An empty user_id means no signed-in user, so there is nobody to record the proof for.
    if (context.caller.user_id.empty()) {
        co_return failure(401, "Sign in to confirm a phone number");
    }
    const auto& token = body.contains("token") ? body["token"] : nlohmann::json();
    const auto& purpose = body.contains("purpose") ? body["purpose"] : nlohmann::json();
    if (!token.is_string() || token.get<std::string>().empty() ||
        token.get<std::string>().size() > max_token_length) {
        co_return failure(400, "A verification token is required");
    }
    if (!purpose.is_string() ||
        std::find(purposes.begin(), purposes.end(), purpose.get<std::string>()) == purposes.end()) {
        co_return failure(400, "Unknown purpose", "Use master_password or recovery_phone");
    }
    auto verified = co_await context.providers.phones.verify(token.get<std::string>());
    if (!verified) {
        // Only an unavailable provider yields 503; any other verification failure is the client's
        // 400.
        co_return failure(verified.error().errc == core::Errc::unavailable ? 503 : 400,
                          std::string(refused), verified.error().message);
    }
    // The token is stored as its SHA-256 hex digest; the procedure's boolean result decides the
    // answer below.
    db::Statement record{
        "select private.record_phone_verification($1, $2::uuid, $3, $4, $5::uuid)",
        {auth::crypto::sha256_hex(token.get<std::string>()), context.caller.user_id,
         verified->phone, purpose.get<std::string>(), verified->request_id}};
    // Runs as service_role with no claims, not as the caller.
    db::Transaction transaction{"service_role", "", {std::move(record)}};
    auto recorded = co_await context.pool.run(std::move(transaction));
    if (!recorded) {
        co_return failure(503, "The database is unavailable", recorded.error().message);
    }
    // PostgreSQL renders true as "t", so anything else, including NULL read as empty text, is
    // answered as a reused code.
    if (recorded->text(0, 0) != "t") {
        co_return failure(400, std::string(refused), "This code was already used");
    }
    co_return Reply{200, {{"verified", true}, {"phone", verified->phone}}};
}

}  // namespace functions::confirm_phone
