// Row changes as the trigger announces them, subscriptions, and which subscriptions a change hits.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"

namespace realtime {

/// One row change from the `kavinora_changes` channel.
struct Change {
    std::string schema;
    std::string table;
    std::string type;  // "INSERT", "UPDATE" or "DELETE"
    std::string commit_timestamp;
    nlohmann::json record;      // null for DELETE
    nlohmann::json old_record;  // null for INSERT
};

/// One `postgres_changes` binding of a joined channel, with the id the server gave it.
struct Subscription {
    long id = 0;
    std::string event;   // "*", "INSERT", "UPDATE", "DELETE"
    std::string schema;  // "*" or a schema
    std::string table;   // "*" or empty for any table, else a table
    std::string filter;  // "" or "column=eq.value"
    std::string filter_column;
    std::string filter_value;
};

/// Reads a NOTIFY payload; nullopt when malformed.
std::optional<Change> parse_change(std::string_view payload);

/// Reads one binding of a join's config.postgres_changes; Errc::bad_request when unsupported.
core::Result<Subscription> parse_subscription(const nlohmann::json& binding, long id);

/// The binding echoed in the join reply, carrying its id.
nlohmann::json describe(const Subscription& subscription);

/// True when the change's schema, table, event and filter match the subscription.
bool matches(const Subscription& subscription, const Change& change);

/// The `data` object of a `postgres_changes` push, the same for every subscriber.
nlohmann::json change_data(const Change& change);

/// The payload of the `postgres_changes` push for subscriptions `ids`, around the serialised
/// `data` object.
std::string change_payload(std::string_view data_json, const std::vector<long>& ids);

}  // namespace realtime
