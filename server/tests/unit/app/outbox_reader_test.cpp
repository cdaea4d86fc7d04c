// Who may read the outbox, and how many messages a request asks for.
#include "app/outbox_reader.hpp"

#include <gtest/gtest.h>

namespace {

TEST(OutboxReader, OnlyDirectCallersFromThisMachine) {
    struct Case {
        const char* address;
        const char* proxy_header;  // nullptr: none
        bool allowed;
    };
    for (const auto& c : {Case{"127.0.0.1", nullptr, true}, Case{"127.8.9.1", nullptr, true},
                          Case{"::1", nullptr, true}, Case{"::ffff:127.0.0.1", nullptr, true},
                          Case{"10.0.0.5", nullptr, false}, Case{"::ffff:10.0.0.5", nullptr, false},
                          Case{"", nullptr, false}, Case{"localhost", nullptr, false},
                          Case{"127.0.0.1", "x-forwarded-for", false},
                          Case{"127.0.0.1", "forwarded", false}, Case{"::1", "x-real-ip", false}}) {
        http::Request request;
        request.remote_address = c.address;
        if (c.proxy_header) {
            request.headers.emplace_back(c.proxy_header, "203.0.113.9");
        }
        EXPECT_EQ(app::is_loopback_request(request), c.allowed)
            << c.address << " " << (c.proxy_header ? c.proxy_header : "");
    }
}

TEST(OutboxReader, LimitFromTheQuery) {
    EXPECT_EQ(app::requested_limit(""), 50u);
    EXPECT_EQ(app::requested_limit("limit=7"), 7u);
    EXPECT_EQ(app::requested_limit("a=1&limit=12"), 12u);
    EXPECT_EQ(app::requested_limit("limit=100000"), 500u);
    EXPECT_EQ(app::requested_limit("limit=0"), 50u);
    EXPECT_EQ(app::requested_limit("limit=-3"), 50u);
    EXPECT_EQ(app::requested_limit("limit=5x"), 50u);
}

}  // namespace
