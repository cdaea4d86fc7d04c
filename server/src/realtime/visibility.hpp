// One database round trip decides which of many subscribers (same role, own claims) may see
// which of a few changed rows of one table: the table's SELECT row rules are compiled once per
// batch and run once per subscriber over all the rows.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "db/pool.hpp"

namespace realtime {

/// The statements of one visibility batch, to run in one transaction as the subscribers' role.
/// `target` is the quoted table name, `rows` the changed rows, `claims` one JSON text per
/// subscriber. The last statement answers with, per subscriber, the rows it may see.
std::vector<db::Statement> visibility_batch(const std::string& target,
                                            const std::vector<nlohmann::json>& rows,
                                            const std::vector<std::string>& claims);

/// Reads a batch's answer ("0,1;;1": row indexes per subscriber, subscribers split by ';') into
/// one list per subscriber; indexes at or past `row_count` and subscribers past
/// `subscriber_count` are dropped.
std::vector<std::vector<std::size_t>> visible_rows(std::string_view answer,
                                                   std::size_t subscriber_count,
                                                   std::size_t row_count);

}  // namespace realtime
