// Rupee texts against the shared table the frontend's money rules are tested with.
#include "text/rupees.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared_cases.hpp"

namespace {

TEST(FormatRupees, MatchesEverySharedCase) {
    const auto cases = text_test::shared_cases("money");
    ASSERT_GE(cases.size(), 20u);
    for (const auto& entry : cases) {
        // case_amount sums "terms" the way code would, so an amount carries the same
        // floating-point error the frontend sees before it is formatted.
        const double amount = text_test::case_amount(entry);
        SCOPED_TRACE(entry.dump());
        EXPECT_EQ(text::format_rupees(amount, text::Decimals::two), entry.at("rupees"));
        EXPECT_EQ(text::format_rupees(amount, text::Decimals::none), entry.at("whole"));
    }
}

TEST(FormatRupees, ReadsNonFiniteAmountsAsZero) {
    // NaN and infinity both print as zero in their own decimal style.
    EXPECT_EQ(text::format_rupees(std::nan(""), text::Decimals::two), "₹0.00");
    EXPECT_EQ(text::format_rupees(std::numeric_limits<double>::infinity(), text::Decimals::none),
              "₹0");
}

// The last three digits form one group and the rest go in pairs: "1234567" gives "567", then "34",
// then "12", so "12,34,567"; empty input stays empty.
TEST(GroupIndian, GroupsThreeThenPairs) {
    EXPECT_EQ(text::group_indian(""), "");
    EXPECT_EQ(text::group_indian("999"), "999");
    EXPECT_EQ(text::group_indian("1000"), "1,000");
    EXPECT_EQ(text::group_indian("12345"), "12,345");
    EXPECT_EQ(text::group_indian("123456"), "1,23,456");
    EXPECT_EQ(text::group_indian("1234567"), "12,34,567");
}

}  // namespace
