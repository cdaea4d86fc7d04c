// Lookups in the schema cache.
#include "schema/schema.hpp"

namespace schema {

// A linear scan in column order that returns the first match, or nullptr when no column has that
// name.
const Column* Table::column(std::string_view name) const {
    for (const auto& c : columns) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

Schema::Schema(std::vector<Table> tables, std::vector<ForeignKey> keys,
               std::vector<Function> functions)
    : tables_(std::move(tables)), keys_(std::move(keys)), functions_(std::move(functions)) {
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        // emplace does not overwrite an existing key, so if two tables shared a name, lookups
        // would find the earlier one.
        table_index_.emplace(tables_[i].name, i);
    }
}

const Table* Schema::table(std::string_view name) const {
    const auto it = table_index_.find(name);
    return it == table_index_.end() ? nullptr : &tables_[it->second];
}

// Returns every function with this name, in stored order, or an empty vector when there is none.
std::vector<const Function*> Schema::functions(std::string_view name) const {
    std::vector<const Function*> found;
    for (const auto& f : functions_) {
        if (f.name == name) {
            found.push_back(&f);
        }
    }
    return found;
}

}  // namespace schema
