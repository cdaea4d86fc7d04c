// Texts of the bind stage's errors.
#include "rest/bind/bind_errors.hpp"

namespace rest::bind {

// Always names the table under "public.", whatever schema it was looked up in.
core::Error unknown_table(std::string_view table) {
    return core::make_error(
        core::Errc::not_found, "PGRST205",
        "Could not find the table 'public." + std::string(table) + "' in the schema cache");
}

// Reported as a database error with SQLSTATE 42703, in the form "column t.c does not exist".
core::Error unknown_column(std::string_view table, std::string_view column) {
    return core::make_error(
        core::Errc::database, "42703",
        "column " + std::string(table) + "." + std::string(column) + " does not exist");
}

// A body key naming no column of the table is a client error, unlike an unknown query column.
core::Error unknown_payload_column(std::string_view table, std::string_view column) {
    return core::make_error(core::Errc::bad_request, "PGRST204",
                            "Could not find the '" + std::string(column) + "' column of '" +
                                std::string(table) + "' in the schema cache");
}

// `args` is the comma-joined key list. Example: f with keys a, b gives "public.f(a, b)"; an empty
// list makes the hint say "without parameters".
core::Error unknown_function(std::string_view function, std::string_view args) {
    return core::make_error(
        core::Errc::not_found, "PGRST202",
        "Could not find the function public." + std::string(function) + "(" + std::string(args) +
            ") in the schema cache",
        "Searched for the function public." + std::string(function) +
            (args.empty() ? " without parameters" : " with parameters " + std::string(args)) +
            " or with a single unnamed json/jsonb parameter, but no matches were found in the "
            "schema cache.");
}

}  // namespace rest::bind
