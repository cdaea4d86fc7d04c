// The long-lived anon and service_role API keys, derived from the JWT secret.
#pragma once

#include <string>

#include "auth/caller.hpp"

namespace auth {

/// Mints the anon and service_role keys from `secret`; the same secret always gives the same keys.
Keys make_keys(std::string secret);

}  // namespace auth
