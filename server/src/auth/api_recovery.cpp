// Password recovery: the e-mailed one-time link and the redirect that hands over a session.
#include "auth/api.hpp"
#include "auth/api_support.hpp"
#include "rest/parse/query_string.hpp"
#include "auth/crypto.hpp"
#include "auth/redirects.hpp"
#include "auth/replies.hpp"
#include "core/log.hpp"

namespace auth {
namespace {

// The lifetime is checked when a link is redeemed; the interval is the minimum gap between two
// issued links for one address.
constexpr int recovery_lifetime_seconds = 3600;
constexpr int recovery_interval_seconds = 60;

// 303 makes the browser follow the Location with a GET. no-store keeps the redirect, whose
// fragment may carry a session, out of caches.
http::Response redirect(const std::string& location) {
    http::Response response;
    response.status = 303;
    response.content_type = "text/plain; charset=utf-8";
    response.headers.emplace_back("Location", location);
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

/// `target` with `fragment` after '#', replacing any fragment it already had.
std::string with_fragment(std::string target, const std::string& fragment) {
    target = target.substr(0, target.find('#'));
    return target + "#" + fragment;
}

/// Back to the page with the error fields the client reads from the fragment.
http::Response link_refused(const std::string& redirect_to) {
    return redirect(
        with_fragment(redirect_to, "error=access_denied&error_code=otp_expired&error_description=" +
                                       url_encode("Email link is invalid or has expired")));
}

providers::Message recovery_email(const std::string& to, const std::string& link) {
    return {providers::Channel::email, to, "Reset your password", "", nlohmann::json::object(),
            "Follow this link to reset the password for your account:\n\n" + link +
                "\n\nThe link works once and expires in one hour. If you did not ask for it, "
                "ignore this e-mail.\n"};
}

}  // namespace

// Only the token's hash is stored, and the raw token travels only in the e-mailed link. When no
// account matches, no mail is sent but the reply is the same empty 200. A throttled request gets
// 429 before anything is sent. If the messenger fails, the cause is logged and the client gets a
// generic 500.
boost::asio::awaitable<http::Response> Api::recover(const http::Request& request) {
    auto parsed = support::email_body(request);
    if (auto* refusal = std::get_if<http::Response>(&parsed)) {
        co_return *refusal;
    }
    const auto& email = std::get<support::EmailBody>(parsed).email;
    auto redirect_to = choose_redirect(rest::parse::query_value(request.query, "redirect_to"),
                                       settings_.site_url, settings_.redirect_origins);
    auto token = crypto::random_token();
    auto issued = co_await store::issue_recovery(pool_, email, crypto::sha256_hex(token),
                                                 recovery_interval_seconds);
    if (!issued) {
        co_return replies::failure(issued.error());
    }
    if (issued->throttled) {
        co_return replies::error(429, "over_email_send_rate_limit",
                                 "For security purposes, you can only request this once every 60 "
                                 "seconds.");
    }
    if (issued->account_exists) {
        // The link carries the raw token together with the redirect target, URL-encoded, so verify
        // can send the browser back to that page.
        auto link = settings_.site_url + "/auth/v1/verify?token=" + token +
                    "&type=recovery&redirect_to=" + url_encode(redirect_to);
        auto message = recovery_email(email, link);
        auto sent = co_await messenger_.send(message);
        if (!sent) {
            core::log::error("auth: the recovery e-mail could not be handed over: " +
                             sent.error().message);
            co_return replies::error(500, "unexpected_failure", "Error sending recovery email");
        }
    }
    co_return replies::json(200, nlohmann::json::object());
}

// The redirect target is chosen first, so refusals also land on an allowed page. Redeeming
// consumes the token's hash within the lifetime and stores a fresh refresh token's hash. An empty
// result, meaning the link is unknown, expired or already used, is refused the same way as a wrong
// type or a missing token.
boost::asio::awaitable<http::Response> Api::verify(const http::Request& request) {
    auto redirect_to = choose_redirect(rest::parse::query_value(request.query, "redirect_to"),
                                       settings_.site_url, settings_.redirect_origins);
    auto token = rest::parse::query_value(request.query, "token");
    if (rest::parse::query_value(request.query, "type") != "recovery" || token.empty()) {
        co_return link_refused(redirect_to);
    }
    auto refresh_token = crypto::random_token();
    auto session =
        co_await store::redeem_recovery(pool_, crypto::sha256_hex(token), recovery_lifetime_seconds,
                                        crypto::sha256_hex(refresh_token));
    if (!session) {
        co_return replies::failure(session.error());
    }
    if (!*session) {
        co_return link_refused(redirect_to);
    }
    // On success the session body becomes the fragment of the redirect, tagged "recovery".
    co_return redirect(with_fragment(
        redirect_to, session_fragment(body_for(**session, refresh_token), "recovery")));
}

}  // namespace auth
