// A statement under construction: SQL text, bind parameters and fresh table aliases.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/pool.hpp"

namespace rest::build {

class Sql {
public:
    /// Adds a bind parameter and returns its placeholder ("$3").
    std::string param(std::string value);
    /// A new table alias ("t4"), unique within the statement.
    std::string alias();
    /// The finished statement.
    db::Statement finish(std::string text) &&;

private:
    std::vector<std::optional<std::string>> params_;
    int aliases_ = 0;
};

/// "name" with inner quotes doubled; only for names taken from the schema cache.
std::string ident(std::string_view name);
/// 'text' with inner quotes doubled; only for names and defaults from the schema cache.
std::string literal(std::string_view text);
/// alias."column"
std::string column_ref(std::string_view alias, std::string_view column);
/// A PostgreSQL array literal {"a","b"} holding `items` verbatim.
std::string array_literal(const std::vector<std::string>& items);
/// "public"."name"
std::string qualified(std::string_view name);

}  // namespace rest::build
