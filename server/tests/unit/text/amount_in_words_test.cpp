// Amount in words against the shared table the frontend's rule is tested with.
#include "text/amount_in_words.hpp"

#include <gtest/gtest.h>

#include "shared_cases.hpp"

namespace {

TEST(AmountInWords, MatchesEverySharedCase) {
    const auto cases = text_test::shared_cases("amount_in_words");
    ASSERT_GE(cases.size(), 20u);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.dump());
        EXPECT_EQ(text::amount_in_words(entry.at("amount").get<double>()), entry.at("words"));
    }
}

TEST(AmountInWords, RoundsAFloatBuiltHalfUp) {
    // 1.005 × 1000 is 1004.9999999999999 in binary; the half still rounds up.
    EXPECT_EQ(text::amount_in_words(1.005 * 1000), "One Thousand Five Rupees Only");
}

}  // namespace
