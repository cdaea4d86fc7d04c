// Only `eq` filters are offered: they are what a change feed can test without the database.
#include "realtime/change.hpp"

#include <algorithm>

namespace realtime {

namespace {

// A missing key or a non-string value gives an empty string, which later checks treat as absent.
std::string string_field(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Converting through unsigned char keeps std::toupper defined for bytes above 127.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

/// The row value as the text a filter compares with.
std::string value_text(const nlohmann::json& value) {
    // Strings compare as their raw text, other values as their JSON text: 42 gives "42", true
    // gives "true".
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // Null gives "", so a filter "col=eq." with nothing after the marker matches a null column.
    return value.is_null() ? std::string() : value.dump();
}

}  // namespace

std::optional<Change> parse_change(std::string_view payload) {
    // Parsing without exceptions makes malformed payloads fall through to nullopt.
    auto json = nlohmann::json::parse(payload, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    Change change{string_field(json, "schema"),
                  string_field(json, "table"),
                  string_field(json, "type"),
                  string_field(json, "commit_timestamp"),
                  json.value("record", nlohmann::json()),
                  json.value("old_record", nlohmann::json())};
    // The type must be exactly upper case; "insert" is rejected here, unlike subscription events.
    if (change.schema.empty() || change.table.empty() ||
        (change.type != "INSERT" && change.type != "UPDATE" && change.type != "DELETE")) {
        return std::nullopt;
    }
    return change;
}

core::Result<Subscription> parse_subscription(const nlohmann::json& binding, long id) {
    if (!binding.is_object()) {
        return core::make_error(core::Errc::bad_request, "", "invalid postgres_changes binding");
    }
    Subscription s{id,
                   string_field(binding, "event"),
                   string_field(binding, "schema"),
                   string_field(binding, "table"),
                   string_field(binding, "filter"),
                   {},
                   {}};
    // The event is checked case-insensitively but stored as given; matches upper-cases it again.
    std::string event = upper(s.event);
    if (event != "*" && event != "INSERT" && event != "UPDATE" && event != "DELETE") {
        return core::make_error(core::Errc::bad_request, "", "invalid event: " + s.event);
    }
    // Table and filter may be empty, but the schema is required.
    if (s.schema.empty()) {
        return core::make_error(core::Errc::bad_request, "", "schema is required");
    }
    if (!s.filter.empty()) {
        // The filter splits at the first "=eq.": "user_id=eq.7" gives column "user_id" and value
        // "7", and "=eq.7" is rejected for its empty column.
        std::size_t eq = s.filter.find("=eq.");
        if (eq == std::string::npos || eq == 0) {
            return core::make_error(core::Errc::bad_request, "",
                                    "only column=eq.value filters are supported");
        }
        s.filter_column = s.filter.substr(0, eq);
        s.filter_value = s.filter.substr(eq + 4);
    }
    return s;
}

// Empty table and filter are left out of the echo.
nlohmann::json describe(const Subscription& s) {
    nlohmann::json out = {{"id", s.id}, {"event", s.event}, {"schema", s.schema}};
    if (!s.table.empty()) {
        out["table"] = s.table;
    }
    if (!s.filter.empty()) {
        out["filter"] = s.filter;
    }
    return out;
}

bool matches(const Subscription& s, const Change& change) {
    // "*" accepts any schema, and an empty or "*" table any table.
    if (s.schema != "*" && s.schema != change.schema) {
        return false;
    }
    if (!s.table.empty() && s.table != "*" && s.table != change.table) {
        return false;
    }
    if (s.event != "*" && upper(s.event) != change.type) {
        return false;
    }
    if (s.filter_column.empty()) {
        return true;
    }
    // A DELETE carries its row only in old_record, so filters are tested there.
    const auto& row = change.type == "DELETE" ? change.old_record : change.record;
    // A row without the filtered column never matches.
    return row.is_object() && row.contains(s.filter_column) &&
           value_text(row[s.filter_column]) == s.filter_value;
}

nlohmann::json change_data(const Change& change) {
    nlohmann::json columns = nlohmann::json::array();
    // Every column is reported as "text", whatever its database type.
    const auto& row = change.type == "DELETE" ? change.old_record : change.record;
    if (row.is_object()) {
        for (const auto& [name, value] : row.items()) {
            columns.push_back({{"name", name}, {"type", "text"}});
        }
    }
    nlohmann::json data = {{"schema", change.schema},
                           {"table", change.table},
                           {"commit_timestamp", change.commit_timestamp},
                           {"type", change.type},
                           {"columns", columns},
                           {"errors", nullptr}};
    // An UPDATE carries both records, an INSERT only record, a DELETE only old_record.
    if (change.type != "DELETE") {
        data["record"] = change.record;
    }
    if (change.type != "INSERT") {
        data["old_record"] = change.old_record;
    }
    return data;
}

std::string change_payload(std::string_view data_json, const std::vector<long>& ids) {
    // For ids {3, 5} this builds {"ids":[3,5],"data":...}; data_json is inserted verbatim and must
    // already be valid JSON, which lets one serialised data object serve every subscriber.
    std::string out = "{\"ids\":[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        out += (i == 0 ? "" : ",") + std::to_string(ids[i]);
    }
    out += "],\"data\":";
    out += data_json;
    out += "}";
    return out;
}

}  // namespace realtime
