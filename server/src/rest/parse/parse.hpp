// The parse stage: an HTTP request to an ApiRequest, with no schema knowledge.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "http/message.hpp"
#include "rest/parse/api_request.hpp"

namespace rest::parse {

/// Deepest nesting of embeds in `select` and of and/or groups in a filter.
inline constexpr std::size_t max_depth = 8;
/// Most filter conditions one request may carry.
inline constexpr std::size_t max_conditions = 100;

/// Parses method, path (after /rest/v1/), query, headers and body.
core::Result<ApiRequest> parse_request(const http::Request& request);

/// `select` text, e.g. `*,patients!inner(name,phone)`.
core::Result<std::vector<SelectItem>> parse_select(std::string_view text);

/// A query filter `column=op.value` (the value side includes the operator).
core::Result<Filter> parse_filter(std::string_view column, std::string_view value);

/// A logic parameter: `key` is `or`, `and`, `not.or` or `not.and`, `value` is `(…)`.
core::Result<Filter> parse_logic(std::string_view key, std::string_view value);

/// `order` text, e.g. `date.desc.nullslast,name`.
core::Result<std::vector<OrderTerm>> parse_order(std::string_view text);

/// Comma-separated column names (`columns`, `on_conflict`), double quotes allowed.
core::Result<std::vector<std::string>> parse_column_list(std::string_view text);

/// Reads `Prefer`, `Accept`, `Range` and the profile headers into the request.
core::Result<void> parse_headers(const http::Request& request, ApiRequest& out);

/// Checks the JSON body and records its shape and keys.
core::Result<Payload> parse_payload(std::string body);

/// Counts conditions in a filter tree (limits the work one request can ask for).
std::size_t condition_count(const Filter& filter);

}  // namespace rest::parse
