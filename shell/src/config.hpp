// The shell's configuration record: the fixed product values and the address the window opens.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/error.hpp"

namespace shell {

/// The address of the local server, opened when nothing else is configured.
inline constexpr std::string_view kDefaultAppUrl = "http://127.0.0.1:54321/";
/// The frontend's development server.
inline constexpr std::string_view kDevelopmentUrl = "http://localhost:5173/";
/// The application-local scheme that serves the embedded web build.
inline constexpr std::string_view kEmbeddedScheme = "kavinora";
/// The embedded web build's index page.
inline constexpr std::string_view kEmbeddedUrl = "kavinora://app/";
/// Environment variable naming the hosted application address.
inline constexpr std::string_view kAppUrlVariable = "KAVINORA_APP_URL";

/// Everything the window needs, built once before it opens.
struct ShellConfig {
    std::string product_name = "Kavinora";
    std::string version = "0.1.0";
    std::string identifier = "com.brivella.dental";
    std::string window_label = "main";
    std::string window_title = "Kavinora";
    double width = 1280.0;  // logical pixels
    double height = 800.0;
    std::string app_url{kDefaultAppUrl};      // the hosted application address
    std::string content_url{kDefaultAppUrl};  // what the window loads: app_url or the embedded copy
    bool gpu_rendering = true;  // false: GTK and WebKit paint in software (no GPU present)
};

/// The record plus whether the user only asked for the usage text.
struct Launch {
    ShellConfig config;
    bool help = false;
};

/// Builds the record from the arguments (without the program name) and the value of
/// KAVINORA_APP_URL (nullptr when unset); a command-line address wins over the environment.
core::Result<Launch> build_config(std::span<const std::string> args, const char* app_url_env);

/// The command-line usage text.
std::string_view usage();

}  // namespace shell
