// Statements for reads and calls: rows wrapped into (total, row count, JSON body) in one query.
#include <string>

#include "rest/build/build.hpp"
#include "rest/build/build_write.hpp"

namespace rest::build {
namespace {

// Assembles the single statement for reads and function calls, each yielding one row of (total
// count or NULL, row count, body text). envelope wraps a node's rows in a derived table named
// _pgrst_rows and aggregates them through body_sql. call_statement first renders the function
// call; row results then go to envelope as its FROM source, while scalar results are selected
// directly. build dispatches on plan kind with one Sql for the whole statement, hands writes to
// write_statement, and finishes the text into a db::Statement.
std::string call_sql(Sql& sql, const bind::Plan& plan, std::string& args_from) {
    const auto& call = plan.call;
    std::string text = qualified(call.function) + "(";
    if (call.whole_body) {
        // The one unnamed json/jsonb parameter gets the whole body.
        text += sql.param(plan.body) + "::" + call.args.front().type;
    } else if (!call.args.empty()) {
        std::string columns;
        for (std::size_t i = 0; i < call.args.size(); ++i) {
            const auto& a = call.args[i];
            // Named notation. Arguments (a integer, b text) give "f(a := _pgrst_args.a, b :=
            // _pgrst_args.b)" together with the column list "a integer, b text".
            text += (i == 0 ? "" : ", ") + ident(a.name) + " := _pgrst_args." + ident(a.name);
            columns += (i == 0 ? "" : ", ") + ident(a.name) + " " + a.type;
        }
        // json_to_record unpacks the body into typed columns. The trailing CROSS JOIN LATERAL lets
        // the call that follows see that record. With no arguments, args_from stays empty.
        args_from = "pg_catalog.json_to_record(" + sql.param(plan.body) +
                    "::json) AS _pgrst_args(" + columns + ") CROSS JOIN LATERAL ";
    }
    return text + ")";
}

std::string call_statement(Sql& sql, const bind::Plan& plan) {
    std::string args_from;
    const std::string call = call_sql(sql, plan, args_from);
    using schema::ReturnShape;
    switch (plan.call.shape) {
        case ReturnShape::rows:
        case ReturnShape::row:
            return envelope(sql, plan, plan.node, args_from + call);
        case ReturnShape::scalars:
            // Each value the function returns is one row of _pgrst_v.v, so count(*) counts the
            // returned values.
            return "SELECT NULL::bigint, pg_catalog.count(*), " +
                   std::string(plan.head
                                   ? "NULL::text"
                                   : "coalesce(pg_catalog.json_agg(_pgrst_v.v), '[]')::text") +
                   " FROM " + args_from + call + " AS _pgrst_v(v)";
        case ReturnShape::scalar:
        case ReturnShape::none: {
            const std::string value = plan.call.shape == ReturnShape::none
                                          ? "'null'::text"
                                          : "pg_catalog.to_json(_pgrst_v.v)::text";
            // Scalar and void calls always give exactly one row, so the row count is fixed at 1; a
            // void call's body is the JSON text null.
            return "SELECT NULL::bigint, 1::bigint, " +
                   std::string(plan.head ? "NULL::text" : value) + " FROM " + args_from +
                   "(SELECT " + call + " AS v) AS _pgrst_v";
        }
    }
    return {};
}

}  // namespace

std::string body_sql(const bind::Plan& plan, const std::string& rows) {
    const bool write = plan.kind == bind::Kind::insert || plan.kind == bind::Kind::update ||
                       plan.kind == bind::Kind::remove;
    // A HEAD request, or a write that does not return representation, sends no body.
    if (plan.head || (write && !plan.representation)) {
        return "NULL::text";
    }
    const bool object = plan.single || plan.call.shape == schema::ReturnShape::row;
    std::string agg = "pg_catalog.json_agg(" + rows + ")";
    if (plan.strip_nulls) {
        agg = "pg_catalog.json_strip_nulls(" + agg + ")";
    }
    if (!object) {
        return "coalesce(" + agg + ", '[]')::text";
    }
    // A row-shaped call without single takes the first element, or 'null' when there are no rows.
    if (!plan.single) {
        return "coalesce((" + agg + " -> 0)::text, 'null')";
    }
    // A cast that fails names the row count, so the transaction rolls back and the handler
    // can answer 406 with it.
    return "CASE WHEN pg_catalog.count(*) = 1 THEN (" + agg + " -> 0)::text ELSE ('" +
           std::string(single_object_marker) + "' || pg_catalog.count(*))::integer::text END";
}

namespace {

// A counted HEAD needs no rows: the page size follows from the total, offset and limit.
std::string head_count(Sql& sql, const bind::Node& node, const std::string& from,
                       const std::string& alias, const std::string& where) {
    // Example: a total of 25, offset 20 and limit 10 give LEAST(GREATEST(25 - 20, 0), 10) = 5.
    std::string page = "_pgrst_count.n";
    if (node.offset > 0) {
        page = "GREATEST(" + page + " - " + sql.param(std::to_string(node.offset)) + ", 0)";
    }
    if (node.limit) {
        page = "LEAST(" + page + ", " + sql.param(std::to_string(*node.limit)) + ")";
    }
    return "SELECT _pgrst_count.n, " + page + ", NULL::text FROM (SELECT pg_catalog.count(*) AS n FROM " +
           from + " AS " + alias + (where.empty() ? "" : " WHERE " + where) + ") AS _pgrst_count";
}

}  // namespace

std::string envelope(Sql& sql, const bind::Plan& plan, const bind::Node& node,
                     const std::string& from) {
    const std::string alias = sql.alias();
    // The root node has no join pairs, so it needs no parent alias.
    const std::string where = and_all(node_conditions(sql, node, alias, {}));
    // A counted HEAD on a read uses head_count, so the rows are never selected.
    if (plan.head && plan.count && plan.kind == bind::Kind::read) {
        return head_count(sql, node, from, alias, where);
    }
    const std::string rows = rows_sql(sql, node, from, alias, where, true);
    std::string total = "NULL::bigint";
    // For writes, the total is the same count(*) taken over _pgrst_rows.
    if (plan.count && plan.kind != bind::Kind::read && plan.kind != bind::Kind::call) {
        total = "pg_catalog.count(*)";
    } else if (plan.count) {
        // For reads and calls, the total reruns the same WHERE without paging, so limit and offset
        // do not shrink it.
        total = "(SELECT pg_catalog.count(*) FROM " + from + " AS " + alias +
                (where.empty() ? "" : " WHERE " + where) + ")";
    }
    // The second column counts only the paged rows.
    return "SELECT " + total + ", pg_catalog.count(*), " + body_sql(plan, "_pgrst_rows") +
           " FROM (" + rows + ") AS _pgrst_rows";
}

db::Statement build(const bind::Plan& plan) {
    Sql sql;
    std::string text;
    switch (plan.kind) {
        case bind::Kind::read:
            text = envelope(sql, plan, plan.node, qualified(plan.node.table));
            break;
        case bind::Kind::call:
            text = call_statement(sql, plan);
            break;
        case bind::Kind::insert:
        case bind::Kind::update:
        case bind::Kind::remove:
            text = write_statement(sql, plan);
            break;
    }
    // finish consumes the Sql, pairing the text with the parameters collected while building it.
    return std::move(sql).finish(std::move(text));
}

}  // namespace rest::build
