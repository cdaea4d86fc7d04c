// The bind stage: an ApiRequest checked against the schema cache becomes a Plan.
#pragma once

#include "core/error.hpp"
#include "rest/bind/plan.hpp"
#include "rest/parse/api_request.hpp"
#include "schema/schema.hpp"

namespace rest::bind {

/// Resolves every table, column, relation and function name of the request.
core::Result<Plan> bind(const parse::ApiRequest& request, const schema::Schema& schema);

}  // namespace rest::bind
