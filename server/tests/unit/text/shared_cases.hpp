// Test support: the tables of cases in testdata/rules, which the frontend's tests read too.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace text_test {

/// The `cases` array of testdata/rules/{name}.json (an empty array when the file is missing).
inline nlohmann::json shared_cases(const std::string& name) {
    std::ifstream file(std::string(KAVINORA_TESTDATA_DIR) + "/rules/" + name + ".json");
    if (!file) {
        return nlohmann::json::array();
    }
    return nlohmann::json::parse(file).at("cases");
}

/// A case's amount: `amount`, or its `terms` summed left to right as code would sum them.
inline double case_amount(const nlohmann::json& entry) {
    if (!entry.contains("terms")) {
        return entry.at("amount").get<double>();
    }
    double total = 0;
    for (const auto& term : entry.at("terms")) {
        total += term.get<double>();
    }
    return total;
}

}  // namespace text_test
