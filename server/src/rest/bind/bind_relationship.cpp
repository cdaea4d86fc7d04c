// Embedded relations resolved from foreign keys: many-to-one as objects, one-to-many as arrays.
#include <string>

#include "rest/bind/bind_node.hpp"

namespace rest::bind {
namespace {

// Resolves an embed name to one foreign key by scanning every key in the schema. A key leaving the
// parent toward the named table, or whose single column is the name, gives a many-to-one
// candidate. A key from the named table into the parent gives a one-to-many candidate. A hint
// keeps only keys whose name, or single local or referenced column, equals it. No candidate, or
// more than one, is a client error listing the choices. A single candidate becomes a Relationship
// whose join pairs are ordered (embedded column, parent column) in either direction.
struct Candidate {
    const schema::ForeignKey* key;
    bool to_one;
};

// An empty hint accepts every key.
bool matches_hint(const schema::ForeignKey& fk, std::string_view hint) {
    if (hint.empty() || fk.name == hint) {
        return true;
    }
    return (fk.columns.size() == 1 && fk.columns[0] == hint) ||
           (fk.ref_columns.size() == 1 && fk.ref_columns[0] == hint);
}

}  // namespace

core::Result<Relationship> find_relationship(const schema::Table& parent, std::string_view name,
                                             std::string_view hint, const schema::Schema& schema) {
    std::vector<Candidate> found;
    for (const auto& fk : schema.foreign_keys()) {
        if (!matches_hint(fk, hint)) {
            continue;
        }
        // `parent_id(…)`: a foreign key column of the parent names the referenced table.
        const bool by_column =
            fk.table == parent.name && fk.columns.size() == 1 && fk.columns[0] == name;
        // Example: orders.customer_id references customers. With parent orders, both "customers"
        // and "customer_id" select it as many-to-one.
        if (fk.table == parent.name && (fk.ref_table == name || by_column)) {
            found.push_back({&fk, true});
        }
        // With parent customers and name orders, the same key is one-to-many. A key from a table
        // to itself, with the name equal to the parent, can add both candidates.
        if (fk.ref_table == parent.name && fk.table == name) {
            found.push_back({&fk, false});
        }
    }
    if (found.empty()) {
        return core::make_error(core::Errc::bad_request, "PGRST200",
                                "Could not find a relationship between '" + parent.name +
                                    "' and '" + std::string(name) + "' in the schema cache",
                                "Searched for a foreign key relationship between '" + parent.name +
                                    "' and '" + std::string(name) +
                                    "' in the schema 'public', but no matches were found.");
    }
    if (found.size() > 1) {
        std::string options;
        std::string details;
        for (const auto& c : found) {
            // Builds hints such as 'orders!fk_a', 'orders!fk_b' for the client to choose from.
            options +=
                (options.empty() ? "'" : ", '") + std::string(name) + "!" + c.key->name + "'";
            details += (details.empty() ? "" : "; ") + c.key->name + " (" +
                       (c.to_one ? "many-to-one" : "one-to-many") + ")";
        }
        return core::make_error(core::Errc::bad_request, "PGRST201",
                                "Could not embed because more than one relationship was found "
                                "for '" +
                                    parent.name + "' and '" + std::string(name) + "'",
                                details,
                                "Try changing '" + std::string(name) +
                                    "' to one of the following: " + options +
                                    ". Find the desired relationship in the 'details' key.");
    }
    const auto& fk = *found.front().key;
    Relationship r;
    r.to_one = found.front().to_one;
    // For many-to-one the embedded rows are the referenced table; otherwise they are the key's own
    // table.
    r.table = schema.table(r.to_one ? fk.ref_table : fk.table);
    // The embedded side comes first in each pair, so for many-to-one the referenced columns lead.
    for (std::size_t i = 0; i < fk.columns.size() && i < fk.ref_columns.size(); ++i) {
        if (r.to_one) {
            r.join.emplace_back(fk.ref_columns[i], fk.columns[i]);
        } else {
            r.join.emplace_back(fk.columns[i], fk.ref_columns[i]);
        }
    }
    if (r.table == nullptr) {
        return core::make_error(core::Errc::internal, "PGRST200", "Inconsistent schema cache");
    }
    return r;
}

}  // namespace rest::bind
