// The build stage: a Plan becomes one SQL statement that produces the whole response body.
#pragma once

#include <string>
#include <vector>

#include "db/pool.hpp"
#include "rest/bind/plan.hpp"
#include "rest/build/sql.hpp"

namespace rest::build {

/// Prefix of the error a single-object request raises when it does not get exactly one row.
inline constexpr std::string_view single_object_marker = "pgrst_single_object:";

/// The statement for a plan. Its one row holds (total count or NULL, row count, body text),
/// except writes with return=minimal, which are plain commands read by their affected rows.
db::Statement build(const bind::Plan& plan);

/// SQL for one filter tree on rows aliased `alias`; values become parameters of `sql`.
std::string filter_sql(Sql& sql, const parse::Filter& filter, const std::string& alias);

/// The and-ed conditions of a node: its filters, its join to `parent_alias` when embedded,
/// and EXISTS for each `!inner` embed.
std::vector<std::string> node_conditions(Sql& sql, const bind::Node& node, const std::string& alias,
                                         const std::string& parent_alias);

/// `SELECT fields FROM <from> AS alias WHERE … ORDER BY … LIMIT … OFFSET …`; `where` is the
/// already built condition text (may be empty).
std::string rows_sql(Sql& sql, const bind::Node& node, const std::string& from,
                     const std::string& alias, const std::string& where, bool paged);

/// Joins conditions with AND ("" when there are none).
std::string and_all(const std::vector<std::string>& conditions);

}  // namespace rest::build
