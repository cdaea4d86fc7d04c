// Filters: `op.value` on a column, `not.` negation, and nested or/and groups with quoted values.
#include <array>
#include <string>
#include <utility>

#include "rest/parse/cursor.hpp"
#include "rest/parse/parse.hpp"
#include "rest/parse/syntax_error.hpp"

namespace rest::parse {
namespace {

// read_operator looks names up here by exact, case-sensitive match; any name not listed is
// rejected.
constexpr std::array<std::pair<std::string_view, Operator>, 25> operator_names{{
    {"eq", Operator::eq},
    {"neq", Operator::neq},
    {"gt", Operator::gt},
    {"gte", Operator::gte},
    {"lt", Operator::lt},
    {"lte", Operator::lte},
    {"like", Operator::like},
    {"ilike", Operator::ilike},
    {"match", Operator::match},
    {"imatch", Operator::imatch},
    {"in", Operator::in},
    {"is", Operator::is},
    {"isdistinct", Operator::isdistinct},
    {"fts", Operator::fts},
    {"plfts", Operator::plfts},
    {"phfts", Operator::phfts},
    {"wfts", Operator::wfts},
    {"cs", Operator::cs},
    {"cd", Operator::cd},
    {"ov", Operator::ov},
    {"sl", Operator::sl},
    {"sr", Operator::sr},
    {"nxl", Operator::nxl},
    {"nxr", Operator::nxr},
    {"adj", Operator::adj},
}};

bool is_text_search(Operator op) {
    return op == Operator::fts || op == Operator::plfts || op == Operator::phfts ||
           op == Operator::wfts;
}

// Reads `[not.]op[(config)].` into `f`; returns an error text or "".
std::string read_operator(Cursor& in, Filter& f) {
    // A leading not. is taken before the name, so not.eq.5 gives eq, negated, with the value 5.
    f.negated = in.take("not.");
    std::string name;
    // The name runs up to '.', '(' or the end of the text.
    while (!in.done() && in.peek() != '.' && in.peek() != '(') {
        name.push_back(in.next());
    }
    bool known = false;
    for (const auto& [n, op] : operator_names) {
        if (n == name) {
            f.op = op;
            known = true;
        }
    }
    if (!known) {
        // Long names are cut to 40 characters in the message.
        return "unknown operator \"" + name.substr(0, 40) + "\"";
    }
    // Only the four text-search operators accept a configuration: fts(english).cat gives the
    // config english and the value cat, and the take below consumes everything through the ')'.
    if (in.take("(")) {
        const std::size_t close = in.rest().find(')');
        if (!is_text_search(f.op) || close == std::string_view::npos) {
            return "unexpected \"(\" after the operator";
        }
        f.config = std::string(in.rest().substr(0, close));
        in.take(in.rest().substr(0, close + 1));
    }
    // The dot after the operator is required even when the operand is empty.
    if (!in.take(".")) {
        return "expected \".\" after the operator";
    }
    return {};
}

// Items of a list body `a,"b,c",d` up to the closing ')'; false when malformed.
bool read_list(Cursor& in, std::vector<std::string>& items) {
    // An immediate ')' gives an empty list.
    if (in.take(")")) {
        return true;
    }
    do {
        // Quoted items may hold commas and parentheses: a,"b,c",d) gives a, b,c and d.
        if (in.peek() == '"') {
            auto q = in.quoted();
            if (!q) {
                return false;
            }
            items.push_back(std::move(*q));
        } else {
            std::string item;
            while (!in.done() && in.peek() != ',' && in.peek() != ')') {
                // Bare items end at ',' or ')' and may not contain '(' or '"'; an empty item, as
                // in (a,), is kept as "".
                if (in.peek() == '(' || in.peek() == '"') {
                    return false;
                }
                item.push_back(in.next());
            }
            items.push_back(std::move(item));
        }
    } while (in.take(","));
    // The list must close with ')'; running out of text fails.
    return in.take(")");
}

// Normalises the operand once it is read: `is` keywords and `*` wildcards.
std::string finish_operand(Filter& f) {
    // is values are lowercased (ASCII only) and must be one of the five keywords, so NULL is
    // stored as null.
    if (f.op == Operator::is) {
        std::string lower;
        for (char c : f.value) {
            lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
        }
        if (lower != "null" && lower != "not_null" && lower != "true" && lower != "false" &&
            lower != "unknown") {
            return "\"is\" takes null, not_null, true, false or unknown";
        }
        f.value = std::move(lower);
    }
    // like and ilike patterns turn every * into %, so *son becomes %son.
    if (f.op == Operator::like || f.op == Operator::ilike) {
        for (char& c : f.value) {
            c = c == '*' ? '%' : c;
        }
    }
    return {};
}

// Recursive-descent parser over one logic value; it keeps the original text for error messages and
// a cursor over that text.
class LogicParser {
public:
    explicit LogicParser(std::string_view text) : text_(text), in_(text) {}

