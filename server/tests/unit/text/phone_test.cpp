// Phone normalisation against the shared table the frontend's phone rules are tested with.
#include "text/phone.hpp"

#include <gtest/gtest.h>

#include "shared_cases.hpp"

namespace {

TEST(WhatsappNumber, MatchesEverySharedCase) {
    const auto cases = text_test::shared_cases("phone");
    ASSERT_GE(cases.size(), 10u);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.dump());
        const auto number = text::whatsapp_number(entry.at("phone").get<std::string>());
        // A null "whatsapp" in the table means the input must be refused with bad_request;
        // otherwise the normalised number must match exactly.
        if (entry.at("whatsapp").is_null()) {
            ASSERT_FALSE(number);
            EXPECT_EQ(number.error().errc, core::Errc::bad_request);
        } else {
            ASSERT_TRUE(number);
            EXPECT_EQ(*number, entry.at("whatsapp").get<std::string>());
        }
    }
}

// The refusal message must not echo the caller's digits; the check looks for the first five of
// them.
TEST(WhatsappNumber, KeepsTheNumberOutOfTheErrorMessage) {
    const auto number = text::whatsapp_number("98765 4321");
    ASSERT_FALSE(number);
    EXPECT_EQ(number.error().message.find("98765"), std::string::npos);
}

}  // namespace
