// The provider interface every outgoing WhatsApp message and e-mail goes through.
#pragma once

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/error.hpp"

namespace providers {

/// The two ways the system reaches people.
enum class Channel { email, whatsapp };

/// One outgoing message: an e-mail (subject and body) or a WhatsApp template with variables.
struct Message {
    Channel channel = Channel::email;
    std::string recipient;      // e-mail address, or phone digits with country code
    std::string subject;        // e-mail only
    std::string template_name;  // WhatsApp only
    nlohmann::json variables = nlohmann::json::object();
    std::string body;  // e-mail text
};

/// Delivers messages; the local default keeps them in the database's outbox.
class Messenger {
public:
    virtual ~Messenger() = default;
    /// Hands `message` over for delivery; a failure means it was not accepted.
    virtual boost::asio::awaitable<core::Result<void>> send(const Message& message) = 0;
};

/// The database name of a channel.
std::string_view channel_name(Channel channel);

}  // namespace providers
