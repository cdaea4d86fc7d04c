// Reading a visibility batch's answer, and keeping its input out of the SQL text.
#include "realtime/visibility.hpp"

#include <gtest/gtest.h>

namespace {

using Lists = std::vector<std::vector<std::size_t>>;

// The answer holds one semicolon-separated list per subscriber, each a comma-separated list of row
// indexes. Empty entries, non-numbers, negatives, trailing garbage and indexes of 2 or more are
// dropped. Lists beyond the third are ignored, and missing ones come back empty, as `""` giving
// three empty lists shows.
TEST(VisibleRows, ReadsOneListPerSubscriberAndDropsWhatIsOutOfRange) {
    struct Case {
        std::string_view answer;
        Lists lists;
    };
    for (const auto& c : std::vector<Case>{{"", {{}, {}, {}}},
                                           {"0;0,1;1", {{0}, {0, 1}, {1}}},
                                           {";;1", {{}, {}, {1}}},
                                           {"0,2;1", {{0}, {1}, {}}},
                                           {"1,,x,-1,1a;0;1;0", {{1}, {0}, {1}}}}) {
        // The call covers three subscribers and two rows, so only row indexes 0 and 1 are kept.
        EXPECT_EQ(realtime::visible_rows(c.answer, 3, 2), c.lists) << c.answer;
    }
}

TEST(VisibilityBatch, PassesTheRowsAndClaimsAsDataNeverAsSqlText) {
    // The hostile text is placed both in a row value and in a claim.
    const std::string hostile = "'); drop table x; --";
    auto statements = realtime::visibility_batch("\"public\".\"t\"", {{{"note", hostile}}},
                                                 {R"({"sub":"a"})", hostile});
    // The batch has three statements, and none may contain the hostile text. The rows and claims
    // travel as JSON in the first statement's first parameter.
    ASSERT_EQ(statements.size(), 3u);
    for (const auto& statement : statements) {
        EXPECT_EQ(statement.text.find(hostile), std::string::npos);
    }
    auto input = nlohmann::json::parse(*statements[0].params.at(0));
    EXPECT_EQ(input["rows"][0]["note"], hostile);
    EXPECT_EQ(input["claims"], nlohmann::json({R"({"sub":"a"})", hostile}));
}

}  // namespace
