// Channel frames in both versions and which subscriptions a row change reaches.
#include "realtime/change.hpp"

#include <gtest/gtest.h>

#include "realtime/frame.hpp"

namespace {

using nlohmann::json;

// Version 2 frames are arrays `[join_ref, ref, topic, event, payload]`; version 1 frames are
// objects with topic, event, payload and ref.
TEST(DecodeFrame, ReadsBothVersionsAndIgnoresMalformedFrames) {
    auto v2 =
        realtime::decode_frame(R"(["1","2","realtime:x","phx_join",{"a":1}])", realtime::Vsn::v2);
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->topic, "realtime:x");
    EXPECT_EQ(v2->join_ref, "1");
    auto v1 = realtime::decode_frame(
        R"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"7"})", realtime::Vsn::v1);
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->event, "heartbeat");
    // Each bad input must be rejected under both versions: numeric elements, a numeric topic, an
    // array payload, text that is not JSON, and an object lacking event and payload.
    for (std::string_view bad : {"[1,2,3]", R"(["1","2",3,"e",{}])", R"(["1","2","t","e",[]])",
                                 "not json", R"({"topic":"t"})"}) {
        EXPECT_FALSE(realtime::decode_frame(bad, realtime::Vsn::v2) ||
                     realtime::decode_frame(bad, realtime::Vsn::v1))
            << bad;
    }
    // reply_to keeps the join ref, ref and topic of the frame it answers, sets the event to
    // `phx_reply`, and wraps the status and response in the payload.
    realtime::Frame reply = realtime::reply_to(*v2, "ok", json::object());
    EXPECT_EQ(json::parse(realtime::encode_frame(reply, realtime::Vsn::v2)),
              json::parse(R"(["1","2","realtime:x","phx_reply",{"status":"ok","response":{}}])"));
}

TEST(Matches, ChecksSchemaTableEventAndEqFilter) {
    // A DELETE has a null record, so its row data exists only in old_record.
    auto change = realtime::parse_change(
        R"({"schema":"public","table":"appointments","type":"DELETE","commit_timestamp":"t",
            "record":null,"old_record":{"id":"a1","clinic_id":"c1"}})");
    ASSERT_TRUE(change);
    struct Case {
        json binding;
        bool hit;
    };
    // Events match without regard to case (`delete` hits DELETE), and `*` matches any event or
    // schema. A binding without a table matches every table. The eq filter hits on `c1` even
    // though record is null, so for deletes it is checked against old_record.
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
    // Only eq filters are accepted: an `in.` filter does not parse, and neither does TRUNCATE as
    // an event.
    EXPECT_FALSE(realtime::parse_subscription(
        {{"event", "*"}, {"schema", "public"}, {"filter", "clinic_id=in.(a,b)"}}, 1));
    EXPECT_FALSE(realtime::parse_subscription({{"event", "TRUNCATE"}, {"schema", "public"}}, 1));
}

TEST(ChangePayload, SplicesOneSerialisedDataObjectIntoEitherFrameVersion) {
    auto change = realtime::parse_change(
        R"({"schema":"public","table":"appointments","type":"UPDATE","commit_timestamp":"t",
            "record":{"id":"a1","notes":"caf\u00e9 \"x\""},"old_record":{"id":"a1"}})");
    ASSERT_TRUE(change);
    // The change data is serialised once; change_payload wraps that text with the subscription
    // ids, so one serialisation can serve many subscriber sets.
    const std::string data = realtime::dump_json(realtime::change_data(*change));
    const std::string payload = realtime::change_payload(data, {7, 9});
    const json expected_payload = {{"ids", {7, 9}}, {"data", json::parse(data)}};
    EXPECT_EQ(json::parse(payload), expected_payload);
    // The escaped non-ASCII character and the embedded quote must come through the serialised data
    // unchanged.
    EXPECT_EQ(expected_payload["data"]["record"]["notes"], "caf\u00e9 \"x\"");
    EXPECT_EQ(expected_payload["data"]["old_record"], json({{"id", "a1"}}));
    for (auto vsn : {realtime::Vsn::v1, realtime::Vsn::v2}) {
        // The topic contains a quote to test escaping, and both refs are null.
        realtime::Frame frame{nullptr, nullptr, "realtime:a\"b", "postgres_changes",
                              expected_payload};
        // encode_frame_around splices the already-serialised payload text into a frame; the result
        // must parse equal to a frame encoded from the payload object.
        EXPECT_EQ(json::parse(realtime::encode_frame_around(nullptr, nullptr, frame.topic,
                                                            frame.event, payload, vsn)),
                  json::parse(realtime::encode_frame(frame, vsn)));
        auto decoded = realtime::decode_frame(realtime::encode_frame(frame, vsn), vsn);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->topic, "realtime:a\"b");
        EXPECT_EQ(decoded->payload, expected_payload);
    }
}

}  // namespace
