// Builds the configuration record from the command line and the environment.
#include "config.hpp"

#include <glib.h>

namespace shell {
namespace {

// Configuration errors carry no code, only the message.
core::Error bad_setting(std::string message) {
    return core::make_error(core::Errc::bad_request, "", std::move(message));
}

/// Accepts web addresses with a host, local files and the embedded scheme.
core::Result<std::string> checked_address(std::string_view address) {
    // Copied to get a NUL-terminated string for GLib.
    std::string text(address);
    GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) {
        return bad_setting("not an address: " + text);
    }
    // g_uri_parse accepts only absolute URIs, so a parsed address always has a scheme; the scheme
    // is copied and the host checked before the URI is released.
    std::string scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    bool has_host = host && *host;
    g_uri_unref(uri);
    bool web = scheme == "http" || scheme == "https";
    if ((web && has_host) || scheme == "file") {
        return text;
    }
    return bad_setting("unsupported address (use http, https or file): " + text);
}

}  // namespace

core::Result<Launch> build_config(std::span<const std::string> args, const char* app_url_env) {
    Launch launch;
    bool embedded = false;
    std::string_view address = kDefaultAppUrl;
    if (app_url_env && *app_url_env) {
        address = app_url_env;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Asking for help does not stop parsing, so a later unknown option still fails.
            launch.help = true;
        } else if (arg == "--embedded") {
            embedded = true;
        } else if (arg == "--dev") {
            address = kDevelopmentUrl;
        } else if (arg.starts_with("--url=")) {
            address = arg.substr(6);
        } else if (arg == "--url") {
            // A trailing "--url" with no value after it.
            if (i + 1 == args.size()) {
                return bad_setting("--url needs an address");
            }
            // The view points into the caller's args, which outlive this function.
            address = args[++i];
        } else {
            return bad_setting("unknown option: " + std::string(arg));
        }
    }
    // Only the final address is validated, once all options have been read.
    auto url = checked_address(address);
    if (!url) {
        return url.error();
    }
    launch.config.app_url = std::move(*url);
    // With --embedded, the window loads the built-in copy while app_url keeps the hosted address.
    launch.config.content_url = embedded ? std::string(kEmbeddedUrl) : launch.config.app_url;
    return launch;
}

std::string_view usage() {
    return "usage: kavinora [--url ADDRESS | --dev] [--embedded]\n"
           "  --url ADDRESS  the hosted application address (default: $KAVINORA_APP_URL, else "
           "http://127.0.0.1:54321/)\n"
           "  --dev          use the frontend's development server on port 5173\n"
           "  --embedded     open the frontend built into this executable; its /config.json\n"
           "                 still comes from the hosted address\n";
}

}  // namespace shell
