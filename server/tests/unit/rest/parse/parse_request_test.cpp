// URL and headers to ApiRequest: the parts of the grammar the golden cases cannot show.
#include <gtest/gtest.h>

#include "../fixture_schema.hpp"
#include "rest/parse/parse.hpp"

namespace {

using rest::parse::ApiRequest;
using rest::parse::Filter;
using rest::parse::Operator;
using rest::testing::make_request;

http::Request get(std::string query, http::Headers headers = {}) {
    return make_request("GET", "/rest/v1/patients", std::move(query), "", std::move(headers));
}

// A failed parse is recorded by EXPECT, and an empty ApiRequest is returned so the test can go on
// to its own assertions.
ApiRequest parsed(const http::Request& r) {
    auto result = rest::parse::parse_request(r);
    EXPECT_TRUE(result) << (result ? "" : result.error().message);
    return result ? *result : ApiRequest{};
}

TEST(ParseFilter, AcceptsQuotedValuesInsideOr) {
    // Inside `or=(…)` a quoted value may hold commas, parentheses and the escapes `\"` and `\\`,
    // and `%25` is decoded to `%`. So `"%25a,b(c)%25"` reads as `%a,b(c)%`. `7` is unquoted.
    const auto r = parsed(get("or=(name.ilike.\"%25a,b(c)%25\",phone.eq.\"x\\\"y\\\\z\",id.eq.7)"));
    // The whole or-group is a single filter of kind any, with one child per condition.
    ASSERT_EQ(r.scopes[0].filters.size(), 1u);
    const Filter& any = r.scopes[0].filters[0];
    EXPECT_EQ(any.kind, Filter::Kind::any);
    ASSERT_EQ(any.children.size(), 3u);
    EXPECT_EQ(any.children[0].value, "%a,b(c)%");
    EXPECT_EQ(any.children[0].op, Operator::ilike);
    EXPECT_EQ(any.children[1].value, "x\"y\\z");
    EXPECT_EQ(any.children[2].value, "7");
}

TEST(ParseFilter, ReadsListsNegationAndWildcards) {
    // `not.` sets negated. `%22b,c%22` decodes to a quoted item, so `b,c` stays one list element.
    // `*` in like becomes `%`, and `is.NULL` is lowercased to `null`.
    const auto r = parsed(get("status=not.in.(a,%22b,c%22)&name=like.*ra*&phone=is.NULL"));
    const auto& f = r.scopes[0].filters;
    ASSERT_EQ(f.size(), 3u);
    EXPECT_TRUE(f[0].negated);
    EXPECT_EQ(f[0].values, (std::vector<std::string>{"a", "b,c"}));
    EXPECT_EQ(f[1].value, "%ra%");
    EXPECT_EQ(f[2].value, "null");
}

TEST(ParseFilter, KeepsTopLevelValuesLiteral) {
    // Outside logic trees quotes and commas are part of the value.
    const auto r = parsed(get("name=eq.%22a,b%22"));
    EXPECT_EQ(r.scopes[0].filters[0].value, "\"a,b\"");
}

TEST(ParseSelect, ReadsEmbedsWithAliasesHintsAndInner) {
    // `alias:name` gives the alias, `!inner` sets the inner flag, and any other text after `!`
    // becomes the hint.
    const auto r = parsed(get("select=*,p:patients!inner(name,phone),doctors!fk_x(name)"));
    ASSERT_EQ(r.select.size(), 3u);
    EXPECT_EQ(r.select[0].kind, rest::parse::SelectItem::Kind::star);
    EXPECT_EQ(r.select[1].alias, "p");
    EXPECT_EQ(r.select[1].name, "patients");
    EXPECT_TRUE(r.select[1].inner);
    EXPECT_EQ(r.select[1].children.size(), 2u);
    EXPECT_EQ(r.select[2].hint, "fk_x");
}

TEST(ParseRequest, ScopesEmbeddedFiltersOrderAndLimit) {
    // The `appointments.` prefix moves filters, order and limit into a second scope with that
    // path, while scope 0, the root, still exists. Its two filters are the eq and the or-group.
    const auto r =
        parsed(get("appointments.patient_id=eq.X&appointments.order=date.desc"
                   "&appointments.limit=2&appointments.or=(a.eq.1)"));
    ASSERT_EQ(r.scopes.size(), 2u);
    EXPECT_EQ(r.scopes[1].path, std::vector<std::string>{"appointments"});
    EXPECT_EQ(r.scopes[1].filters.size(), 2u);
    EXPECT_TRUE(r.scopes[1].order[0].descending);
    EXPECT_EQ(r.scopes[1].limit, 2);
}

TEST(ParseHeaders, ReadsPreferAcceptAndRange) {
    // Two prefer headers are merged, and one header may hold comma-separated preferences. The
    // object accept type sets single_object. Range `10-19` is inclusive, giving offset 10 and
    // limit 19 - 10 + 1 = 10, which replaces the query's limit of 50.
    const auto r = parsed(get("limit=50", {{"prefer", "return=representation, count=exact"},
                                           {"prefer", "resolution=merge-duplicates"},
                                           {"accept", "application/vnd.pgrst.object+json"},
                                           {"range", "10-19"}}));
    EXPECT_EQ(r.prefer.return_mode, rest::parse::ReturnMode::representation);
    EXPECT_EQ(r.prefer.count, rest::parse::CountMode::exact);
    EXPECT_EQ(r.prefer.resolution, rest::parse::Resolution::merge_duplicates);
    EXPECT_TRUE(r.single_object);
    EXPECT_EQ(r.scopes[0].offset, 10);
    EXPECT_EQ(r.scopes[0].limit, 10);
}

TEST(ParsePayload, CollectsKeysOfEveryArrayElement) {
    // Keys are gathered across all elements in first-seen order: `a` from the first object, then
    // `b`.
    auto r = make_request("POST", "/rest/v1/patients", "", R"([{"a":1},{"b":2,"a":3}])");
    const auto p = parsed(r);
    EXPECT_EQ(p.payload.shape, rest::parse::Payload::Shape::array);
    EXPECT_EQ(p.payload.keys, (std::vector<std::string>{"a", "b"}));
}

TEST(ParsePayload, RejectsMalformedUtf8AndNonObjects) {
    // An invalid UTF-8 byte, an array of non-objects, a bare string and an empty body all give
    // PGRST102.
    for (const std::string body : {"{\"name\":\"\xff\"}", "[1,2]", "\"x\"", ""}) {
        auto r = rest::parse::parse_request(make_request("POST", "/rest/v1/p", "", body));
        ASSERT_FALSE(r) << body;
        EXPECT_EQ(r.error().code, "PGRST102") << body;
    }
}

TEST(ParseRequest, TakesQueryArgumentsOfGetCallsApart) {
    // On a GET to an `/rpc/` path, ordinary query arguments become call parameters, while `limit`
    // still applies to the root scope.
    auto r = make_request("GET", "/rest/v1/rpc/search", "q=ram&limit=3", "");
    const auto p = parsed(r);
    EXPECT_TRUE(p.rpc);
    ASSERT_EQ(p.call_params.size(), 1u);
    EXPECT_EQ(p.call_params[0].first, "q");
    EXPECT_EQ(p.scopes[0].limit, 3);
}

}  // namespace
