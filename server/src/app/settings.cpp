// Settings from environment variables, with defaults that make a plain start work.
#include "app/settings.hpp"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace app {
namespace {

std::string env(const char* name, std::string fallback = {}) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset and takes the fallback.
    return (v && *v) ? std::string(v) : std::move(fallback);
}

template <class T>
T number(const char* name, T fallback) {
    std::string text = env(name);
    if (text.empty()) {
        return fallback;
    }
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "80x" fails the end check, and "70000" for an unsigned
    // short gives result_out_of_range; from_chars also rejects a leading space or '+'.
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw std::runtime_error(std::string(name) + " must be a number, got '" + text + "'");
    }
    return value;
}

std::vector<std::string> split_list(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // `<=` lets the item after a final comma be visited; empty text runs once with an empty item,
    // which is dropped.
    while (start <= text.size()) {
        auto end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string item = text.substr(start, end - start);
        while (!item.empty() && item.back() == ' ') {
            item.pop_back();
        }
        while (!item.empty() && item.front() == ' ') {
            item.erase(item.begin());
        }
        while (!item.empty() && item.back() == '/') {
            item.pop_back();
        }
        if (!item.empty()) {
            out.push_back(item);
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

Settings load_settings_from_environment() {
    Settings s;
    s.listen_address = env("KAVINORA_LISTEN_ADDRESS", s.listen_address);
    s.port = number<unsigned short>("KAVINORA_PORT", s.port);
    // A relative data directory is resolved against the working directory at start-up, so later
    // directory changes do not move it.
    s.data_dir = std::filesystem::absolute(env("KAVINORA_DATA_DIR", s.data_dir.string()));
    s.database_url = env("DATABASE_URL");
    s.jwt_secret = env("KAVINORA_JWT_SECRET");
    // Empty is allowed here; only a value that is given must have 32 or more characters.
    if (!s.jwt_secret.empty() && s.jwt_secret.size() < 32) {
        throw std::runtime_error("KAVINORA_JWT_SECRET must be at least 32 characters (256 bits)");
    }
    // The default site URL uses the listen address and port read above, so those lines must come
    // first.
    std::string default_site = "http://" + s.listen_address + ":" + std::to_string(s.port);
    s.site_url = env("KAVINORA_SITE_URL", default_site);
    // Stripping trailing slashes lets site_url + "/otp/v1/widget.js" join with one slash and keeps
    // the CORS origin in bare form.
    while (!s.site_url.empty() && s.site_url.back() == '/') {
        s.site_url.pop_back();
    }
    // The default origins cover port 5173 and this server's own port, each under both localhost
    // and 127.0.0.1.
    s.redirect_origins = split_list(env(
        "KAVINORA_REDIRECT_ORIGINS",
        "http://localhost:5173,http://127.0.0.1:5173,http://localhost:" + std::to_string(s.port) +
            ",http://127.0.0.1:" + std::to_string(s.port)));
    // KAVINORA_SOURCE_DIR is a string literal macro, joined with the suffix at compile time.
    s.web_dist = std::filesystem::absolute(env("KAVINORA_WEB_DIST", KAVINORA_SOURCE_DIR "/web/dist"));
    s.migrations_dir = std::filesystem::absolute(
        env("KAVINORA_MIGRATIONS_DIR", KAVINORA_SOURCE_DIR "/db/migrations"));
    s.max_body_bytes = number<std::size_t>("KAVINORA_MAX_BODY_BYTES", s.max_body_bytes);
    s.max_upload_bytes = number<std::size_t>("KAVINORA_MAX_UPLOAD_BYTES", s.max_upload_bytes);
    s.pool_size = number<std::size_t>("KAVINORA_POOL_SIZE", s.pool_size);
    s.jwt_expiry_seconds = number<int>("KAVINORA_JWT_EXPIRY", s.jwt_expiry_seconds);
    s.default_master_password = env("KAVINORA_DEFAULT_MASTER_PASSWORD");
    // Example: "012345" passes; "12345" and "12a456" throw. An empty value passes and is left for
    // later handling.
    if (!s.default_master_password.empty() &&
        (s.default_master_password.size() != 6 ||
         s.default_master_password.find_first_not_of("0123456789") != std::string::npos)) {
        throw std::runtime_error("KAVINORA_DEFAULT_MASTER_PASSWORD must be six digits");
    }
    s.otp_provider = env("KAVINORA_OTP_PROVIDER", s.otp_provider);
    s.msg91_auth_key = env("KAVINORA_MSG91_AUTH_KEY");
    // The provider name is compared exactly, so "Local" or "MSG91" are rejected.
    if (s.otp_provider != "local" && s.otp_provider != "msg91") {
        throw std::runtime_error("KAVINORA_OTP_PROVIDER must be local or msg91");
    }
    if (s.otp_provider == "msg91" && s.msg91_auth_key.empty()) {
        throw std::runtime_error("KAVINORA_OTP_PROVIDER=msg91 needs KAVINORA_MSG91_AUTH_KEY");
    }
    // Frontend deployment settings: the environment variable and the key it gets in /config.json.
    static constexpr std::pair<const char*, const char*> frontend_settings[] = {
        {"KAVINORA_APP_URL", "appUrl"},
        {"KAVINORA_OTP_WIDGET_ID", "otpWidgetId"},
        {"KAVINORA_OTP_TOKEN_AUTH", "otpTokenAuth"},
        {"KAVINORA_OTP_SCRIPT_URL", "otpScriptUrl"},
        {"KAVINORA_OTP_SCRIPT_FALLBACK_URL", "otpScriptFallbackUrl"},
        {"KAVINORA_SUPPORT_WHATSAPP", "supportWhatsapp"},
        {"KAVINORA_SUPPORT_PHONE", "supportPhone"},
        {"KAVINORA_SUPPORT_EMAIL", "supportEmail"},
        {"KAVINORA_WEBSITE_URL", "websiteUrl"},
    };
    // Only non-empty variables are added, in table order, as (key, value) pairs.
    for (const auto& [name, key] : frontend_settings) {
        if (std::string value = env(name); !value.empty()) {
            s.public_config.emplace_back(key, std::move(value));
        }
    }
    // The local widget is this server's own script unless another address is configured.
    if (s.otp_provider == "local" && env("KAVINORA_OTP_SCRIPT_URL").empty()) {
        s.public_config.emplace_back("otpScriptUrl", s.site_url + "/otp/v1/widget.js");
    }
    return s;
}

}  // namespace app
