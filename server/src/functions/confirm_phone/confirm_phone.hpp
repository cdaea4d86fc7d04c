// Function `confirm-phone`: records that the signed-in user confirmed a WhatsApp code.
#pragma once

#include "functions/function.hpp"

namespace functions::confirm_phone {

/// Body {"token", "purpose"}: `token` is what the one-time-code widget handed the page after a
/// confirmed code, `purpose` "master_password" or "recovery_phone". The configured provider
/// checks the token; the proof is then recorded once for the caller, and the procedures that set
/// the master password or the recovery phone accept the same token as proof. Answers
/// {"verified": true, "phone"}.
boost::asio::awaitable<Reply> run(Context& context, const nlohmann::json& body);

}  // namespace functions::confirm_phone
