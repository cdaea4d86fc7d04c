// What a REST request asks for, read from its URL, headers and body, before any schema lookup.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rest::parse {

/// What the request does with its target.
enum class Action { read, insert, update, remove, call };

/// Filter operators of the URL grammar.
enum class Operator {
    eq,
    neq,
    gt,
    gte,
    lt,
    lte,
    like,
    ilike,
    match,
    imatch,
    in,
    is,
    isdistinct,
    fts,
    plfts,
    phfts,
    wfts,
    cs,
    cd,
    ov,
    sl,
    sr,
    nxl,
    nxr,
    adj,
};

/// One filter: a condition on a column, or an and/or group of filters.
struct Filter {
    enum class Kind { condition, all, any };
    Kind kind = Kind::condition;
    bool negated = false;
    std::string column;               // condition only
    Operator op = Operator::eq;       // condition only
    std::string value;                // the operand; `like` patterns already have * as %
    std::vector<std::string> values;  // the list of `in`
    std::string config;               // text search configuration of fts operators
    std::vector<Filter> children;     // all/any only
};

/// One entry of `select`: `*`, a column, or an embedded relation with its own entries.
struct SelectItem {
    enum class Kind { star, column, embed };
    Kind kind = Kind::column;
    std::string name;    // column or relation name
    std::string alias;   // output key when renamed
    std::string cast;    // `::type` of a column
    std::string hint;    // `!fk_or_column` disambiguation of an embed
    bool inner = false;  // `!inner`: parent rows need a matching embedded row
    std::vector<SelectItem> children;
};

/// One `order` term.
struct OrderTerm {
    std::string column;
    bool descending = false;
    std::optional<bool> nulls_first;
};

/// Filters, order and paging that apply to the rows of one embedded path ("" is the target).
struct Scope {
    std::vector<std::string> path;  // embed names from the target down
    std::vector<Filter> filters;    // and-ed
    std::vector<OrderTerm> order;
    std::optional<std::int64_t> limit;
    std::int64_t offset = 0;
};

enum class ReturnMode { unspecified, minimal, representation, headers_only };
enum class CountMode { none, exact, planned, estimated };
enum class Resolution { none, merge_duplicates, ignore_duplicates };

/// The recognised parts of the `Prefer` header.
struct Preferences {
    ReturnMode return_mode = ReturnMode::unspecified;
    CountMode count = CountMode::none;
    Resolution resolution = Resolution::none;
    bool missing_default = false;
};

/// The JSON body: its shape, its keys in first-seen order, and its text.
struct Payload {
    enum class Shape { none, object, array };
    Shape shape = Shape::none;
    std::vector<std::string> keys;
    std::string text;
};

/// A parsed request, ready to be bound to the schema cache.
struct ApiRequest {
    Action action = Action::read;
    bool head = false;
    bool rpc = false;
    std::string target;              // table, view or function name
    std::vector<SelectItem> select;  // empty means `*`
    bool select_given = false;
    std::vector<Scope> scopes;  // scopes[0] is the target itself
    std::optional<std::vector<std::string>> on_conflict;
    std::optional<std::vector<std::string>> columns;
    Preferences prefer;
    bool single_object = false;  // Accept: application/vnd.pgrst.object+json
    bool strip_nulls = false;    // Accept: ...;nulls=stripped
    Payload payload;
    /// Query parameters of a GET/HEAD call that are not modifiers: arguments or filters,
    /// which only the function's signature can tell apart.
    std::vector<std::pair<std::string, std::string>> call_params;
};

}  // namespace rest::parse
