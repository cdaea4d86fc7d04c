// Callbacks receive {type, message} objects: the request id after a send, the verification
// token after a verify, the server's reason after a failure.
#include "otp/widget_script.hpp"

namespace otp {

// Finds the service through the origin of its own script tag, or the page's origin when that is
// unavailable, and posts JSON to /otp/v1/send or /otp/v1/verify there. The closure remembers the
// last phone sent and the request id the server returned, so verifyOtp can omit reqId and retryOtp
// resends to the same phone, ignoring its channel argument. A non-OK status fails with that status
// and the server's error text; an unreachable server or a body that is not JSON fails with code 0.
// initSendOTP publishes the three functions only when configuration.exposeMethods is truthy.
const std::string_view widget_script = R"JS((function () {
    'use strict';
    var script = document.currentScript;
    var base = script && script.src ? new URL(script.src).origin : window.location.origin;
    var lastRequest = '';
    var lastPhone = '';

    function call(callback, data) {
        if (typeof callback === 'function') callback(data);
    }

    function post(path, body, success, failure) {
        fetch(base + '/otp/v1/' + path, {
            method: 'POST',
            headers: { 'Content-Type': 'application/json' },
            body: JSON.stringify(body)
        }).then(function (response) {
            return response.json().then(function (answer) {
                if (response.ok) success(answer);
                else call(failure, { type: 'error', code: response.status, message: answer.error || 'Request failed' });
            });
        }).catch(function () {
            call(failure, { type: 'error', code: 0, message: 'Could not reach the verification service' });
        });
    }

    function sendOtp(identifier, success, failure) {
        lastPhone = String(identifier || '');
        post('send', { phone: lastPhone }, function (answer) {
            lastRequest = answer.reqId;
            call(success, { type: 'success', message: answer.reqId });
        }, failure);
    }

    function verifyOtp(code, success, failure, reqId) {
        post('verify', { reqId: reqId || lastRequest, otp: String(code || '') }, function (answer) {
            call(success, { type: 'success', message: answer.token });
        }, failure);
    }

    function retryOtp(channel, success, failure) {
        sendOtp(lastPhone, success, failure);
    }

    window.initSendOTP = function (configuration) {
        if (!configuration || !configuration.exposeMethods) return;
        window.sendOtp = sendOtp;
        window.verifyOtp = verifyOtp;
        window.retryOtp = retryOtp;
    };
})();
)JS";

}  // namespace otp
