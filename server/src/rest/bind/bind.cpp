// The bind stage's entry: target lookup, the read case, and the response preferences.
#include "rest/bind/bind.hpp"

#include "rest/bind/bind_errors.hpp"
#include "rest/bind/bind_node.hpp"
#include "rest/bind/bind_write.hpp"

namespace rest::bind {
namespace {

// Must run after plan.kind is set, because the write and insert checks below read it; bind_call
// sets kind to call before this runs.
void apply_preferences(const parse::ApiRequest& request, Plan& plan) {
    using parse::ReturnMode;
    const auto& p = request.prefer;
    plan.head = request.head;
    plan.single = request.single_object;
    plan.strip_nulls = request.strip_nulls;
    plan.count = p.count != parse::CountMode::none;
    // A call with no body takes its arguments from the query string, so it counts as read-only
    // like HEAD and plain reads.
    plan.read_only = request.head || (request.action == parse::Action::read) ||
                     (request.action == parse::Action::call &&
                      request.payload.shape == parse::Payload::Shape::none);
    const bool writes =
        plan.kind == Kind::insert || plan.kind == Kind::update || plan.kind == Kind::remove;
    // Reads and calls never get representation, and their return preference is not listed as
    // applied.
    plan.representation = writes && p.return_mode == ReturnMode::representation;
    if (writes && p.return_mode == ReturnMode::representation) {
        plan.applied.push_back("return=representation");
    } else if (writes && p.return_mode == ReturnMode::minimal) {
        plan.applied.push_back("return=minimal");
    } else if (writes && p.return_mode == ReturnMode::headers_only) {
        plan.applied.push_back("return=headers-only");
    }
    // Planned and estimated counts are answered exactly: the tables here are small enough.
    if (p.count == parse::CountMode::exact) {
        plan.applied.push_back("count=exact");
    }
    // Resolution and missing=default are honoured only for inserts; for other kinds they are
    // silently ignored.
    if (plan.kind == Kind::insert && p.resolution == parse::Resolution::merge_duplicates) {
        plan.applied.push_back("resolution=merge-duplicates");
    } else if (plan.kind == Kind::insert && p.resolution == parse::Resolution::ignore_duplicates) {
        plan.applied.push_back("resolution=ignore-duplicates");
    }
    if (plan.kind == Kind::insert && p.missing_default) {
        plan.applied.push_back("missing=default");
    }
}

}  // namespace

core::Result<Plan> bind(const parse::ApiRequest& request, const schema::Schema& schema) {
    Plan plan;
    // For calls the target names a function, so the table lookup is skipped; bind_call fills
    // plan.kind and plan.node.
    if (request.action == parse::Action::call) {
        auto r = bind_call(request, schema, plan);
        if (!r) {
            return r.error();
        }
        apply_preferences(request, plan);
        return plan;
    }
    const schema::Table* table = schema.table(request.target);
    if (table == nullptr) {
        return unknown_table(request.target);
    }
    // The node is bound for every table action, including remove, before the kind is set.
    auto node = bind_node(*table, request, schema);
    if (!node) {
        return node.error();
    }
    plan.node = std::move(*node);
    switch (request.action) {
        case parse::Action::read:
            plan.kind = Kind::read;
            break;
        case parse::Action::insert:
            plan.kind = Kind::insert;
            break;
        case parse::Action::update:
            plan.kind = Kind::update;
            break;
        case parse::Action::remove:
            plan.kind = Kind::remove;
            break;
        // Unreachable: calls returned above.
        case parse::Action::call:
            break;
    }
    // Only insert and update bind payload columns; remove uses only the node's filters.
    if (plan.kind == Kind::insert || plan.kind == Kind::update) {
        if (auto r = bind_write(request, *table, plan); !r) {
            return r.error();
        }
    }
    apply_preferences(request, plan);
    return plan;
}

}  // namespace rest::bind
