// Binding of the written columns of inserts, upserts and updates, and of function calls.
#pragma once

#include "core/error.hpp"
#include "rest/bind/plan.hpp"

namespace rest::bind {

/// Fills plan.write and plan.body from the payload of an insert or update on `table`.
core::Result<void> bind_write(const parse::ApiRequest& request, const schema::Table& table,
                              Plan& plan);

/// Fills plan.kind, call, node and body for `rpc/<function>`.
core::Result<void> bind_call(const parse::ApiRequest& request, const schema::Schema& schema,
                             Plan& plan);

}  // namespace rest::bind
