// Parts shared by the read, call and write statement builders.
#pragma once

#include <string>

#include "rest/build/build.hpp"

namespace rest::build {

/// SELECT (total, row count, body) over `node`'s rows read from `from`.
std::string envelope(Sql& sql, const bind::Plan& plan, const bind::Node& node,
                     const std::string& from);

/// The JSON body expression over the row alias `rows`: array, object or single-object check.
std::string body_sql(const bind::Plan& plan, const std::string& rows);

/// INSERT / UPDATE / DELETE, wrapped in the envelope when rows or counts are returned.
std::string write_statement(Sql& sql, const bind::Plan& plan);

}  // namespace rest::build
