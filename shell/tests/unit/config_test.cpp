// The configuration record: fixed values, and where the window's address comes from.
#include "config.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup_thread.hpp"

namespace {

// Forwards to shell::build_config; a null env stands for the environment variable being unset, and
// the args vector is taken by value so braced lists can be passed directly.
core::Result<shell::Launch> build(std::vector<std::string> args, const char* env = nullptr) {
    return shell::build_config(args, env);
}

TEST(BuildConfig, HoldsTheProductRecord) {
    auto launch = build({});
    ASSERT_TRUE(launch);
    const shell::ShellConfig& c = launch->config;
    EXPECT_EQ(c.product_name, "Kavinora");
    EXPECT_EQ(c.version, "0.1.0");
    EXPECT_EQ(c.identifier, "com.brivella.dental");
    EXPECT_EQ(c.window_label, "main");
    EXPECT_EQ(c.window_title, "Kavinora");
    EXPECT_EQ(c.width, 1280.0);
    EXPECT_EQ(c.height, 800.0);
}

// The cases fix the precedence: an explicit --url, in either the separate or the = form, beats the
// environment value, which beats the loopback default, and an empty environment value counts as
// unset. --dev picks the local dev-server address. --embedded keeps app_url from that chain but
// points content_url at the app's own scheme.
TEST(BuildConfig, ChoosesTheAddressByPrecedence) {
    struct Case {
        std::vector<std::string> args;
        const char* env;
        std::string app_url;
        std::string content_url;
    };
    const std::string hosted = "https://app.example.in/";
    const std::vector<Case> cases = {
        {{}, nullptr, "http://127.0.0.1:54321/", "http://127.0.0.1:54321/"},
        {{}, "", "http://127.0.0.1:54321/", "http://127.0.0.1:54321/"},
        {{}, hosted.c_str(), hosted, hosted},
        {{"--url", "http://10.0.0.5:8080/"},
         hosted.c_str(),
         "http://10.0.0.5:8080/",
         "http://10.0.0.5:8080/"},
        {{"--url=file:///tmp/page.html"},
         nullptr,
         "file:///tmp/page.html",
         "file:///tmp/page.html"},
        {{"--dev"}, hosted.c_str(), "http://localhost:5173/", "http://localhost:5173/"},
        {{"--embedded"}, hosted.c_str(), hosted, "kavinora://app/"},
        {{"--embedded", "--url", "http://10.0.0.5:8080/"},
         nullptr,
         "http://10.0.0.5:8080/",
         "kavinora://app/"},
    };
    for (const auto& c : cases) {
        auto launch = build(c.args, c.env);
        // An ASSERT inside the loop stops the whole test at the first failing case, and the
        // streamed content_url names that case.
        ASSERT_TRUE(launch) << c.content_url;
        EXPECT_EQ(launch->config.app_url, c.app_url);
        EXPECT_EQ(launch->config.content_url, c.content_url);
    }
}

// Every rejection must carry Errc::bad_request and a non-empty message, whether it comes from an
// option, from a --url value or from the environment value.
TEST(BuildConfig, RejectsBadOptionsAndAddresses) {
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--frobnicate"}, nullptr},
        {{"--url"}, nullptr},
        {{"--url", "not an address"}, nullptr},
        {{"--url", "javascript:alert(1)"}, nullptr},
        {{"--url", "kavinora://app/"}, nullptr},
        {{"--url", "http:///no-host"}, nullptr},
        {{}, "ftp://files.example.in/"},
    };
    for (const auto& [args, env] : cases) {
        auto launch = build(args, env);
        // The first argument labels the case, or the environment value when there are no
        // arguments, which is the only case where env is non-null.
        ASSERT_FALSE(launch) << (args.empty() ? env : args.front());
        EXPECT_EQ(launch.error().errc, core::Errc::bad_request);
        EXPECT_FALSE(launch.error().message.empty());
    }
}

// --help is parsed as a success with the help flag set, not as an error.
TEST(BuildConfig, RecognisesHelp) {
    auto launch = build({"--help"});
    ASSERT_TRUE(launch);
    EXPECT_TRUE(launch->help);
}

TEST(StartupThread, RunsTheWorkOnAThreadWithAnEightMebibyteStack) {
    // Zero can never equal the expected size, so the check fails if the work never ran.
    std::size_t stack_size = 0;
    bool other_thread = false;
    const pthread_t caller = pthread_self();
    // The checks below read these captured locals, so they rely on the work having finished before
    // run_on_startup_thread returns.
    bool started = shell::run_on_startup_thread([&] {
        pthread_attr_t attr;
        // An ASSERT failure here returns only from the lambda, leaving stack_size at zero.
        ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
        pthread_attr_getstacksize(&attr, &stack_size);
        pthread_attr_destroy(&attr);
        other_thread = !pthread_equal(pthread_self(), caller);
    });
    EXPECT_TRUE(started);
    EXPECT_TRUE(other_thread);
    EXPECT_EQ(stack_size, shell::kStartupStackBytes);
}

}  // namespace
