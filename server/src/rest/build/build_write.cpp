// Write statements: inserts from the JSON body (one statement for any number of rows), upserts
// that update only the sent columns, updates and deletes with the request's filters.
#include "rest/build/build_write.hpp"

#include <string>

namespace rest::build {
namespace {

using bind::WriteColumn;

// Joins the quoted column names with ", " in plan order, e.g. id and name give "id", "name"; the
// INSERT column list and the SELECT values come from the same vector, so their positions line up.
std::string column_list(const std::vector<WriteColumn>& columns) {
    std::string out;
    for (const auto& c : columns) {
        out += (out.empty() ? "" : ", ") + ident(c.name);
    }
    return out;
}

// The value of a column for one body row; absent keys of array rows take the default.
std::string value_sql(const WriteColumn& c) {
    // Each column is read from the record that jsonb_populate_record builds from the body row, so
    // JSON values are converted to the table's column types.
    const std::string populated = "_pgrst_r." + ident(c.name);
    // With no fallback the record field is used as it is, so a key absent from the body yields
    // NULL for that column.
    if (c.fallback.empty()) {
        return populated;
    }
    // The jsonb ? operator tests whether the row's own JSON holds the key: for the row {"a":1} and
    // column b the fallback expression is used, while for {"b":null} the NULL is kept. _pgrst_k is
    // the per-element alias that the array form of insert_sql defines.
    return "CASE WHEN _pgrst_k.v ? " + literal(c.name) + " THEN " + populated + " ELSE " +
           c.fallback + " END";
}

// Returns "" when no resolution was asked for; ignore_duplicates becomes DO NOTHING on the
// conflict columns and merge_duplicates becomes DO UPDATE.
std::string conflict_sql(const bind::Plan& plan) {
    const auto& w = plan.write;
    if (w.resolution == parse::Resolution::none) {
        return {};
    }
    std::string target;
    for (const auto& c : w.conflict) {
        target += (target.empty() ? "" : ", ") + ident(c);
    }
    if (w.resolution == parse::Resolution::ignore_duplicates) {
        return " ON CONFLICT (" + target + ") DO NOTHING";
    }
    std::string sets;
    // Every written column that is not a conflict column is set from EXCLUDED, the row that failed
    // to insert; conflict (id) with columns id and name gives "name" = EXCLUDED."name".
    for (const auto& c : w.columns) {
        bool key = false;
        for (const auto& k : w.conflict) {
            key = key || k == c.name;
        }
        if (!key) {
            sets += (sets.empty() ? "" : ", ") + ident(c.name) + " = EXCLUDED." + ident(c.name);
        }
    }
    if (sets.empty()) {
        // Still an update, so the existing row is returned like an inserted one.
        sets = ident(w.conflict.front()) + " = EXCLUDED." + ident(w.conflict.front());
    }
    return " ON CONFLICT (" + target + ") DO UPDATE SET " + sets;
}

// Builds INSERT … SELECT over the body, so any number of rows go in through one statement with the
// whole body as a single bind parameter.
std::string insert_sql(Sql& sql, const bind::Plan& plan, const std::string& alias) {
    const auto& columns = plan.write.columns;
    const std::string table = qualified(plan.node.table);
    const std::string body = sql.param(plan.body) + "::jsonb";
    std::string values;
    for (const auto& c : columns) {
        values += (values.empty() ? "" : ", ") + value_sql(c);
    }
    std::string rows =
        "pg_catalog.jsonb_populate_record(NULL::" + table + ", " + body + ") AS _pgrst_r";
    // The shape is taken from the first non-whitespace character: " [{…}]" takes the array form,
    // and anything else takes the single-record form.
    if (plan.body.find_first_not_of(" \t\r\n") != std::string::npos &&
        plan.body[plan.body.find_first_not_of(" \t\r\n")] == '[') {
        // Each array element becomes _pgrst_k.v and is expanded to its own record, which gives one
        // inserted row per element.
        rows =
            "pg_catalog.jsonb_array_elements(" + body +
            ") AS _pgrst_k(v) CROSS JOIN LATERAL pg_catalog.jsonb_populate_record(NULL::" + table +
            ", _pgrst_k.v) AS _pgrst_r";
    }
    return "INSERT INTO " + table + " AS " + alias + " (" + column_list(columns) + ") SELECT " +
           values + " FROM " + rows + conflict_sql(plan);
}

// Sets every sent column from the one record built from the body; the rows to change are picked by
// the request's filters on the alias.
std::string update_sql(Sql& sql, const bind::Plan& plan, const std::string& alias) {
    const std::string table = qualified(plan.node.table);
    std::string sets;
    for (const auto& c : plan.write.columns) {
        sets += (sets.empty() ? "" : ", ") + ident(c.name) + " = _pgrst_r." + ident(c.name);
    }
    const std::string body = sql.param(plan.body) + "::jsonb";
    // Filters are rendered against the same alias as the UPDATE target; with no filters the
    // statement has no WHERE.
    const std::string where = and_all(node_conditions(sql, plan.node, alias, {}));
    return "UPDATE " + table + " AS " + alias + " SET " + sets +
           " FROM pg_catalog.jsonb_populate_record(NULL::" + table + ", " + body + ") AS _pgrst_r" +
           (where.empty() ? "" : " WHERE " + where);
}

// Uses the same filtering as updates and reads no body.
std::string delete_sql(Sql& sql, const bind::Plan& plan, const std::string& alias) {
    const std::string where = and_all(node_conditions(sql, plan.node, alias, {}));
    return "DELETE FROM " + qualified(plan.node.table) + " AS " + alias +
           (where.empty() ? "" : " WHERE " + where);
}

}  // namespace

// Picks the command by plan kind. When rows or a count are asked for, it wraps the command in a
// pgrst_mutation CTE and builds the envelope over it.
std::string write_statement(Sql& sql, const bind::Plan& plan) {
    const std::string alias = sql.alias();
    std::string command;
    // Only inserts and updates take this path; a delete has no columns and always reaches
    // delete_sql.
    if (plan.kind != bind::Kind::remove && plan.write.columns.empty()) {
        // Nothing to write (`{}`, `[]`): an empty result, as if no row matched.
        command = "SELECT " + alias + ".* FROM " + qualified(plan.node.table) + " AS " + alias +
                  " WHERE false";
    } else if (plan.kind == bind::Kind::insert) {
        command = insert_sql(sql, plan, alias);
    } else if (plan.kind == bind::Kind::update) {
        command = update_sql(sql, plan, alias);
    } else {
        command = delete_sql(sql, plan, alias);
    }
    // representation asks for the written rows; a count alone still needs RETURNING so the
    // envelope has rows to count.
    const bool rows = plan.representation;
    if (!rows && !plan.count) {
        // Without RETURNING, rows the caller may write but not read do not fail the write.
        return command;
    }
    // The WHERE false placeholder is already a SELECT of the table's rows, so it gets no
    // RETURNING.
    const bool selecting = command.starts_with("SELECT");
    bind::Node returned = plan.node;
    // The mutation has already applied the filters, so the envelope reads every returned row
    // without filters, limit or offset.
    returned.filters.clear();
    returned.limit.reset();
    returned.offset = 0;
    if (!rows) {
        // For a count-only result the fields shrink to one default-constructed Field and the
        // embeds are dropped.
        returned.fields.assign(1, bind::Field{});
        returned.embeds.clear();
    }
    const std::string mutation = selecting ? command : command + " RETURNING " + alias + ".*";
    return "WITH pgrst_mutation AS (" + mutation + ") " +
           envelope(sql, plan, returned, "pgrst_mutation");
}

}  // namespace rest::build
