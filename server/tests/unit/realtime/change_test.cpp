// Channel frames in both versions and which subscriptions a row change reaches.
#include "realtime/change.hpp"

#include <gtest/gtest.h>

#include "realtime/frame.hpp"

namespace {

using nlohmann::json;

TEST(DecodeFrame, ReadsBothVersionsAndIgnoresMalformedFrames) {
    auto v2 = realtime::decode_frame(R"(["1","2","realtime:x","phx_join",{"a":1}])",
                                     realtime::Vsn::v2);
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->topic, "realtime:x");
    EXPECT_EQ(v2->join_ref, "1");
    auto v1 = realtime::decode_frame(
        R"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"7"})", realtime::Vsn::v1);
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->event, "heartbeat");
    for (std::string_view bad : {"[1,2,3]", R"(["1","2",3,"e",{}])", R"(["1","2","t","e",[]])",
                                 "not json", R"({"topic":"t"})"}) {
        EXPECT_FALSE(realtime::decode_frame(bad, realtime::Vsn::v2) ||
                     realtime::decode_frame(bad, realtime::Vsn::v1))
            << bad;
    }
    realtime::Frame reply = realtime::reply_to(*v2, "ok", json::object());
    EXPECT_EQ(json::parse(realtime::encode_frame(reply, realtime::Vsn::v2)),
              json::parse(R"(["1","2","realtime:x","phx_reply",{"status":"ok","response":{}}])"));
}

TEST(Matches, ChecksSchemaTableEventAndEqFilter) {
    auto change = realtime::parse_change(
        R"({"schema":"public","table":"appointments","type":"DELETE","commit_timestamp":"t",
            "record":null,"old_record":{"id":"a1","clinic_id":"c1"}})");
    ASSERT_TRUE(change);
    struct Case {
        json binding;
        bool hit;
    };
    for (const auto& c : std::vector<Case>{
             {{{"event", "*"}, {"schema", "public"}, {"table", "appointments"}}, true},
             {{{"event", "delete"}, {"schema", "public"}}, true},
             {{{"event", "*"}, {"schema", "*"}}, true},
             {{{"event", "INSERT"}, {"schema", "public"}, {"table", "appointments"}}, false},
             {{{"event", "*"}, {"schema", "public"}, {"table", "patients"}}, false},
             {{{"event", "*"}, {"schema", "private"}}, false},
             {{{"event", "*"}, {"schema", "public"}, {"filter", "clinic_id=eq.c1"}}, true},
             {{{"event", "*"}, {"schema", "public"}, {"filter", "clinic_id=eq.c2"}}, false}}) {
        auto subscription = realtime::parse_subscription(c.binding, 1);
        ASSERT_TRUE(subscription) << c.binding;
        EXPECT_EQ(realtime::matches(*subscription, *change), c.hit) << c.binding;
    }
    EXPECT_FALSE(realtime::parse_subscription({{"event", "*"}, {"schema", "public"},
                                               {"filter", "clinic_id=in.(a,b)"}},
                                              1));
    EXPECT_FALSE(realtime::parse_subscription({{"event", "TRUNCATE"}, {"schema", "public"}}, 1));
}

}  // namespace
