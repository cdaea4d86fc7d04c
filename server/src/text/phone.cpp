// Phone normalisation for outgoing WhatsApp messages, the same rule as the frontend's.
#include "text/phone.hpp"

namespace text {

core::Result<std::string> whatsapp_number(std::string_view phone) {
    std::string digits;
    for (char c : phone) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    if (digits.size() == 10) {
        return "91" + digits;
    }
    if (digits.size() == 11 && digits.front() == '0') {
        return "91" + digits.substr(1);
    }
    if (digits.size() == 12 && digits.starts_with("91")) {
        return digits;
    }
    // The number itself stays out of the message: errors may reach logs.
    return core::make_error(core::Errc::bad_request, "",
                            "The phone number is not a ten-digit Indian mobile number.");
}

}  // namespace text
