// The bound plan: a request whose names were all found in the schema cache, ready for SQL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rest/parse/api_request.hpp"
#include "schema/schema.hpp"

namespace rest::bind {

/// One output field of a node.
struct Field {
    enum class Kind { all, column, embed };
    Kind kind = Kind::all;
    std::string column;     // column: its name
    std::string key;        // output key when it differs from the column name
    std::string cast;       // SQL type to cast to; empty for none
    std::size_t embed = 0;  // embed: index in Node::embeds
};

/// Rows of one relation with the fields, filters and paging asked for them.
struct Node {
    std::string table;
    std::vector<Field> fields;
    std::vector<parse::Filter> filters;  // and-ed; every column checked
    std::vector<parse::OrderTerm> order;
    std::optional<std::int64_t> limit;
    std::int64_t offset = 0;
    std::vector<Node> embeds;
    // Embedded nodes only:
    std::string key;      // output key in the parent
    bool to_one = false;  // many-to-one: an object (or null) instead of an array
    bool inner = false;   // parent rows need at least one matching row here
    std::vector<std::pair<std::string, std::string>> join;  // (own column, parent column)
};

enum class Kind { read, insert, update, remove, call };

/// A column written by an insert or update; `fallback` is its default for absent keys.
struct WriteColumn {
    std::string name;
    std::string fallback;
};

struct Write {
    std::vector<WriteColumn> columns;
    std::vector<std::string> conflict;  // upsert target columns
    parse::Resolution resolution = parse::Resolution::none;
};

struct Call {
    std::string function;
    std::vector<schema::Param> args;  // the arguments sent, in the function's order
    bool whole_body = false;          // the body is args[0], the single unnamed json argument
    schema::ReturnShape shape = schema::ReturnShape::scalar;
};

/// Everything build and respond need.
struct Plan {
    Kind kind = Kind::read;
    Node node;  // read: the target; writes: the returned rows; calls: the result rows
    Write write;
    Call call;
    std::string body;  // JSON argument of writes and calls
    bool head = false;
    bool single = false;
    bool strip_nulls = false;
    bool representation = false;  // writes: answer with the rows
    bool count = false;
    bool read_only = false;
    std::vector<std::string> applied;  // Preference-Applied entries
};

}  // namespace rest::bind
