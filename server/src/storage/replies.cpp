// Error bodies carry `message`, which the client shows ("Upload failed: {message}").
#include "storage/replies.hpp"

#include "core/log.hpp"
#include "http/error_response.hpp"

namespace storage {

http::Response json_reply(unsigned status, const nlohmann::json& body) {
    http::Response response;
    response.status = status;
    response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return response;
}

http::Response error_reply(const core::Error& error, bool anonymous) {
    core::Error shown = error;
    if (error.errc == core::Errc::database && error.code == "23505") {
        shown = core::make_error(core::Errc::conflict, "Duplicate", "The resource already exists");
    } else if (error.errc == core::Errc::database && error.code == "42501") {
        shown.code = "Unauthorized";
    }
    unsigned status = http::status_for_error(error, anonymous);
    if (status >= 500) {
        // Server-side texts can name tables and files; the caller gets a generic message.
        core::log::error("storage: " + error.code + " " + error.message);
        shown.message = "Internal server error";
        shown.code = "InternalError";
    }
    return json_reply(status, {{"statusCode", std::to_string(status)},
                               {"error", shown.code.empty() ? "Error" : shown.code},
                               {"message", shown.message}});
}

}  // namespace storage
