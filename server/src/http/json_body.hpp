// Reading a request body that must be one JSON object.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "http/message.hpp"

namespace http {

/// The body as a JSON object (an empty body is {}); nullopt when it is not one.
std::optional<nlohmann::json> object_body(const Request& request);

}  // namespace http
