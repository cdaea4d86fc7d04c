// The schema cache: tables, columns, keys, relations and functions of the `public` schema.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/error.hpp"

namespace schema {

struct Column {
    std::string name;
    std::string type;  // as format_type() prints it, usable in casts
    bool nullable = true;
    std::string default_expr;  // SQL of the column default; empty when none
    bool generated = false;    // GENERATED ALWAYS AS (...) STORED
};

struct Table {
    std::string name;
    bool is_view = false;
    std::vector<Column> columns;
    std::vector<std::string> primary_key;

    /// The column of that exact name, or nullptr.
    const Column* column(std::string_view name) const;
};

/// A foreign key `table(columns) → ref_table(ref_columns)`.
struct ForeignKey {
    std::string name;
    std::string table;
    std::vector<std::string> columns;
    std::string ref_table;
    std::vector<std::string> ref_columns;
};

struct Param {
    std::string name;  // empty for an unnamed parameter
    std::string type;
    bool has_default = false;
};

/// What a function's result looks like to a client.
enum class ReturnShape { scalar, row, rows, scalars, none };

struct Function {
    std::string name;
    std::vector<Param> params;  // input parameters in order
    std::string return_type;
    ReturnShape shape = ReturnShape::scalar;
    std::vector<Column> result_columns;  // for row and rows
    bool is_volatile = true;
};

/// The whole cache; immutable once built and shared by pointer.
class Schema {
public:
    Schema() = default;
    Schema(std::vector<Table> tables, std::vector<ForeignKey> keys,
           std::vector<Function> functions);
    // The index holds views of the table names, which a copy would leave dangling.
    Schema(const Schema&) = delete;
    Schema& operator=(const Schema&) = delete;
    Schema(Schema&&) = default;
    Schema& operator=(Schema&&) = default;

    const Table* table(std::string_view name) const;
    /// Every overload of a function name (empty when unknown).
    std::vector<const Function*> functions(std::string_view name) const;
    const std::vector<ForeignKey>& foreign_keys() const { return keys_; }
    const std::vector<Table>& tables() const { return tables_; }

private:
    std::vector<Table> tables_;
    std::vector<ForeignKey> keys_;
    std::vector<Function> functions_;
    std::unordered_map<std::string_view, std::size_t> table_index_;
};

/// The catalogue query; it answers one row with one JSON text column.
std::string_view catalog_query();

/// Builds the cache from the JSON the catalogue query produces.
core::Result<Schema> schema_from_catalog(std::string_view json);

}  // namespace schema
