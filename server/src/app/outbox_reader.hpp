// The developer's view of the local outbox: GET /outbox, answered only to this machine.
#pragma once

#include <cstddef>
#include <string_view>

#include "http/message.hpp"

namespace app {

/// True when the request came straight from this machine: a loopback peer and no proxy headers
/// (a reverse proxy on the same machine would otherwise make every visitor look local).
bool is_loopback_request(const http::Request& request);

/// The `limit` query parameter (1 to the outbox's maximum), 50 when absent or malformed.
std::size_t requested_limit(std::string_view query);

}  // namespace app
