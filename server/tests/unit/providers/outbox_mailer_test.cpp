// The local mail provider: one complete JSON file per message in <data_dir>/outbox.
#include "providers/outbox_mailer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

TEST(OutboxMailer, WritesEachMessageAsOneJsonFile) {
    // The process id in the directory name keeps parallel test runs apart, and remove_all first
    // clears anything left by an earlier run.
    auto dir =
        std::filesystem::temp_directory_path() / ("outbox-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The mailer is given the data directory; messages are expected in its `outbox` subdirectory.
    providers::OutboxMailer mailer(dir);
    // A body with a newline and quotes must survive JSON escaping and read back identical.
    ASSERT_TRUE(mailer.send({"asha@example.com", "Reset your password", "line 1\nline \"2\""}));
    ASSERT_TRUE(mailer.send({"ravi@example.com", "Second", "b"}));

    std::vector<nlohmann::json> messages;
    // File names are not checked, only the `.json` extension. Directory order is unspecified, so
    // messages are sorted by recipient before they are compared.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "outbox")) {
        ASSERT_EQ(entry.path().extension(), ".json") << entry.path();
        std::ifstream in(entry.path());
        messages.push_back(nlohmann::json::parse(in));
    }
    ASSERT_EQ(messages.size(), 2u);
    std::sort(messages.begin(), messages.end(),
              [](const auto& a, const auto& b) { return a["to"] < b["to"]; });
    EXPECT_EQ(messages[0]["channel"], "email");
    EXPECT_EQ(messages[0]["to"], "asha@example.com");
    EXPECT_EQ(messages[0]["subject"], "Reset your password");
    EXPECT_EQ(messages[0]["body"], "line 1\nline \"2\"");
    // A trailing `Z` shows that `created_at` is written as a UTC timestamp.
    EXPECT_TRUE(messages[0]["created_at"].get<std::string>().ends_with("Z"));
    EXPECT_EQ(messages[1]["to"], "ravi@example.com");
    // This cleanup runs only when no ASSERT above has already ended the test.
    std::filesystem::remove_all(dir);
}

}  // namespace
