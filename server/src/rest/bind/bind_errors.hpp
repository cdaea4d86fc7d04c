// The errors of the bind stage, worded as the clients expect them.
#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"

namespace rest::bind {

/// Unknown table or view (404, PGRST205).
core::Error unknown_table(std::string_view table);
/// Unknown column in select, filter or order (400, 42703).
core::Error unknown_column(std::string_view table, std::string_view column);
/// Unknown key of a write body or `columns` (400, PGRST204).
core::Error unknown_payload_column(std::string_view table, std::string_view column);
/// Unknown function or argument set (404, PGRST202).
core::Error unknown_function(std::string_view function, std::string_view args);

}  // namespace rest::bind
