// The modifiers of the URL grammar: `order`, and column lists for `columns` and `on_conflict`.
#include <string>

#include "rest/parse/cursor.hpp"
#include "rest/parse/parse.hpp"
#include "rest/parse/syntax_error.hpp"

namespace rest::parse {

// Reads comma-separated terms, each a column name followed by any number of dot-separated flags.
// Later flags override earlier ones, so "age.desc.asc" ends up ascending. A flag that is never
// given keeps OrderTerm's default.
core::Result<std::vector<OrderTerm>> parse_order(std::string_view text) {
    std::vector<OrderTerm> terms;
    Cursor in(text);
    do {
        auto column = in.name();
        if (!column) {
            return syntax_error("order", text, "expected a column name");
        }
        OrderTerm term;
        term.column = std::move(*column);
        while (in.take(".")) {
            if (in.take("asc")) {
                term.descending = false;
            } else if (in.take("desc")) {
                term.descending = true;
            } else if (in.take("nullsfirst")) {
                term.nulls_first = true;
            } else if (in.take("nullslast")) {
                term.nulls_first = false;
            } else {
                return syntax_error("order", text, "expected asc, desc, nullsfirst or nullslast");
            }
        }
        terms.push_back(std::move(term));
    } while (in.take(","));
    // Once a term is not followed by a comma, any text left over is an error naming its first
    // character; "a.desc;b" fails at ";".
    if (!in.done()) {
        return syntax_error("order", text, "unexpected \"" + std::string(1, in.peek()) + "\"");
    }
    return terms;
}

// Uses the same comma loop as parse_order but without flags. Duplicate names are kept, and the
// loop needs at least one name before it accepts a comma.
core::Result<std::vector<std::string>> parse_column_list(std::string_view text) {
    std::vector<std::string> names;
    Cursor in(text);
    do {
        auto name = in.name();
        if (!name) {
            return syntax_error("column list", text, "expected a column name");
        }
        names.push_back(std::move(*name));
    } while (in.take(","));
    if (!in.done()) {
        return syntax_error("column list", text,
                            "unexpected \"" + std::string(1, in.peek()) + "\"");
    }
    return names;
}

}  // namespace rest::parse
