// POST https://control.msg91.com/api/v5/widget/verifyAccessToken with the auth key and the
// widget's access token; a "success" answer carries the verified identifier.
#include "providers/msg91_phone_verifier.hpp"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "net/https_client.hpp"

namespace providers {
namespace {

// Only 8 to 15 ASCII digits pass: "12345678" does, while a leading "+" or any space fails.
bool all_digits(const std::string& text) {
    return text.size() >= 8 && text.size() <= 15 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every refusal carries Errc::unauthorized, the error PhoneVerifier callers expect for a token
// that proves nothing.
core::Error refused(std::string why) {
    return core::make_error(core::Errc::unauthorized, "", std::move(why));
}

}  // namespace

core::Result<VerifiedPhone> read_msg91_answer(unsigned status, const std::string& body) {
    // Parsing without exceptions turns an invalid body into a discarded value, which is not an
    // object, so it is refused below.
    auto answer = nlohmann::json::parse(body, nullptr, false);
    if (status != 200 || !answer.is_object() || answer.value("type", "") != "success") {
        // MSG91's own message, when it sent one, is appended to explain the refusal.
        std::string message = answer.is_object() ? answer.value("message", "") : "";
        return refused("MSG91 refused the token" + (message.empty() ? "" : ": " + message));
    }
    // The verified identifier comes back as the message, or in a field of its own.
    for (const char* key : {"identifier", "mobile", "message"}) {
        // The keys are tried in order and the first string of plain digits wins; request_id stays
        // empty because MSG91 names no request.
        if (answer.contains(key) && answer[key].is_string() && all_digits(answer[key])) {
            return VerifiedPhone{answer[key].get<std::string>(), std::nullopt};
        }
    }
    return refused("MSG91 accepted the token but named no phone number");
}

boost::asio::awaitable<core::Result<VerifiedPhone>> Msg91PhoneVerifier::verify(
    const std::string& token) {
    nlohmann::json request{{"authkey", auth_key_}, {"access-token", token}};
    // The whole exchange has ten seconds.
    auto reply = co_await net::https_post_json("control.msg91.com",
                                               "/api/v5/widget/verifyAccessToken", request.dump(),
                                               std::chrono::seconds(10));
    // Transport failures keep their own error instead of becoming unauthorized.
    if (!reply) {
        co_return reply.error();
    }
    co_return read_msg91_answer(reply->status, reply->body);
}

}  // namespace providers
