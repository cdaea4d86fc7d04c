// Parsing never throws: malformed JSON is simply not an object.
#include "http/json_body.hpp"

namespace http {

std::optional<nlohmann::json> object_body(const Request& request) {
    auto value = nlohmann::json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace http
