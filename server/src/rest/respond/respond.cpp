// Status codes, Content-Range and Preference-Applied as the clients read them; the body is
// passed through untouched.
#include "rest/respond/respond.hpp"

#include <charconv>
#include <optional>
#include <string>

#include "http/error_response.hpp"
#include "rest/build/build.hpp"

namespace rest::respond {
namespace {

// Reads row 0 at column as an integer. A missing row, a missing column or NULL gives nullopt, and
// text that from_chars cannot read leaves 0.
std::optional<std::int64_t> number(const db::Rows& rows, std::size_t column) {
    if (rows.values.empty() || rows.values[0].size() <= column || rows.is_null(0, column)) {
        return std::nullopt;
    }
    const std::string& text = rows.text(0, column);
    std::int64_t n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

std::string range(std::int64_t lower, std::int64_t count, std::optional<std::int64_t> total) {
    const std::string upper = total ? std::to_string(*total) : "*";
    if (count <= 0 || (total && *total == 0)) {
        return "*/" + upper;
    }
    return std::to_string(lower) + "-" + std::to_string(lower + count - 1) + "/" + upper;
}

bool returns_object(const bind::Plan& plan) {
    return plan.single ||
           (plan.kind == bind::Kind::call && plan.call.shape == schema::ReturnShape::row);
}

}  // namespace

http::Response respond(const bind::Plan& plan, const db::Rows& rows) {
    http::Response response;
    // A result with at least three columns and a row is read as an envelope: column 0 is the
    // total, column 1 is the row count and column 2 is the body. Any other result takes its count
    // from rows.affected.
    const bool enveloped = rows.names.size() >= 3 && !rows.values.empty();
    const std::int64_t count = enveloped ? number(rows, 1).value_or(0) : rows.affected;
    std::optional<std::int64_t> total = enveloped ? number(rows, 0) : std::nullopt;
    // Without an envelope, a requested count takes its total from the affected rows.
    if (!enveloped && plan.count) {
        total = rows.affected;
    }
    const std::int64_t lower = plan.node.offset;
    switch (plan.kind) {
        case bind::Kind::read:
        case bind::Kind::call:
            // Only reads give 416, and only when the offset is at or past a known total and no
            // rows came back. Offset 0 on an empty table still answers 200.
            if (total && lower > 0 && lower >= *total && count == 0 &&
                plan.kind == bind::Kind::read) {
                return http::error_response(core::make_error(
                    core::Errc::range_not_satisfiable, "PGRST103",
                    "Requested range not satisfiable",
                    "An offset of " + std::to_string(lower) +
                        " was requested, but there are only " + std::to_string(*total) + " rows."));
            }
            // 206 when a known total is larger than the rows returned; an unknown total always
            // gives 200.
            response.status = total && count < *total ? 206 : 200;
            response.headers.emplace_back("Content-Range", range(lower, count, total));
            break;
        case bind::Kind::insert:
            response.status = 201;
            response.headers.emplace_back("Content-Range", range(0, 0, total));
            break;
        case bind::Kind::update:
        case bind::Kind::remove:
            // Without representation the status is 204, and the body step below then skips it.
            response.status = plan.representation ? 200 : 204;
            response.headers.emplace_back("Content-Range", range(0, count, total));
            break;
    }
    if (!plan.applied.empty()) {
        std::string applied;
        for (const auto& a : plan.applied) {
            // Applied preferences are joined with ", " in plan order.
            applied += (applied.empty() ? "" : ", ") + a;
        }
        response.headers.emplace_back("Preference-Applied", std::move(applied));
    }
    if (returns_object(plan)) {
        response.content_type = "application/vnd.pgrst.object+json; charset=utf-8";
    }
    // The body is copied only from an envelope, never for HEAD or 204, and a NULL body column
    // leaves it empty.
    if (enveloped && !plan.head && !rows.is_null(0, 2) && response.status != 204) {
        response.body = rows.text(0, 2);
    }
    return response;
}

// Only a 22P02 error whose message contains build's single_object_marker is rewritten. The digits
// right after the marker give the row count: a marker followed by "3" yields "The result contains
// 3 rows", and no digits leave the count blank.
core::Error translate_error(core::Error error) {
    const std::string_view marker = build::single_object_marker;
    const std::size_t at = error.message.find(marker);
    if (error.code != "22P02" || at == std::string::npos) {
        return error;
    }
    std::string rows;
    for (std::size_t i = at + marker.size(); i < error.message.size(); ++i) {
        if (error.message[i] < '0' || error.message[i] > '9') {
            break;
        }
        rows.push_back(error.message[i]);
    }
    return core::make_error(core::Errc::not_acceptable, "PGRST116",
                            "JSON object requested, multiple (or no) rows returned",
                            "The result contains " + rows + " rows");
}

}  // namespace rest::respond
