// The JSON body of writes and calls: validated once, its keys collected, its text kept as is.
#include <nlohmann/json.hpp>

#include "rest/parse/parse.hpp"

namespace rest::parse {
namespace {

core::Error invalid_body(std::string details = {}) {
    return core::make_error(core::Errc::bad_request, "PGRST102", "Empty or invalid json",
                            std::move(details));
}

void collect_keys(const nlohmann::json& object, std::vector<std::string>& keys) {
    for (const auto& [key, value] : object.items()) {
        bool seen = false;
        for (const auto& k : keys) {
            if (k == key) {
                seen = true;
                break;
            }
        }
        if (!seen) {
            keys.push_back(key);
        }
    }
}

}  // namespace

core::Result<Payload> parse_payload(std::string body) {
    // nlohmann rejects malformed UTF-8 and control bytes, so the text is safe to pass on.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) {
        return invalid_body();
    }
    Payload payload;
    if (json.is_object()) {
        payload.shape = Payload::Shape::object;
        collect_keys(json, payload.keys);
    } else if (json.is_array()) {
        payload.shape = Payload::Shape::array;
        for (const auto& element : json) {
            if (!element.is_object()) {
                return invalid_body("All elements of an array body must be objects");
            }
            collect_keys(element, payload.keys);
        }
    } else {
        return invalid_body("The body must be a JSON object or array");
    }
    payload.text = std::move(body);
    return payload;
}

}  // namespace rest::parse
