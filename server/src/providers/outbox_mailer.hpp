// The local e-mail provider: each message becomes one JSON file in <data_dir>/outbox/.
#pragma once

#include <filesystem>

#include "providers/mailer.hpp"

namespace providers {

/// Writes {"channel":"email","to","subject","body","created_at"} files that tests and developers
/// read.
class OutboxMailer final : public Mailer {
public:
    /// Messages go to `data_dir`/outbox, created on first use.
    explicit OutboxMailer(std::filesystem::path data_dir);
    core::Result<void> send(const Email& email) override;

private:
    std::filesystem::path outbox_;
};

}  // namespace providers
