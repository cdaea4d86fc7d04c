// Codes are created and checked inside PostgreSQL (rate limits, tries, expiry in one place);
// this module validates input, delivers the code and signs the proof.
#include "otp/api.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "auth/jwt.hpp"
#include "core/log.hpp"
#include "http/json_body.hpp"
#include "otp/verification_token.hpp"
#include "otp/widget_script.hpp"

namespace otp {
namespace {

http::Response reply(unsigned status, const nlohmann::json& body) {
    http::Response response;
    response.status = status;
    response.body = body.dump();
    // no-store keeps codes, request ids and tokens out of every cache.
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

// The body is {"error": ...}, plus a "reason" field only when a reason is given.
http::Response refusal(unsigned status, std::string_view error, std::string_view reason = {}) {
    nlohmann::json body{{"error", error}};
    if (!reason.empty()) {
        body["reason"] = reason;
    }
    return reply(status, body);
}

/// The phone as digits with country code: spaces, '+' and '-' are dropped; 10 to 15 digits.
std::optional<std::string> phone_digits(const nlohmann::json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    std::string digits;
    for (char c : value.get<std::string>()) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        } else if (c != ' ' && c != '+' && c != '-') {
            return std::nullopt;
        }
    }
    if (digits.size() < 10 || digits.size() > 15) {
        return std::nullopt;
    }
    return digits;
}

// Checks the 8-4-4-4-12 layout of hex digits in either case, so a malformed id is refused with 400
// before the ::uuid cast could raise a database error.
bool is_uuid(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

/// What the widget shows for each way a check can fail.
std::string_view check_failure(const std::string& status) {
    if (status == "locked") {
        return "Too many wrong tries. Ask for a new code.";
    }
    if (status == "expired") {
        return "This code has expired. Ask for a new code.";
    }
    if (status == "used") {
        return "This code was already used. Ask for a new code.";
    }
    if (status == "unknown") {
        return "Ask for a code first.";
    }
    // Every other status, a wrong code included, reads as an incorrect code.
    return "Incorrect code.";
}

}  // namespace

Api::Api(db::Pool& pool, providers::Messenger& messenger, std::string secret)
    : pool_(pool), messenger_(messenger), secret_(std::move(secret)) {}

boost::asio::awaitable<http::Response> Api::handle(const http::Request& request) {
    if (request.path == "/otp/v1/widget.js" && (request.method == "GET" || request.method == "HEAD")) {
        http::Response script;
        script.content_type = "text/javascript; charset=utf-8";
        script.body = widget_script;
        script.headers.emplace_back("Cache-Control", "no-cache");
        co_return script;
    }
    if (request.path == "/otp/v1/send" && request.method == "POST") {
        co_return co_await send(request);
    }
    if (request.path == "/otp/v1/verify" && request.method == "POST") {
        co_return co_await verify(request);
    }
    // Any other path, or a known path with the wrong method, gets 404.
    co_return refusal(404, "Not found");
}

boost::asio::awaitable<http::Response> Api::send(const http::Request& request) {
    auto body = http::object_body(request);
    // A body that is not a JSON object gets the same 400 as a bad number.
    auto phone = body ? phone_digits((*body)["phone"]) : std::nullopt;
    if (!phone) {
        co_return refusal(400, "Enter the phone number with its country code.");
    }
    // Callers whose address is unknown all share the value "unknown" in otp_issue.
    std::string caller = request.remote_address.empty() ? "unknown" : request.remote_address;
    db::Statement issue{"select request_id::text, code from private.otp_issue($1, $2)",
                        {*phone, caller}};
    db::Transaction transaction{"service_role", "", {std::move(issue)}};
    auto issued = co_await pool_.run(std::move(transaction));
    if (!issued) {
        // The otp_rate_limited hint becomes 429 carrying the database's message; any other
        // database failure is logged and answered with a generic 503.
        if (issued.error().hint == "otp_rate_limited") {
            co_return refusal(429, issued.error().message);
        }
        core::log::error("otp: could not create a code: " + issued.error().message);
        co_return refusal(503, "Could not send the code. Try again.");
    }
    // Column 1 of the issued row is the code, sent over WhatsApp as the template's `code`
    // variable; column 0 is the request id.
    providers::Message message{providers::Channel::whatsapp, *phone, "",
                               std::string(code_template), {{"code", issued->text(0, 1)}}, ""};
    auto sent = co_await messenger_.send(message);
    if (!sent) {
        core::log::error("otp: the code could not be handed over: " + sent.error().message);
        co_return refusal(503, "Could not send the code. Try again.");
    }
    // Only the request id is returned, so the code reaches the user through the message alone.
    co_return reply(200, {{"reqId", issued->text(0, 0)}});
}

boost::asio::awaitable<http::Response> Api::verify(const http::Request& request) {
    auto body = http::object_body(request);
    // Every malformed input is answered as "unknown", so the widget asks the user to request a
    // code first.
    if (!body || !(*body)["reqId"].is_string() || !(*body)["otp"].is_string() ||
        !is_uuid((*body)["reqId"].get<std::string>())) {
        co_return refusal(400, check_failure("unknown"), "unknown");
    }
    std::string request_id = (*body)["reqId"];
    // coalesce turns a null phone into an empty string, so the text read below always has a value,
    // whatever the status.
    db::Statement check{"select status, coalesce(phone, '') from private.otp_check($1::uuid, $2)",
                        {request_id, (*body)["otp"].get<std::string>()}};
    db::Transaction transaction{"service_role", "", {std::move(check)}};
    auto checked = co_await pool_.run(std::move(transaction));
    if (!checked) {
        core::log::error("otp: could not check a code: " + checked.error().message);
        co_return refusal(503, "Could not check the code. Try again.");
    }
    const std::string& status = checked->text(0, 0);
    // Any status other than "verified" is a 400 that echoes the status as the reason, e.g.
    // "expired" together with its message.
    if (status != "verified") {
        co_return refusal(400, check_failure(status), status);
    }
    // The token carries the request id and the checked phone and is signed with secret_ at the
    // current time.
    Verification verification{request_id, checked->text(0, 1)};
    co_return reply(200, {{"token", sign_verification(verification, secret_,
                                                      auth::jwt::now_seconds())}});
}

}  // namespace otp
