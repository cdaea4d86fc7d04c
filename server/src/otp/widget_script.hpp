// The browser script of the local one-time-code widget.
#pragma once

#include <string_view>

namespace otp {

/// JavaScript that defines window.initSendOTP; with exposed methods it adds window.sendOtp,
/// window.verifyOtp and window.retryOtp, which talk to /otp/v1 on the script's own origin.
extern const std::string_view widget_script;

}  // namespace otp
