// Walks tests/cases/rest/**/*.case: each case is a request and the SQL or error it must give.
// Set KAVINORA_UPDATE_CASES=1 to rewrite the expectations from the current output (then review
// the diff).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fixture_schema.hpp"
#include "http/error_response.hpp"
#include "rest/bind/bind.hpp"
#include "rest/build/build.hpp"
#include "rest/parse/parse.hpp"

namespace {

struct Case {
    std::string name;
    std::string request_text;  // method line, headers, blank line, body
    // Either `sql: …\nparams: …` or `error: <status> <code> <message>`, with trailing newlines and
    // spaces removed.
    std::string expected;
};

// Only `\n` and spaces are stripped; a trailing `\r` or tab would stay and make comparisons fail.
std::string trim_end(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) {
        s.pop_back();
    }
    return s;
}

// In a case file, `=== name` opens a case and `---` separates the request from the expected
// output. Lines before the first `===` are ignored. A `#` line is skipped only in the request
// part; in the expected part it is kept as text.
std::vector<Case> read_cases(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<Case> cases;
    std::string line;
    bool in_expected = false;
    while (std::getline(in, line)) {
        if (line.starts_with("=== ")) {
            cases.emplace_back();
            cases.back().name = line.substr(4);
            in_expected = false;
        } else if (cases.empty() || (line.starts_with("#") && !in_expected)) {
            continue;
        } else if (line == "---") {
            in_expected = true;
        } else {
            (in_expected ? cases.back().expected : cases.back().request_text) += line + "\n";
        }
    }
    for (auto& c : cases) {
        c.expected = trim_end(c.expected);
    }
    return cases;
}

// The first line is `METHOD target`, and the target is split at the first `?`: `GET
// /rest/v1/patients?select=id` gives path `/rest/v1/patients` and query `select=id`. Header names
// are lowercased, and each value starts two characters after the colon, so headers must be written
// as `Name: value`. A blank line ends the headers; everything after it is the body.
http::Request to_request(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    http::Request request;
    const std::size_t space = line.find(' ');
    request.method = line.substr(0, space);
    const std::string target = line.substr(space + 1);
    const std::size_t q = target.find('?');
    request.path = target.substr(0, q);
    request.query = q == std::string::npos ? "" : target.substr(q + 1);
    while (std::getline(in, line) && !line.empty()) {
        const std::size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        request.headers.emplace_back(name, line.substr(colon + 2));
    }
    std::string body;
    while (std::getline(in, line)) {
        body += line + "\n";
    }
    request.body = trim_end(body);
    return request;
}

// Produces e.g. `error: 400 PGRST102 <message>`, with the status taken from the same mapping the
// HTTP layer uses.
std::string describe(const core::Error& e) {
    return "error: " + std::to_string(http::status_for_error(e)) + " " + e.code + " " + e.message;
}

// The request goes through parse, then bind against the fixture schema, then build; the first
// failure is returned as text. Absent parameters print as JSON null.
std::string run(const Case& c) {
    auto parsed = rest::parse::parse_request(to_request(c.request_text));
    if (!parsed) {
        return describe(parsed.error());
    }
    auto plan = rest::bind::bind(*parsed, rest::testing::fixture_schema());
    if (!plan) {
        return describe(plan.error());
    }
    const auto statement = rest::build::build(*plan);
    nlohmann::json params = nlohmann::json::array();
    for (const auto& p : statement.params) {
        params.push_back(p ? nlohmann::json(*p) : nlohmann::json(nullptr));
    }
    return "sql: " + statement.text + "\nparams: " + params.dump();
}

// The header lines before the first `===` are kept, and each case is written back with its actual
// output followed by a blank line. `#` lines inside a request were never read, so they do not
// survive a rewrite.
void rewrite(const std::filesystem::path& file, const std::vector<Case>& cases,
             const std::vector<std::string>& actual) {
    std::ifstream in(file);
    std::string header;
    std::string line;
    while (std::getline(in, line) && !line.starts_with("=== ")) {
        header += line + "\n";
    }
    // Opening the output truncates the file, so the header must be read before this line.
    std::ofstream out(file);
    out << header;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        out << "=== " << cases[i].name << "\n"
            << trim_end(cases[i].request_text) << "\n---\n"
            << actual[i] << "\n\n";
    }
}

TEST(RestCases, EveryCaseFileGivesItsExpectedSqlOrError) {
    // Update mode is switched on by the variable existing, whatever its value.
    const bool update = std::getenv("KAVINORA_UPDATE_CASES") != nullptr;
    std::size_t total = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(KAVINORA_CASES_DIR "/rest")) {
        if (entry.path().extension() != ".case") {
            continue;
        }
        const auto cases = read_cases(entry.path());
        std::vector<std::string> actual;
        for (const auto& c : cases) {
            actual.push_back(run(c));
            ++total;
            // In update mode nothing is compared, so the test passes and every file is rewritten
            // from the current output.
            if (!update) {
                EXPECT_EQ(actual.back(), c.expected)
                    << entry.path().filename().string() << ": " << c.name;
            }
        }
        if (update) {
            rewrite(entry.path(), cases, actual);
        }
    }
    // This stops a missing or misplaced cases directory from letting the test pass with no cases
    // run.
    EXPECT_GT(total, 0u);
}

}  // namespace
