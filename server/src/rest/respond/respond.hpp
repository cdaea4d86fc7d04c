// The respond stage: the statement's result row to status, headers and body.
#pragma once

#include "core/error.hpp"
#include "db/pool.hpp"
#include "http/message.hpp"
#include "rest/bind/plan.hpp"

namespace rest::respond {

/// The response for a plan whose statement answered `rows`.
http::Response respond(const bind::Plan& plan, const db::Rows& rows);

/// Turns the single-object check's failure into PGRST116; other errors pass unchanged.
core::Error translate_error(core::Error error);

}  // namespace rest::respond
