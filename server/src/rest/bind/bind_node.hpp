// Binding of a select tree and its scoped filters, orders and paging to nodes.
#pragma once

#include <vector>

#include "core/error.hpp"
#include "rest/bind/plan.hpp"

namespace rest::bind {

/// Binds `select` and every scope of `request` starting at `table`; scopes that name no
/// embed of the request are an error.
core::Result<Node> bind_node(const schema::Table& table, const parse::ApiRequest& request,
                             const schema::Schema& schema);

/// Checks every column a filter tree names against `table`.
core::Result<void> check_filter(const parse::Filter& filter, const schema::Table& table);

/// How an embed named `name` (with an optional hint) joins `parent`.
struct Relationship {
    const schema::Table* table = nullptr;
    bool to_one = false;
    std::vector<std::pair<std::string, std::string>> join;  // (embedded column, parent column)
};

/// Finds the one foreign key between `parent` and `name` (PGRST200 none, PGRST201 several).
core::Result<Relationship> find_relationship(const schema::Table& parent, std::string_view name,
                                             std::string_view hint, const schema::Schema& schema);

}  // namespace rest::bind
