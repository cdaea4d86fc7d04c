// Quoting helpers and the statement accumulator of the build stage.
#include "rest/build/sql.hpp"

namespace rest::build {
namespace {

// Wraps the text in the quote character and doubles each occurrence of it inside, so a"b with '"'
// gives "a""b".
std::string quoted(std::string_view text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        out.push_back(c);
        if (c == quote) {
            out.push_back(c);
        }
    }
    out.push_back(quote);
    return out;
}

}  // namespace

// Placeholders are numbered from 1 by position: the first call returns $1, so the order of params_
// matches the numbers.
std::string Sql::param(std::string value) {
    params_.emplace_back(std::move(value));
    return "$" + std::to_string(params_.size());
}

// Aliases count up from t0 separately for each Sql object.
std::string Sql::alias() { return "t" + std::to_string(aliases_++); }

db::Statement Sql::finish(std::string text) && {
    return db::Statement{std::move(text), std::move(params_)};
}

std::string ident(std::string_view name) { return quoted(name, '"'); }

std::string literal(std::string_view text) { return quoted(text, '\''); }

std::string column_ref(std::string_view alias, std::string_view column) {
    return std::string(alias) + "." + ident(column);
}

std::string qualified(std::string_view name) { return "\"public\"." + ident(name); }

// Quotes each item and backslash-escapes " and \, so a and b"c give {"a","b\"c"}; an empty vector
// gives {}.
std::string array_literal(const std::vector<std::string>& items) {
    std::string out = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += i == 0 ? "\"" : ",\"";
        for (char c : items[i]) {
            if (c == '"' || c == '\\') {
                out.push_back('\\');
            }
            out.push_back(c);
        }
        out.push_back('"');
    }
    return out + "}";
}

}  // namespace rest::build
