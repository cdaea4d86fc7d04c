// Inserts, upserts and updates: payload keys checked against the table, conflict targets chosen.
#include "rest/bind/bind_write.hpp"

#include "rest/bind/bind_errors.hpp"

namespace rest::bind {

core::Result<void> bind_write(const parse::ApiRequest& request, const schema::Table& table,
                              Plan& plan) {
    const bool insert = request.action == parse::Action::insert;
    const auto& names = insert && request.columns ? *request.columns : request.payload.keys;
    // Rows of an array that lack a key get the column default, as if the key were not sent.
    const bool fill_defaults = insert && request.payload.shape == parse::Payload::Shape::array;
    for (const auto& name : names) {
        const schema::Column* column = table.column(name);
        if (column == nullptr) {
            return unknown_payload_column(table.name, name);
        }
        plan.write.columns.push_back(
            WriteColumn{column->name, fill_defaults ? column->default_expr : std::string()});
    }
    plan.body = request.payload.text;
    if (!insert) {
        return {};
    }
    plan.node.filters.clear();
    plan.write.resolution = request.prefer.resolution;
    if (plan.write.resolution == parse::Resolution::none) {
        return {};
    }
    plan.write.conflict = request.on_conflict ? *request.on_conflict : table.primary_key;
    for (const auto& name : plan.write.conflict) {
        if (table.column(name) == nullptr) {
            return unknown_column(table.name, name);
        }
    }
    if (plan.write.conflict.empty()) {
        return core::make_error(
            core::Errc::bad_request, "PGRST103",
            "An upsert needs on_conflict or a primary key on '" + table.name + "'");
    }
    return {};
}

}  // namespace rest::bind
