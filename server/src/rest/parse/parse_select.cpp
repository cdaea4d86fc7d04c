// The `select` grammar: columns, aliases, casts and embedded relations with hints.
#include <string>

#include "rest/parse/cursor.hpp"
#include "rest/parse/parse.hpp"
#include "rest/parse/syntax_error.hpp"

namespace rest::parse {
namespace {

// A recursive-descent parser over one Cursor. list reads comma-separated items at one nesting
// level, and one reads a single item, calling back into list with depth plus one for an embed's
// parenthesised children.
class SelectParser {
public:
    explicit SelectParser(std::string_view text) : text_(text), in_(text) {}

    core::Result<std::vector<SelectItem>> run() {
        auto items = list(0);
        if (!items) {
            return items.error();
        }
        if (!in_.done()) {
            return fail("unexpected \"" + std::string(1, in_.peek()) + "\"");
        }
        return items;
    }

private:
    // Positions are reported one-based: cursor position 0 shows as column 1.
    core::Error fail(std::string details) const {
        return syntax_error(
            "select parameter", text_,
            std::move(details) + " at column " + std::to_string(in_.position() + 1));
    }

    // Depth 0 is the top level and each "(" adds one. Nesting beyond max_depth fails before
    // anything at that level is read.
    core::Result<std::vector<SelectItem>> list(std::size_t depth) {
        if (depth > max_depth) {
            return fail("embedding is nested too deeply");
        }
        std::vector<SelectItem> items;
        do {
            auto item = one(depth);
            if (!item) {
                return item.error();
            }
            items.push_back(std::move(*item));
        } while (in_.take(","));
        return items;
    }

    core::Result<SelectItem> one(std::size_t depth) {
        SelectItem item;
        if (in_.take("*")) {
            item.kind = SelectItem::Kind::star;
            return item;
        }
        auto first = in_.name();
        if (!first) {
            return fail("expected a column name");
        }
        item.name = std::move(*first);
        // A lone ":" means alias:name, while "::" starts a cast, so "a:b::text" gives alias a,
        // name b and cast text.
        if (in_.peek() == ':' && !in_.rest().starts_with("::")) {
            in_.take(":");
            auto second = in_.name();
            if (!second) {
                return fail("expected a column name after the alias");
            }
            item.alias = std::move(item.name);
            item.name = std::move(*second);
        }
        // A cast ends the item. A hint or "(" after it is left unread and later fails as an
        // unexpected character.
        if (in_.take("::")) {
            auto cast = in_.name();
            if (!cast) {
                return fail("expected a type after \"::\"");
            }
            item.cast = std::move(*cast);
            return item;
        }
        // Hints may repeat. "inner" sets the flag, "left" is accepted and changes nothing, and any
        // other name becomes the hint, with the last one winning.
        while (in_.take("!")) {
            auto hint = in_.name();
            if (!hint) {
                return fail("expected a hint after \"!\"");
            }
            if (*hint == "inner") {
                item.inner = true;
            } else if (*hint != "left") {
                item.hint = std::move(*hint);
            }
        }
        if (in_.take("(")) {
            item.kind = SelectItem::Kind::embed;
            // "()" is an embed with no children.
            if (!in_.take(")")) {
                auto children = list(depth + 1);
                if (!children) {
                    return children.error();
                }
                item.children = std::move(*children);
                if (!in_.take(")")) {
                    return fail("expected \")\"");
                }
            }
        } else if (item.inner || !item.hint.empty()) {
            // A hint or !inner without "(" is rejected. "col!left" still passes as a plain column
            // because "left" sets neither field.
            return fail("expected \"(\" after an embed hint");
        }
        return item;
    }

    std::string_view text_;
    Cursor in_;
};

}  // namespace

core::Result<std::vector<SelectItem>> parse_select(std::string_view text) {
    return SelectParser(text).run();
}

}  // namespace rest::parse
