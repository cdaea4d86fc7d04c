// Body, query, e-mail and bearer-token helpers for the /auth/v1 handlers.
#include "auth/api_support.hpp"

#include <algorithm>
#include <cctype>

#include "auth/jwt.hpp"
#include "auth/replies.hpp"
#include "http/json_body.hpp"

namespace auth::support {

// A missing member and a non-string member both give an empty string. For example {"password": 5}
// reads as "".
std::string string_member(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::string> normalise_email(std::string_view email) {
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.front()))) {
        email.remove_prefix(1);
    }
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.back()))) {
        email.remove_suffix(1);
    }
    auto at = email.find('@');
    bool plausible = email.size() <= 255 && at != std::string_view::npos && at > 0 &&
                     at == email.rfind('@') && email.find('.', at) != std::string_view::npos &&
                     email.back() != '.' &&
                     std::none_of(email.begin(), email.end(), [](unsigned char c) {
                         return c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == ',';
                     });
    if (!plausible) {
        return std::nullopt;
    }
    std::string out(email);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::variant<EmailBody, http::Response> email_body(const http::Request& request) {
    auto body = http::object_body(request);
    if (!body) {
        return replies::bad_json();
    }
    auto email = normalise_email(string_member(*body, "email"));
    if (!email) {
        return replies::invalid_email();
    }
    return EmailBody{std::move(*body), std::move(*email)};
}

// The "address:" prefix keeps address keys apart from other key forms, and an unknown address
// stays empty.
std::string address_key(const http::Request& request) {
    return request.remote_address.empty() ? std::string() : "address:" + request.remote_address;
}

// A request without an Authorization header gets 401, even though identify could fall back to the
// apikey header. A token that fails verification gets 403. Anon and service keys are refused
// because only role "authenticated" with a non-empty session_id claim passes, which is read by
// parsing the verified claims again.
std::variant<UserToken, http::Response> user_token(const http::Request& request, const Keys& keys) {
    auto authorization = request.header("authorization");
    if (!authorization) {
        return replies::error(401, "no_authorization",
                              "This endpoint requires a valid Bearer token");
    }
    auto caller = identify(request, keys);
    if (!caller) {
        return replies::error(
            403, "bad_jwt",
            "invalid JWT: unable to parse or verify signature, " + caller.error().message);
    }
    auto claims = nlohmann::json::parse(caller->claims_json);
    UserToken token{caller->user_id, string_member(claims, "session_id"), caller->email};
    if (caller->role != "authenticated" || token.session_id.empty()) {
        return replies::error(403, "bad_jwt", "invalid claim: missing sub or session_id claim");
    }
    return token;
}

}  // namespace auth::support
