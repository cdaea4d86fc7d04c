// Storage replies: JSON bodies and the storage service's error shape.
#pragma once

#include <nlohmann/json.hpp>

#include "core/error.hpp"
#include "http/message.hpp"

namespace storage {

/// A JSON reply.
http::Response json_reply(unsigned status, const nlohmann::json& body);

/// {"statusCode","error","message"} with the status chosen from the error.
http::Response error_reply(const core::Error& error, bool anonymous = false);

}  // namespace storage
