// Hostile and random input through parse, bind and build: only 4xx errors, and request text
// never inside the SQL.
#include <gtest/gtest.h>

#include <random>

#include "fixture_schema.hpp"
#include "http/error_response.hpp"
#include "rest/bind/bind.hpp"
#include "rest/build/build.hpp"
#include "rest/parse/parse.hpp"

namespace {

using rest::testing::make_request;

// Runs the pure pipeline; returns the SQL text, or "" after checking the error is a 4xx.
std::string pipeline(const http::Request& request) {
    auto parsed = rest::parse::parse_request(request);
    std::optional<core::Error> error;
    // Result needs an initial value, so plan starts as an empty error; whenever parse succeeds it
    // is replaced by bind's result.
    core::Result<rest::bind::Plan> plan = core::Error{};
    if (!parsed) {
        error = parsed.error();
    } else {
        plan = rest::bind::bind(*parsed, rest::testing::fixture_schema());
        if (!plan) {
            error = plan.error();
        }
    }
    // A parse or bind failure must map to a status from 400 to 499; returning an empty string lets
    // callers tell a refused request from built SQL.
    if (error) {
        const unsigned status = http::status_for_error(*error);
        EXPECT_GE(status, 400u) << request.query << " " << request.body;
        EXPECT_LT(status, 500u) << request.query << " " << request.body << " " << error->message;
        return {};
    }
    return rest::build::build(*plan).text;
}

TEST(HostileInput, KeepsInjectedTextOutOfSql) {
    // The check looks for `DROP` in the SQL. A refused request returns an empty string, so it
    // passes too; only built SQL can fail the check.
    const std::string payload = "x');DROP TABLE patients;--";
    // The payload is tried as a filter value, inside a quoted or-tree and a wildcard, in an
    // in-list, as an fts argument, as a selected column, as an order term and as a column name. A
    // harmless paging query is included as well.
    const std::vector<std::string> queries = {
        "name=eq." + payload,
        "or=(name.eq.\"" + payload + "\",phone.ilike.*" + payload + "*)",
        "status=in.(\"" + payload + "\",b)",
        "name=fts(" + payload + ").x",
        "limit=1&offset=2&order=name.desc",
        "select=id," + payload,
        "order=" + payload,
        payload + "=eq.1",
    };
    for (const auto& q : queries) {
        const std::string sql = pipeline(make_request("GET", "/rest/v1/patients", q, ""));
        EXPECT_EQ(sql.find("DROP"), std::string::npos) << q;
    }
    // An insert body puts the same kind of text into a JSON row.
    const std::string sql =
        pipeline(make_request("POST", "/rest/v1/patients", "", R"([{"name":"x'); DROP"}])"));
    EXPECT_EQ(sql.find("DROP"), std::string::npos);
}

TEST(HostileInput, LongValuesAreParametersNotErrors) {
    // A 10,000-character value must still build SQL, as the non-empty text shows, and must appear
    // only as a parameter.
    const std::string long_value(10000, 'a');
    const std::string sql =
        pipeline(make_request("GET", "/rest/v1/patients", "name=ilike.*" + long_value + "*", ""));
    EXPECT_FALSE(sql.empty());
    EXPECT_EQ(sql.find(long_value), std::string::npos);
}

TEST(HostileInput, TooManyFiltersAreRefused) {
    std::string query;
    // 150 eq filters on one column are refused by parse alone with a 400.
    for (int i = 0; i < 150; ++i) {
        query += "name=eq." + std::to_string(i) + "&";
    }
    auto r = rest::parse::parse_request(make_request("GET", "/rest/v1/patients", query, ""));
    ASSERT_FALSE(r);
    EXPECT_EQ(http::status_for_error(r.error()), 400u);
}

TEST(HostileInput, RandomGrammarSoupNeverCrashesOrAnswers5xx) {
    // The alphabet mixes grammar punctuation with letters from operator names, and each start
    // string steers the generator into one part of the grammar.
    const std::string alphabet = "(),.\"\\*!:%=&;' abcdeinotqrslmpu_0123456789{}[]-";
    const std::vector<std::string> starts = {
        "select=", "or=(",          "name=",       "order=",
        "and=(",   "appointments.", "status=in.(", "select=*,patients("};
    // A fixed seed makes any failing query reproducible. Each of the 4000 rounds builds one query
    // of 0 to 39 random characters.
    std::mt19937 random(20240601);
    for (int i = 0; i < 4000; ++i) {
        std::string query = starts[random() % starts.size()];
        const std::size_t length = random() % 40;
        for (std::size_t k = 0; k < length; ++k) {
            query.push_back(alphabet[random() % alphabet.size()]);
        }
        // Return values are ignored: failures come from the status checks inside pipeline, or from
        // a crash.
        pipeline(make_request("GET", "/rest/v1/appointments", query, ""));
        pipeline(make_request("PATCH", "/rest/v1/appointments", query, "{\"status\":\"x\"}"));
    }
}

}  // namespace
