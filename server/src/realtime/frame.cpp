// Frames are validated field by field: a malformed one is ignored, never thrown on.
#include "realtime/frame.hpp"

#include <fmt/format.h>

#include "rest/parse/query_string.hpp"

namespace realtime {

// A missing vsn or "1.0.0" means version 1; any other unknown version gives nullopt so the caller
// can refuse the connection.
std::optional<Vsn> vsn_from_query(std::string_view query) {
    std::string vsn = rest::parse::query_value(query, "vsn");
    if (vsn.empty() || vsn == "1.0.0") {
        return Vsn::v1;
    }
    if (vsn == "2.0.0") {
        return Vsn::v2;
    }
    return std::nullopt;
}

namespace {

// Refs may only be null or strings; a numeric ref makes the frame invalid.
bool is_ref(const nlohmann::json& value) { return value.is_null() || value.is_string(); }

}  // namespace

std::optional<Frame> decode_frame(std::string_view text, Vsn vsn) {
    // Parsing without exceptions turns invalid JSON into a discarded value that fails the shape
    // checks below.
    auto json = nlohmann::json::parse(text, nullptr, false);
    Frame frame;
    if (vsn == Vsn::v2) {
        // Version 2 frames are [join_ref, ref, topic, event, payload].
        if (!json.is_array() || json.size() != 5 || !json[2].is_string() || !json[3].is_string()) {
            return std::nullopt;
        }
        frame = Frame{json[0], json[1], json[2].get<std::string>(), json[3].get<std::string>(),
                      json[4]};
    } else {
        // Version 1 frames are objects; missing refs become null and a missing payload an empty
        // object.
        if (!json.is_object() || !json.contains("topic") || !json["topic"].is_string() ||
            !json.contains("event") || !json["event"].is_string()) {
            return std::nullopt;
        }
        frame = Frame{json.value("join_ref", nlohmann::json()), json.value("ref", nlohmann::json()),
                      json["topic"].get<std::string>(), json["event"].get<std::string>(),
                      json.value("payload", nlohmann::json::object())};
    }
    // Both forms must end with an object payload, so a frame with a string payload is dropped.
    if (!is_ref(frame.join_ref) || !is_ref(frame.ref) || !frame.payload.is_object()) {
        return std::nullopt;
    }
    return frame;
}

std::string encode_frame(const Frame& frame, Vsn vsn) {
    return encode_frame_around(frame.join_ref, frame.ref, frame.topic, frame.event,
                               dump_json(frame.payload), vsn);
}

std::string encode_frame_around(const nlohmann::json& join_ref, const nlohmann::json& ref,
                                std::string_view topic, std::string_view event,
                                std::string_view payload_json, Vsn vsn) {
    // The payload is pasted in as ready JSON text, so a payload serialised once can be wrapped for
    // many sockets.
    if (vsn == Vsn::v2) {
        return fmt::format("[{},{},{},{},{}]", dump_json(join_ref), dump_json(ref),
                           dump_json(topic), dump_json(event), payload_json);
    }
    // The doubled braces are fmt escapes for literal braces.
    return fmt::format(R"({{"join_ref":{},"ref":{},"topic":{},"event":{},"payload":{}}})",
                       dump_json(join_ref), dump_json(ref), dump_json(topic), dump_json(event),
                       payload_json);
}

std::string dump_json(const nlohmann::json& value) {
    // The replace handler swaps invalid UTF-8 for replacement characters instead of throwing while
    // a frame is written.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The reply keeps the request's join_ref, ref and topic so the client can pair it with its
// request.
Frame reply_to(const Frame& request, std::string_view status, nlohmann::json response) {
    return Frame{request.join_ref,
                 request.ref,
                 request.topic,
                 "phx_reply",
                 {{"status", status}, {"response", std::move(response)}}};
}

}  // namespace realtime