    // `(item,item,…)`, the group's kind already known.
    core::Result<Filter> group(Filter::Kind kind, bool negated, std::size_t depth) {
        // parse_logic starts at depth 1 and each nested or/and adds one, so at most max_depth
        // levels are accepted.
        if (depth > max_depth) {
            return fail("logic tree is nested too deeply");
        }
        Filter f;
        f.kind = kind;
        f.negated = negated;
        if (!in_.take("(")) {
            return fail("expected \"(\"");
        }
        do {
            auto child = item(depth);
            if (!child) {
                return child.error();
            }
            f.children.push_back(std::move(*child));
        } while (in_.take(","));
        if (!in_.take(")")) {
            return fail("expected \")\" or \",\"");
        }
        return f;
    }

    bool done() const { return in_.done(); }

    // The column in the message is the cursor's position, counted from 1, at the time of the
    // error.
    core::Error fail(std::string details) const {
        return syntax_error(
            "logic tree", text_,
            std::move(details) + " at column " + std::to_string(in_.position() + 1));
    }

private:
    core::Result<Filter> item(std::size_t depth) {
        const bool negated = in_.take("not.");
        // or and and count as groups only when '(' follows directly, so a column named or still
        // parses as a condition.
        if (in_.rest().starts_with("or(") && in_.take("or")) {
            return group(Filter::Kind::any, negated, depth + 1);
        }
        if (in_.rest().starts_with("and(") && in_.take("and")) {
            return group(Filter::Kind::all, negated, depth + 1);
        }
        Filter f;
        auto column = in_.name();
        if (!column || !in_.take(".")) {
            return fail("expected \"column.operator.value\"");
        }
        f.column = std::move(*column);
        if (auto problem = read_operator(in_, f); !problem.empty()) {
            return fail(problem);
        }
        // The item's negation and the operator's negation combine as exclusive-or, so
        // not.a.not.eq.1 cancels out to a plain eq.
        f.negated = f.negated != negated;
        if (auto problem = operand(f); !problem.empty()) {
            return fail(problem);
        }
        if (auto problem = finish_operand(f); !problem.empty()) {
            return fail(problem);
        }
        return f;
    }

    // A quoted value, an `in` list, a `{…}` array or bare text up to ',' or ')'.
    std::string operand(Filter& f) {
        // Inside a logic tree an in list follows the same rules as in a plain filter, but more
        // items may follow it.
        if (f.op == Operator::in) {
            return in_.take("(") && read_list(in_, f.values) ? "" : "expected a list \"(a,b)\"";
        }
        if (in_.peek() == '"') {
            auto q = in_.quoted();
            if (!q) {
                return "unterminated quoted value";
            }
            f.value = std::move(*q);
            return {};
        }
        // A value that starts with '{' is read through its closing '}', so the commas in {1,2}
        // stay in the value; otherwise a bare value ends at ',' or ')'.
        const bool braces = in_.peek() == '{';
        while (!in_.done()) {
            const char c = in_.peek();
            if (!braces && (c == ',' || c == ')')) {
                break;
            }
            f.value.push_back(in_.next());
            if (braces && c == '}') {
                break;
            }
        }
        return {};
    }

    std::string_view text_;
    Cursor in_;
};

}  // namespace

// The operand is the whole text after the operator, verbatim and unquoted, except for in lists,
// which must end the value.
core::Result<Filter> parse_filter(std::string_view column, std::string_view value) {
    Filter f;
    f.column = std::string(column);
    Cursor in(value);
    if (auto problem = read_operator(in, f); !problem.empty()) {
        return syntax_error("filter", value, problem);
    }
    if (f.op == Operator::in) {
        if (!in.take("(") || !read_list(in, f.values) || !in.done()) {
            return syntax_error("filter", value, "expected a list \"(a,b)\"");
        }
    } else {
        f.value = std::string(in.rest());
    }
    if (auto problem = finish_operand(f); !problem.empty()) {
        return syntax_error("filter", value, problem);
    }
    return f;
}

core::Result<Filter> parse_logic(std::string_view key, std::string_view value) {
    // The key decides the group kind: or and not.or give any, and every other key gives all.
    const bool negated = key.starts_with("not.");
    const std::string_view kind = negated ? key.substr(4) : key;
    LogicParser parser(value);
    auto f = parser.group(kind == "or" ? Filter::Kind::any : Filter::Kind::all, negated, 1);
    // A valid group followed by more text, such as (a.eq.1)x, is rejected.
    if (f && !parser.done()) {
        return parser.fail("unexpected text after \")\"");
    }
    return f;
}

// Counts leaf conditions only, since groups add nothing themselves: or(a.eq.1,and(b.eq.2,c.eq.3))
// counts 3.
std::size_t condition_count(const Filter& filter) {
    if (filter.kind == Filter::Kind::condition) {
        return 1;
    }
    std::size_t n = 0;
    for (const auto& c : filter.children) {
        n += condition_count(c);
    }
    return n;
}

}  // namespace rest::parse
