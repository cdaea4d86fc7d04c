// Phoenix channel frames in both serialisations the client speaks (vsn 1.0.0 and 2.0.0).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace realtime {

/// Which serialisation a socket uses.
enum class Vsn {
    v1,  // JSON objects {topic, event, payload, ref, join_ref}
    v2,  // JSON arrays [join_ref, ref, topic, event, payload]
};

/// One channel message; `join_ref` and `ref` are null for server pushes.
struct Frame {
    nlohmann::json join_ref;
    nlohmann::json ref;
    std::string topic;
    std::string event;
    nlohmann::json payload = nlohmann::json::object();
};

/// The serialisation named by the `vsn` query parameter; nullopt for an unknown version.
std::optional<Vsn> vsn_from_query(std::string_view query);

/// Parses a text frame; nullopt when it is not a well-formed message.
std::optional<Frame> decode_frame(std::string_view text, Vsn vsn);

/// Serialises a message.
std::string encode_frame(const Frame& frame, Vsn vsn);

/// Serialises a message around a payload serialised already, so one payload shared by many
/// sockets is serialised once.
std::string encode_frame_around(const nlohmann::json& join_ref, const nlohmann::json& ref,
                                std::string_view topic, std::string_view event,
                                std::string_view payload_json, Vsn vsn);

/// Compact JSON text; invalid UTF-8 is replaced rather than thrown on.
std::string dump_json(const nlohmann::json& value);

/// The phx_reply answering `request` with `status` ("ok" or "error") and `response`.
Frame reply_to(const Frame& request, std::string_view status, nlohmann::json response);

}  // namespace realtime
