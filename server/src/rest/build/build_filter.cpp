// Filters to SQL: every operand a bind parameter, columns quoted from the schema cache.
#include <string>

#include "rest/build/build.hpp"

namespace rest::build {
namespace {

using parse::Operator;

// Turns a bound filter tree into a SQL boolean expression over a given row alias. A leaf becomes
// one comparison whose operand goes through Sql::param, with the column passed through column_ref.
// An all or any group becomes a parenthesised AND or OR of its children, built recursively, and
// NOT wraps any negated node. The text-search operators choose a tsquery function by variant and
// may pass a configuration as a regconfig parameter. and_all joins finished conditions for callers
// that build WHERE clauses.
const char* text_search_function(Operator op) {
    switch (op) {
        case Operator::plfts:
            return "pg_catalog.plainto_tsquery";
        case Operator::phfts:
            return "pg_catalog.phraseto_tsquery";
        case Operator::wfts:
            return "pg_catalog.websearch_to_tsquery";
        default:
            return "pg_catalog.to_tsquery";
    }
}

// Each branch calls sql.param as it builds the text, so parameter numbers follow the order in
// which the text appears.
std::string comparison(Sql& sql, const parse::Filter& f, const std::string& col) {
    switch (f.op) {
        case Operator::eq:
            return col + " = " + sql.param(f.value);
        case Operator::neq:
            return col + " <> " + sql.param(f.value);
        case Operator::gt:
            return col + " > " + sql.param(f.value);
        case Operator::gte:
            return col + " >= " + sql.param(f.value);
        case Operator::lt:
            return col + " < " + sql.param(f.value);
        case Operator::lte:
            return col + " <= " + sql.param(f.value);
        case Operator::like:
            return col + " LIKE " + sql.param(f.value);
        case Operator::ilike:
            return col + " ILIKE " + sql.param(f.value);
        case Operator::match:
            return col + " ~ " + sql.param(f.value);
        case Operator::imatch:
            return col + " ~* " + sql.param(f.value);
        case Operator::in:
            // The whole list goes in as one array parameter made by array_literal, so `in` with
            // three values still adds a single parameter.
            return col + " = ANY(" + sql.param(array_literal(f.values)) + ")";
        case Operator::isdistinct:
            return col + " IS DISTINCT FROM " + sql.param(f.value);
        case Operator::cs:
            return col + " @> " + sql.param(f.value);
        case Operator::cd:
            return col + " <@ " + sql.param(f.value);
        case Operator::ov:
            return col + " && " + sql.param(f.value);
        case Operator::sl:
            return col + " << " + sql.param(f.value);
        case Operator::sr:
            return col + " >> " + sql.param(f.value);
        case Operator::nxl:
            return col + " &< " + sql.param(f.value);
        case Operator::nxr:
            return col + " &> " + sql.param(f.value);
        case Operator::adj:
            return col + " -|- " + sql.param(f.value);
        // `is` binds no parameter. Only null, not_null, true and false are recognised; any other
        // value gives IS UNKNOWN.
        case Operator::is:
            if (f.value == "null") {
                return col + " IS NULL";
            }
            if (f.value == "not_null") {
                return col + " IS NOT NULL";
            }
            return col + (f.value == "true"    ? " IS TRUE"
                          : f.value == "false" ? " IS FALSE"
                                               : " IS UNKNOWN");
        case Operator::fts:
        case Operator::plfts:
        case Operator::phfts:
        case Operator::wfts: {
            // The configuration is bound before the query text, which matches their order in the
            // function call.
            std::string args = f.config.empty() ? "" : sql.param(f.config) + "::regconfig, ";
            return col + " @@ " + text_search_function(f.op) + "(" + args + sql.param(f.value) +
                   ")";
        }
    }
    // Reached only for an operator outside the cases above; the filter then matches no rows.
    return "false";
}

}  // namespace

std::string filter_sql(Sql& sql, const parse::Filter& f, const std::string& alias) {
    std::string text;
    if (f.kind == parse::Filter::Kind::condition) {
        text = comparison(sql, f, column_ref(alias, f.column));
    } else {
        // A group of kind all joins with AND; every other group kind joins with OR.
        const char* glue = f.kind == parse::Filter::Kind::all ? " AND " : " OR ";
        text = "(";
        for (std::size_t i = 0; i < f.children.size(); ++i) {
            // The recursion shares `sql`, so nested operands keep numbering after their siblings.
            // Two children give "(x OR y)".
            text += (i == 0 ? "" : glue) + filter_sql(sql, f.children[i], alias);
        }
        text += ")";
    }
    return f.negated ? "NOT (" + text + ")" : text;
}

// An empty list gives "", which callers test to leave out WHERE.
std::string and_all(const std::vector<std::string>& conditions) {
    std::string out;
    for (const auto& c : conditions) {
        out += (out.empty() ? "" : " AND ") + c;
    }
    return out;
}

}  // namespace rest::build
