// Error bodies carry both `msg` (read first by the client) and the older OAuth fields.
#include "auth/replies.hpp"

#include "core/log.hpp"

namespace auth::replies {

http::Response json(unsigned status, const nlohmann::json& body) {
    http::Response response;
    response.status = status;
    // Output is compact. Invalid UTF-8 in any string is replaced rather than making dump throw.
    response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return response;
}

http::Response error(unsigned status, std::string_view error_code, std::string_view message) {
    return json(status, {{"code", status}, {"error_code", error_code}, {"msg", message}});
}

// The message appears twice: as msg for newer clients and as error_description for OAuth readers.
http::Response grant_error(std::string_view error_code, std::string_view message) {
    return json(400, {{"code", 400},
                      {"error_code", error_code},
                      {"msg", message},
                      {"error", "invalid_grant"},
                      {"error_description", message}});
}

// The 6 in this message matches passwords::min_length, so the two must change together.
http::Response weak_password() {
    return json(422, {{"code", 422},
                      {"error_code", "weak_password"},
                      {"msg", "Password should be at least 6 characters."},
                      {"weak_password", {{"reasons", {"length"}}}}});
}

http::Response bad_json() { return error(400, "bad_json", "Could not parse request body as JSON"); }

http::Response invalid_email() {
    return error(400, "validation_failed", "Unable to validate email address: invalid format");
}

http::Response failure(const core::Error& error) {
    // An unavailable database gets a 503 and is not logged. Any other failure is logged with its
    // code and message and answered as a generic 500.
    if (error.errc == core::Errc::unavailable) {
        return replies::error(503, "service_unavailable", "The database is unavailable");
    }
    core::log::error("auth: " + error.code + " " + error.message);
    return replies::error(500, "unexpected_failure", "Unexpected failure, please try again");
}

}  // namespace auth::replies
