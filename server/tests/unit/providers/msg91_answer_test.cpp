// MSG91's token-check answers: only a success naming a phone number counts as verified.
#include <gtest/gtest.h>

#include "providers/msg91_phone_verifier.hpp"

namespace {

// A phone number is taken from `message` when that holds the digits, or from `identifier` when
// `message` is ordinary text. A success without either is refused, as are a 401 status with a
// success body, a non-JSON gateway page and a 17-digit message. The 12-digit numbers pass.
TEST(Msg91Answer, AcceptsOnlySuccessWithAPhone) {
    struct Case {
        unsigned status;
        const char* body;
        const char* phone;  // nullptr: refused
    };
    for (const auto& c : {
             Case{200, R"({"type":"success","message":"919812345678"})", "919812345678"},
             Case{200, R"({"type":"success","message":"ok","identifier":"919800000001"})",
                  "919800000001"},
             Case{200, R"({"type":"success","message":"token verified"})", nullptr},
             Case{200, R"({"type":"error","message":"919812345678"})", nullptr},
             Case{401, R"({"type":"success","message":"919812345678"})", nullptr},
             Case{200, "<html>gateway</html>", nullptr},
             Case{200, R"({"type":"success","message":"91981234567812345"})", nullptr},
         }) {
        auto answer = providers::read_msg91_answer(c.status, c.body);
        if (c.phone) {
            ASSERT_TRUE(answer) << c.body;
            EXPECT_EQ(answer->phone, c.phone);
            // Answers read from MSG91 never carry a request id.
            EXPECT_FALSE(answer->request_id);
        } else {
            ASSERT_FALSE(answer) << c.body;
            // Every refusal, whatever its cause, is reported as unauthorized.
            EXPECT_EQ(answer.error().errc, core::Errc::unauthorized) << c.body;
        }
    }
}

}  // namespace
