// The select tree of a request bound to tables, with each embed's filters, order and paging.
#include "rest/bind/bind_node.hpp"

#include <array>
#include <string>

#include "rest/bind/bind_errors.hpp"

namespace rest::bind {
namespace {

// Casts a client may ask for in `select`; the SQL text comes from here, never from the URL.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> casts{{
    {"text", "text"},
    {"varchar", "text"},
    {"int", "integer"},
    {"integer", "integer"},
    {"int4", "integer"},
    {"bigint", "bigint"},
    {"int8", "bigint"},
    {"smallint", "smallint"},
    {"numeric", "numeric"},
    {"float4", "real"},
    {"real", "real"},
    {"float8", "double precision"},
    {"boolean", "boolean"},
    {"bool", "boolean"},
    {"date", "date"},
    {"timestamp", "timestamp"},
    {"timestamptz", "timestamptz"},
    {"uuid", "uuid"},
    {"json", "json"},
    {"jsonb", "jsonb"},
}};

// Walks the parsed select list from the root table and builds one Node per relation. Plain columns
// are checked against the table and may carry a cast taken from the fixed table above; each embed
// resolves a relationship and recurses into its children with a path extended by its alias or
// name. After a node's items are bound, every scope whose path equals that node's path adds its
// filters, order and paging, and marks itself in a flag vector indexed like request.scopes. Once
// the whole tree is bound, run reports the first scope that no node took. check_filter validates
// filter trees recursively.
class NodeBinder {
public:
    // used_ starts all false, one flag per scope. The binder keeps references, so request and
    // schema must outlive it; bind_node only uses it as a temporary.
    NodeBinder(const parse::ApiRequest& request, const schema::Schema& schema)
        : request_(request), schema_(schema), used_(request.scopes.size(), false) {}

    core::Result<Node> run(const schema::Table& table) {
        // The root path is empty, so scopes with an empty path attach to the root node.
        // select_given tells a missing select apart from an explicit one.
        auto node = bind(table, request_.select, {}, request_.select_given);
        if (!node) {
            return node;
        }
        // This check runs only after the whole tree is bound, because a scope is marked only when
        // a node with exactly its path is bound.
        for (std::size_t i = 0; i < used_.size(); ++i) {
            if (!used_[i]) {
                const auto& path = request_.scopes[i].path;
                // The root always takes any scope with an empty path, so an unused scope has a
                // non-empty path and back() is valid.
                return core::make_error(
                    core::Errc::bad_request, "PGRST108",
                    "'" + path.back() + "' is not an embedded resource in this request", {},
                    "Verify that '" + path.back() +
                        "' is included in the 'select' query parameter.");
            }
        }
        return node;
    }

private:
    core::Result<Node> bind(const schema::Table& table, const std::vector<parse::SelectItem>& items,
                            const std::vector<std::string>& path, bool explicit_select) {
        Node node;
        node.table = table.name;
        // A missing or empty select adds one all-columns field. An explicit non-empty list adds
        // only what it names; a `*` item adds the all-columns field itself.
        if (!explicit_select || items.empty()) {
            node.fields.push_back(Field{});
        }
        for (const auto& item : items) {
            auto r = add_item(node, table, item, path);
            if (!r) {
                return r.error();
            }
        }
        if (auto r = apply_scope(node, table, path); !r) {
            return r.error();
        }
        return node;
    }

    core::Result<void> add_item(Node& node, const schema::Table& table,
                                const parse::SelectItem& item,
                                const std::vector<std::string>& path) {
        using K = parse::SelectItem::Kind;
        if (item.kind == K::star) {
            node.fields.push_back(Field{});
            return {};
        }
        if (item.kind == K::column) {
            if (table.column(item.name) == nullptr) {
                return unknown_column(table.name, item.name);
            }
            Field f;
            f.kind = Field::Kind::column;
            f.column = item.name;
            f.key = item.alias;
            if (!item.cast.empty()) {
                // Every entry is scanned, and only the entry whose client name matches writes its
                // SQL spelling. For example, "int4" gives "integer" and "float8" gives "double
                // precision". An unknown name leaves f.cast empty.
                for (const auto& [name, sql] : casts) {
                    f.cast = name == item.cast ? std::string(sql) : f.cast;
                }
                if (f.cast.empty()) {
                    // The echoed type name is cut to 64 characters.
                    return core::make_error(
                        core::Errc::database, "42704",
                        "type \"" + item.cast.substr(0, 64) + "\" does not exist");
                }
            }
            node.fields.push_back(std::move(f));
            return {};
        }
        // Any item that is neither a star nor a column is treated as an embed.
        auto rel = find_relationship(table, item.name, item.hint, schema_);
        if (!rel) {
            return rel.error();
        }
        std::vector<std::string> child_path = path;
        // The alias wins over the name. For `buyer:users(*)` the path gains "buyer", so the scopes
        // for that embed must use "buyer", and it becomes the output key.
        child_path.push_back(item.alias.empty() ? item.name : item.alias);
        // Children always count as explicit. An embed with empty children gets a star through
        // items.empty(), but one that lists only nested embeds gets no star.
        auto child = bind(*rel->table, item.children, child_path, true);
        if (!child) {
            return child.error();
        }
        child->key = child_path.back();
        child->to_one = rel->to_one;
        child->inner = item.inner;
        child->join = std::move(rel->join);
        Field f;
        f.kind = Field::Kind::embed;
        // The index is taken before the push, so it equals the embed's position after the push.
        f.embed = node.embeds.size();
        node.fields.push_back(f);
        node.embeds.push_back(std::move(*child));
        return {};
    }

    core::Result<void> apply_scope(Node& node, const schema::Table& table,
                                   const std::vector<std::string>& path) {
        for (std::size_t i = 0; i < request_.scopes.size(); ++i) {
            const auto& scope = request_.scopes[i];
            // Paths must match exactly. When several scopes share a path, their filters
            // accumulate, but order, limit and offset come from the last one.
            if (scope.path != path) {
                continue;
            }
            used_[i] = true;
            for (const auto& f : scope.filters) {
                // Filters and order columns are all validated before anything from the scope is
                // copied into the node.
                if (auto r = check_filter(f, table); !r) {
                    return r;
                }
            }
            for (const auto& term : scope.order) {
                if (table.column(term.column) == nullptr) {
                    return unknown_column(table.name, term.column);
                }
            }
            node.filters.insert(node.filters.end(), scope.filters.begin(), scope.filters.end());
            node.order = scope.order;
            node.limit = scope.limit;
            node.offset = scope.offset;
        }
        return {};
    }

    const parse::ApiRequest& request_;
    const schema::Schema& schema_;
    std::vector<bool> used_;
};

}  // namespace

// A condition leaf must name a column of `table`. A group passes when all its children pass, so an
// empty group passes.
core::Result<void> check_filter(const parse::Filter& filter, const schema::Table& table) {
    if (filter.kind == parse::Filter::Kind::condition) {
        if (table.column(filter.column) == nullptr) {
            return unknown_column(table.name, filter.column);
        }
        return {};
    }
    for (const auto& child : filter.children) {
        if (auto r = check_filter(child, table); !r) {
            return r;
        }
    }
    return {};
}

core::Result<Node> bind_node(const schema::Table& table, const parse::ApiRequest& request,
                             const schema::Schema& schema) {
    // A fresh binder per call keeps used_ specific to this request.
    return NodeBinder(request, schema).run(table);
}

}  // namespace rest::bind
