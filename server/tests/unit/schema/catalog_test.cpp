// The catalogue JSON to the schema cache: what each function's result looks like.
#include <gtest/gtest.h>

#include "../rest/fixture_schema.hpp"

namespace {

// Each function name must resolve to exactly one entry; scalar, scalars and none shapes report
// zero result columns.
TEST(SchemaFromCatalog, DerivesFunctionShapesAndDefaults) {
    const auto& s = rest::testing::fixture_schema();
    struct Row {
        std::string name;
        schema::ReturnShape shape;
        std::size_t columns;
    };
    for (const auto& row : std::vector<Row>{{"clinic_role", schema::ReturnShape::scalar, 0},
                                            {"search_patients", schema::ReturnShape::rows, 6},
                                            {"day_summary", schema::ReturnShape::rows, 2},
                                            {"booking_info", schema::ReturnShape::row, 3},
                                            {"record_event", schema::ReturnShape::none, 0},
                                            {"tag_list", schema::ReturnShape::scalars, 0}}) {
        const auto found = s.functions(row.name);
        ASSERT_EQ(found.size(), 1u) << row.name;
        EXPECT_EQ(found[0]->shape, row.shape) << row.name;
        EXPECT_EQ(found[0]->result_columns.size(), row.columns) << row.name;
    }
    // front() is reached only after the loop asserted one match for this name; the first parameter
    // must be supplied and the second may be omitted.
    const auto* search = s.functions("search_patients").front();
    ASSERT_EQ(search->params.size(), 2u);
    EXPECT_FALSE(search->params[0].has_default);
    EXPECT_TRUE(search->params[1].has_default);
}

// table() returns nullptr for an unknown name, column defaults are kept as raw SQL text, and the
// fixture holds six foreign keys.
TEST(SchemaFromCatalog, FindsTablesColumnsAndKeys) {
    const auto& s = rest::testing::fixture_schema();
    ASSERT_NE(s.table("patients"), nullptr);
    EXPECT_EQ(s.table("nope"), nullptr);
    EXPECT_EQ(s.table("patients")->column("tags")->default_expr, "'{}'::text[]");
    EXPECT_TRUE(s.table("patient_names")->is_view);
    EXPECT_EQ(s.foreign_keys().size(), 6u);
}

// Both broken JSON and well-formed JSON with a wrongly typed field ("name" as a number) are
// refused.
TEST(SchemaFromCatalog, RefusesUnreadableJson) {
    EXPECT_FALSE(schema::schema_from_catalog("{"));
    EXPECT_FALSE(schema::schema_from_catalog(R"({"tables": [{"name": 1}]})"));
}

}  // namespace
