// Indian mobile numbers in the form WhatsApp addresses them: "91" and ten digits.
#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"

namespace text {

/// "91" and ten digits from ten digits, "0" and ten digits, or "91" and ten digits, ignoring
/// spaces, dashes, brackets and "+"; bad_request for anything else.
core::Result<std::string> whatsapp_number(std::string_view phone);

}  // namespace text
