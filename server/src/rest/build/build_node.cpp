// Nodes to SQL: the selected fields, embeds as correlated subqueries, conditions and paging.
#include <string>

#include "rest/build/build.hpp"

namespace rest::build {
namespace {

// Renders a bound Node as a SELECT. fields_sql lists the columns, casts and embeds, order_sql
// gives the ORDER BY, and node_conditions adds the parent join, the filters and an EXISTS for each
// inner embed. Each embed becomes a correlated scalar subquery built through rows_sql under a
// fresh alias. A to-one embed is wrapped in row_to_json, and a to-many embed in json_agg that
// defaults to an empty array. All parts share one Sql, so aliases and parameter numbers follow the
// order in which the text is generated.
std::string embed_sql(Sql& sql, const bind::Node& child, const std::string& parent_alias) {
    const std::string alias = sql.alias();
    const std::string where = and_all(node_conditions(sql, child, alias, parent_alias));
    const std::string rows = rows_sql(sql, child, qualified(child.table), alias, where, true);
    // The derived table needs its own name, separate from the inner row alias.
    const std::string row_alias = "_" + alias;
    if (child.to_one) {
        return "(SELECT pg_catalog.row_to_json(" + row_alias + ") FROM (" + rows + ") AS " +
               row_alias + ")";
    }
    // json_agg over zero rows yields NULL, so coalesce turns an empty embed into an empty array.
    return "(SELECT coalesce(pg_catalog.json_agg(" + row_alias + "), '[]') FROM (" + rows +
           ") AS " + row_alias + ")";
}

std::string fields_sql(Sql& sql, const bind::Node& node, const std::string& alias) {
    std::string out;
    for (const auto& f : node.fields) {
        out += out.empty() ? "" : ", ";
        switch (f.kind) {
            case bind::Field::Kind::all:
                out += alias + ".*";
                break;
            case bind::Field::Kind::column:
                out += column_ref(alias, f.column);
                if (!f.cast.empty()) {
                    out += "::" + f.cast;
                }
                // A rename or a cast gets an explicit AS; a cast without an alias keeps the column
                // name as the output key.
                if (!f.cast.empty() || !f.key.empty()) {
                    out += " AS " + ident(f.key.empty() ? f.column : f.key);
                }
                break;
            case bind::Field::Kind::embed: {
                const auto& child = node.embeds[f.embed];
                out += embed_sql(sql, child, alias) + " AS " + ident(child.key);
                break;
            }
        }
    }
    return out;
}

std::string order_sql(const bind::Node& node, const std::string& alias) {
    std::string out;
    for (const auto& term : node.order) {
        out += (out.empty() ? " ORDER BY " : ", ") + column_ref(alias, term.column) +
               (term.descending ? " DESC" : " ASC");
        // nulls_first is optional; when it is absent, the database default null order applies.
        if (term.nulls_first) {
            out += *term.nulls_first ? " NULLS FIRST" : " NULLS LAST";
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> node_conditions(Sql& sql, const bind::Node& node, const std::string& alias,
                                         const std::string& parent_alias) {
    std::vector<std::string> out;
    // Each (own, parent) pair becomes an equality with the parent's alias. The root has no join
    // pairs, so its empty parent alias is never used.
    for (const auto& [own, parent] : node.join) {
        out.push_back(column_ref(alias, own) + " = " + column_ref(parent_alias, parent));
    }
    for (const auto& f : node.filters) {
        out.push_back(filter_sql(sql, f, alias));
    }
    // Each inner embed gets its own EXISTS under a new alias. Its conditions recurse, so they
    // include its join, its filters and the EXISTS of its own inner embeds. This is separate from
    // the subquery that fields_sql emits for the same embed.
    for (const auto& child : node.embeds) {
        if (child.inner) {
            const std::string child_alias = sql.alias();
            out.push_back("EXISTS (SELECT 1 FROM " + qualified(child.table) + " AS " + child_alias +
                          " WHERE " + and_all(node_conditions(sql, child, child_alias, alias)) +
                          ")");
        }
    }
    return out;
}

std::string rows_sql(Sql& sql, const bind::Node& node, const std::string& from,
                     const std::string& alias, const std::string& where, bool paged) {
    std::string text = "SELECT " + fields_sql(sql, node, alias) + " FROM " + from + " AS " + alias;
    if (!where.empty()) {
        text += " WHERE " + where;
    }
    text += order_sql(node, alias);
    // Limit and offset go in as parameters, and an offset of zero is left out.
    if (paged && node.limit) {
        text += " LIMIT " + sql.param(std::to_string(*node.limit));
    }
    if (paged && node.offset > 0) {
        text += " OFFSET " + sql.param(std::to_string(node.offset));
    }
    return text;
}

}  // namespace rest::build
