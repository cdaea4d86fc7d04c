// Deployment settings read from the environment once at start-up.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct Settings {
    std::string listen_address = "127.0.0.1";
    unsigned short port = 54321;
    std::filesystem::path data_dir = ".kavinora";
    std::string database_url;                // empty: run the private cluster in data_dir
    std::string jwt_secret;                  // empty: read or generate data_dir/jwt_secret
    std::string site_url;                    // public address of this server
    std::vector<std::string> redirect_origins;  // origins allowed in auth redirects and CORS
    std::filesystem::path web_dist;          // built frontend to serve
    std::filesystem::path migrations_dir;    // db/migrations
    std::size_t max_body_bytes = 10 * 1024 * 1024;
    std::size_t max_upload_bytes = 50 * 1024 * 1024;
    std::size_t pool_size = 8;
    int jwt_expiry_seconds = 3600;
    std::string default_master_password;  // six digits; empty: read or generate in data_dir
    std::string otp_provider = "local";   // "local" (this server's widget) or "msg91"
    std::string msg91_auth_key;           // secret; required with the msg91 provider
    /// Deployment settings handed to the frontend in /config.json (key, value).
    std::vector<std::pair<std::string, std::string>> public_config;
};

/// Reads KAVINORA_* and DATABASE_URL; throws std::runtime_error on a malformed value.
Settings load_settings_from_environment();

}  // namespace app
