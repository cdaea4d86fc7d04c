// Result rows to responses: statuses, Content-Range and the single-object error.
#include "rest/respond/respond.hpp"

#include <gtest/gtest.h>

#include "rest/build/build.hpp"

namespace {

using rest::bind::Kind;
using rest::bind::Plan;

// Builds the single-row result that respond reads, with columns total, count and body; a nullopt
// total stands for an unknown total and is shown as "*" in Content-Range.
db::Rows envelope(std::optional<std::string> total, std::string count,
                  std::optional<std::string> body) {
    db::Rows rows;
    rows.names = {"total", "count", "body"};
    rows.values.push_back({std::move(total), std::move(count), std::move(body)});
    return rows;
}

// Matches the exact, case-sensitive header name and returns the first value; "(none)" makes a
// missing header fail the comparison with a readable value.
std::string header(const http::Response& r, std::string_view name) {
    for (const auto& [k, v] : r.headers) {
        if (k == name) {
            return v;
        }
    }
    return "(none)";
}

TEST(Respond, SetsStatusAndContentRangeFromCounts) {
    struct Row {
        Kind kind;
        bool representation;
        std::int64_t offset;
        std::optional<std::string> total;
        std::string count;
        unsigned status;
        std::string range;
    };
    const std::vector<Row> table = {
        {Kind::read, false, 0, std::nullopt, "3", 200, "0-2/*"},
        {Kind::read, false, 1, "4", "2", 206, "1-2/4"},
        {Kind::read, false, 0, "2", "2", 200, "0-1/2"},
        {Kind::read, false, 0, "0", "0", 200, "*/0"},
        {Kind::insert, true, 0, std::nullopt, "2", 201, "*/*"},
        {Kind::update, false, 0, "3", "3", 204, "0-2/3"},
        {Kind::remove, true, 0, std::nullopt, "1", 200, "0-0/*"},
    };
    for (const auto& row : table) {
        Plan plan;
        plan.kind = row.kind;
        plan.representation = row.representation;
        plan.node.offset = row.offset;
        const auto r = rest::respond::respond(plan, envelope(row.total, row.count, "[]"));
        // The expected range is streamed with the failure so the failing table row can be told
        // apart.
        EXPECT_EQ(r.status, row.status) << row.range;
        EXPECT_EQ(header(r, "Content-Range"), row.range);
    }
}

// With no result columns, the affected count of 5 stands in for the row count: the range is 0-4/5,
// the status is 204 and the body stays empty.
TEST(Respond, CommandsWithoutRowsUseTheAffectedCount) {
    Plan plan;
    plan.kind = Kind::remove;
    plan.count = true;
    db::Rows rows;
    rows.affected = 5;
    const auto r = rest::respond::respond(plan, rows);
    EXPECT_EQ(r.status, 204u);
    EXPECT_EQ(header(r, "Content-Range"), "0-4/5");
    EXPECT_TRUE(r.body.empty());
}

// Offset 10 lies past a total of 4 with no rows returned, so the range cannot be met.
TEST(Respond, OffsetPastTheEndIsRangeNotSatisfiable) {
    Plan plan;
    plan.node.offset = 10;
    const auto r = rest::respond::respond(plan, envelope("4", "0", "[]"));
    EXPECT_EQ(r.status, 416u);
}

// HEAD still computes Content-Range from the counts (0-6/7) but drops the body "[1]".
TEST(Respond, HeadKeepsHeadersButNoBody) {
    Plan plan;
    plan.head = true;
    const auto r = rest::respond::respond(plan, envelope("7", "7", "[1]"));
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(header(r, "Content-Range"), "0-6/7");
}

// The database error's message carries the single-object marker followed by the row count "3",
// which becomes the details text; a 22P02 error without the marker keeps its own code.
TEST(TranslateError, TurnsTheSingleObjectCheckIntoPgrst116) {
    const auto e = rest::respond::translate_error(
        core::make_error(core::Errc::database, "22P02",
                         "invalid input syntax for type integer: \"" +
                             std::string(rest::build::single_object_marker) + "3\""));
    EXPECT_EQ(e.errc, core::Errc::not_acceptable);
    EXPECT_EQ(e.code, "PGRST116");
    EXPECT_EQ(e.details, "The result contains 3 rows");
    const auto other = rest::respond::translate_error(
        core::make_error(core::Errc::database, "22P02", "invalid input syntax for type uuid"));
    EXPECT_EQ(other.code, "22P02");
}

}  // namespace
