// The outside services the API modules reach, chosen once by configuration.
#pragma once

#include "providers/messenger.hpp"
#include "providers/phone_verifier.hpp"

namespace providers {

/// The configured providers, owned by the composition root.
struct Providers {
    Messenger& messenger;
    PhoneVerifier& phones;
};

}  // namespace providers
