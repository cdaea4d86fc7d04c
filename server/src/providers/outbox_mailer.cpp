// Files are written under a temporary name and renamed, so readers never see half a message.
#include "providers/outbox_mailer.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "auth/crypto.hpp"

namespace providers {

OutboxMailer::OutboxMailer(std::filesystem::path data_dir)
    : outbox_(std::move(data_dir) / "outbox") {}

core::Result<void> OutboxMailer::send(const Email& email) {
    auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    nlohmann::json message{{"channel", "email"},
                           {"to", email.to},
                           {"subject", email.subject},
                           {"body", email.body},
                           {"created_at", fmt::format("{:%FT%TZ}", now)}};
    // The time prefix keeps the listing in sending order; the random part keeps names unique.
    std::string name = fmt::format("{:%Y%m%dT%H%M%S}-email-{}", now, auth::crypto::random_token(6));
    std::error_code ec;
    std::filesystem::create_directories(outbox_, ec);
    auto temporary = outbox_ / ("." + name + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary);
        out << message.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        if (!out) {
            return core::make_error(core::Errc::internal, "", "could not write to the outbox");
        }
    }
    std::filesystem::rename(temporary, outbox_ / (name + ".json"), ec);
    if (ec) {
        return core::make_error(core::Errc::internal, "", "could not write to the outbox");
    }
    return {};
}

}  // namespace providers
