// Remove (batch, by the caller's row rules, then the files) and list (signed-in callers only).
#include "storage/api.hpp"
#include "storage/object_path.hpp"
#include "storage/replies.hpp"

namespace storage {

namespace {

// Runs inside the caller's transaction, so row rules limit what is deleted. Names that are absent
// or not allowed are simply missing from the returned array, which is '[]' when nothing goes.
constexpr const char* remove_sql =
    "with gone as (delete from storage.objects where bucket_id = $1"
    "   and name in (select jsonb_array_elements_text($2::jsonb)) returning *)"
    " select coalesce(json_agg(json_build_object('name', name, 'bucket_id', bucket_id, 'id', id,"
    "   'owner', owner, 'metadata', metadata, 'created_at', created_at,"
    "   'updated_at', updated_at, 'last_accessed_at', last_accessed_at)), '[]')::text from gone";

// Entries directly under the prefix: files with their metadata, folders as names only.
constexpr const char* list_sql =
    "select coalesce(json_agg(e order by e.name), '[]')::text from ("
    " select distinct on (split_part(rest, '/', 1)) split_part(rest, '/', 1) as name,"
    "  case when strpos(rest, '/') = 0 then id end as id,"
    "  case when strpos(rest, '/') = 0 then updated_at end as updated_at,"
    "  case when strpos(rest, '/') = 0 then created_at end as created_at,"
    "  case when strpos(rest, '/') = 0 then last_accessed_at end as last_accessed_at,"
    "  case when strpos(rest, '/') = 0 then metadata end as metadata"
    " from (select substr(name, length($2) + 1) as rest, * from storage.objects"
    "       where bucket_id = $1 and left(name, length($2)) = $2) s"
    " where $3 = '' or strpos(lower(split_part(rest, '/', 1)), lower($3)) = 1"
    " order by split_part(rest, '/', 1), strpos(rest, '/') = 0 desc"
    " limit $4::int offset $5::int) e";

core::Result<nlohmann::json> json_body(const http::Request& request) {
    // Parsing without exceptions turns malformed text into a discarded value instead of throwing.
    auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        return core::make_error(core::Errc::bad_request, "InvalidRequest",
                                "The body must be a JSON object");
    }
    return core::Result<nlohmann::json>(boost::system::in_place_value, std::move(body));
}

std::string text_field(const nlohmann::json& body, const char* key) {
    // An absent or non-string field gives an empty string; for "search" that means no filter,
    // through the $3 = '' test.
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int int_field(const nlohmann::json& body, const char* key, int fallback) {
    auto it = body.find(key);
    // A missing or non-integer field gives the fallback, so "10" as a string is ignored.
    return it != body.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

}  // namespace

boost::asio::awaitable<http::Response> Api::remove(const http::Request& request,
                                                   const auth::Caller& caller,
                                                   std::string_view tail) {
    auto bucket = parse_bucket(tail);
    // Both the bucket and the body are parsed first; when both fail, the bucket error is reported.
    auto body = json_body(request);
    if (!bucket || !body) {
        co_return error_reply(!bucket ? bucket.error() : body.error());
    }
    // On the non-const body, operator[] inserts null for a missing key, which the array check then
    // refuses.
    const auto& prefixes = (*body)["prefixes"];
    if (!prefixes.is_array() || prefixes.empty() || prefixes.size() > 1000) {
        co_return error_reply(core::make_error(core::Errc::bad_request, "InvalidRequest",
                                               "prefixes must list 1 to 1000 object names"));
    }
    for (const auto& name : prefixes) {
        // One bad name refuses the whole batch before any row or file is touched.
        if (!name.is_string() || !validate_object_name(name.get<std::string>())) {
            co_return error_reply(core::make_error(core::Errc::bad_request, "InvalidKey",
                                                   "Invalid object name in prefixes"));
        }
    }
    // The validated array is bound as JSON text and expanded by jsonb_array_elements_text in the
    // statement.
    db::Transaction tx{caller.role, caller.claims_json, {{remove_sql, {*bucket, prefixes.dump()}}}};
    auto rows = co_await pool_.run(std::move(tx));
    if (!rows) {
        // Whether the caller is anonymous is passed on to the choice of status.
        co_return error_reply(rows.error(), caller.role == "anon");
    }
    // Only rows the statement actually deleted have their files removed; names held back by row
    // rules keep their files.
    auto removed = nlohmann::json::parse(rows->text(0, 0));
    for (const auto& object : removed) {
        files_.remove(*bucket, object["name"].get<std::string>());
    }
    co_return json_reply(200, removed);
}

boost::asio::awaitable<http::Response> Api::list(const http::Request& request,
                                                 const auth::Caller& caller,
                                                 std::string_view tail) {
    // Anonymous callers are refused before the path or body is read.
    if (caller.role == "anon") {
        co_return error_reply(core::make_error(core::Errc::forbidden, "Unauthorized",
                                               "Listing a bucket requires a signed-in user"));
    }
    auto bucket = parse_bucket(tail);
    auto body = json_body(request);
    if (!bucket || !body) {
        co_return error_reply(!bucket ? bucket.error() : body.error());
    }
    std::string prefix = text_field(*body, "prefix");
    // "photos" becomes "photos/", so only entries under that folder match. An empty prefix lists
    // the bucket's top level.
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    // The prefix is checked without its trailing slash: "photos/" checks "photos", while "a//"
    // checks "a/" and is refused.
    if (!prefix.empty() && !validate_object_name(prefix.substr(0, prefix.size() - 1))) {
        co_return error_reply(
            core::make_error(core::Errc::bad_request, "InvalidKey", "Invalid prefix"));
    }
    // The limit defaults to 100 and is clamped to 1-1000; a negative offset becomes 0. Both are
    // sent as text and cast in the SQL.
    int limit = std::clamp(int_field(*body, "limit", 100), 1, 1000);
    int offset = std::max(int_field(*body, "offset", 0), 0);
    // With prefix "photos/", "photos/a.png" lists as file "a.png" with metadata, and
    // "photos/trips/b.png" as folder "trips" with null fields. A file wins over a folder of the
    // same name, and search is a case-insensitive prefix match on entry names.
    db::Statement statement{list_sql, {*bucket, prefix, text_field(*body, "search"),
                                       std::to_string(limit), std::to_string(offset)}};
    db::Transaction tx{caller.role, caller.claims_json, {statement}, true};
    auto rows = co_await pool_.run(std::move(tx));
    if (!rows) {
        co_return error_reply(rows.error());
    }
    http::Response response;
    // The body is the JSON array text produced by the query, '[]' when nothing matches.
    response.body = rows->text(0, 0);
    co_return response;
}

}  // namespace storage
