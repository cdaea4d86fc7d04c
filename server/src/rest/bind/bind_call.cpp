// Function calls: the overload chosen by argument names, arguments from the body or the query.
#include <nlohmann/json.hpp>

#include "rest/bind/bind_errors.hpp"
#include "rest/bind/bind_node.hpp"
#include "rest/bind/bind_write.hpp"
#include "rest/parse/parse.hpp"

namespace rest::bind {
namespace {

bool has_param(const schema::Function& f, std::string_view name) {
    for (const auto& p : f.params) {
        // Unnamed parameters never match a key, not even an empty one.
        if (!p.name.empty() && p.name == name) {
            return true;
        }
    }
    return false;
}

// Every key must name a parameter, and every parameter not sent must have a default. Example: with
// params (a, b default), keys {a} pass, {a, c} fail, and {} fails because a has no default.
bool accepts(const schema::Function& f, const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
        if (!has_param(f, key)) {
            return false;
        }
    }
    for (const auto& p : f.params) {
        bool sent = false;
        for (const auto& key : keys) {
            sent = sent || key == p.name;
        }
        if (!sent && !p.has_default) {
            return false;
        }
    }
    return true;
}

// Matches a function taking exactly one unnamed json or jsonb parameter, which receives the whole
// body.
bool takes_whole_body(const schema::Function& f) {
    return f.params.size() == 1 && f.params[0].name.empty() &&
           (f.params[0].type == "json" || f.params[0].type == "jsonb");
}

std::string joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) {
        out += (out.empty() ? "" : ", ") + k;
    }
    return out;
}

// The result rows as a table: the returned table type when there is one, so embeds work.
schema::Table result_table(const schema::Function& f, const schema::Schema& schema) {
    if (const auto* t = schema.table(f.return_type); t != nullptr) {
        // Copies the table's name, view flag, columns and primary key; otherwise the result is a
        // keyless table named after the function.
        return schema::Table{t->name, t->is_view, t->columns, t->primary_key};
    }
    return schema::Table{f.name, false, f.result_columns, {}};
}

}  // namespace

core::Result<void> bind_call(const parse::ApiRequest& request, const schema::Schema& schema,
                             Plan& plan) {
    const auto overloads = schema.functions(request.target);
    // With no body, each query parameter that any overload names becomes an argument; the rest are
    // parsed as filters on the result rows, and a bad filter fails the call.
    const bool query_args = request.payload.shape == parse::Payload::Shape::none;
    parse::ApiRequest rows_request = request;
    std::vector<std::string> keys = request.payload.keys;
    nlohmann::json args = nlohmann::json::object();
    if (query_args) {
        for (const auto& [name, value] : request.call_params) {
            bool is_arg = false;
            for (const auto* f : overloads) {
                is_arg = is_arg || has_param(*f, name);
            }
            if (is_arg) {
                keys.push_back(name);
                args[name] = value;
                continue;
            }
            auto filter = parse::parse_filter(name, value);
            if (!filter) {
                return filter.error();
            }
            rows_request.scopes.front().filters.push_back(std::move(*filter));
        }
    }
    const schema::Function* chosen = nullptr;
    // The first accepting overload wins and stops the search. With a body, a whole-body overload
    // is only a fallback: a later accepting overload still overrides it, and a later whole-body
    // overload replaces an earlier one.
    for (const auto* f : overloads) {
        if (accepts(*f, keys)) {
            chosen = f;
            break;
        }
        if (!query_args && takes_whole_body(*f)) {
            chosen = f;
        }
    }
    if (chosen == nullptr) {
        return unknown_function(request.target, joined(keys));
    }
    plan.kind = Kind::call;
    plan.call.function = chosen->name;
    plan.call.shape = chosen->shape;
    // True only when the chosen overload came in as the whole-body fallback; its sole parameter
    // then receives the entire body.
    plan.call.whole_body = !accepts(*chosen, keys);
    // Arguments follow the function's parameter order, not the order the keys arrived in.
    for (const auto& p : chosen->params) {
        for (const auto& key : keys) {
            if (key == p.name && !plan.call.whole_body) {
                plan.call.args.push_back(p);
            }
        }
    }
    if (plan.call.whole_body) {
        plan.call.args = chosen->params;
    }
    // Query arguments are re-serialised as one JSON object; otherwise the raw body text is passed
    // on unchanged.
    plan.body = query_args ? args.dump() : request.payload.text;
    // Only row-returning functions get a node, bound with rows_request so query-string filters
    // apply to the result rows.
    if (chosen->shape == schema::ReturnShape::rows || chosen->shape == schema::ReturnShape::row) {
        const schema::Table table = result_table(*chosen, schema);
        auto node = bind_node(table, rows_request, schema);
        if (!node) {
            return node.error();
        }
        plan.node = std::move(*node);
    }
    return {};
}

}  // namespace rest::bind
