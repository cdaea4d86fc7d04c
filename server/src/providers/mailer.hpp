// The e-mail provider interface the server sends account mail through.
#pragma once

#include <string>

#include "core/error.hpp"

namespace providers {

/// One plain-text e-mail.
struct Email {
    std::string to;
    std::string subject;
    std::string body;
};

/// Delivers e-mail; the local default writes to the outbox, production uses SMTP.
class Mailer {
public:
    virtual ~Mailer() = default;
    /// Hands `email` over for delivery.
    virtual core::Result<void> send(const Email& email) = 0;
};

}  // namespace providers
