// Upload: bucket rules, then the bytes to a staged file, the metadata row as the caller, rename.
#include <sodium.h>

#include <fmt/format.h>

#include "storage/api.hpp"
#include "storage/object_path.hpp"
#include "storage/replies.hpp"
#include "storage/upload_body.hpp"

namespace storage {

namespace {

constexpr const char* bucket_rules_sql =
    "select coalesce(file_size_limit, 0)::text,"
    " (allowed_mime_types is null or cardinality(allowed_mime_types) = 0 or exists ("
    "   select from unnest(allowed_mime_types) t"
    "   where t = $2 or (t like '%/*' and split_part(t, '/', 1) = split_part($2, '/', 1))))::text"
    " from storage.buckets where id = $1";

constexpr const char* insert_sql =
    "insert into storage.objects (bucket_id, name, owner, owner_id, metadata)"
    " values ($1, $2, auth.uid(), auth.uid()::text, $3::jsonb || jsonb_build_object("
    "   'lastModified', now(), 'httpStatusCode', 200))";

constexpr const char* upsert_clause =
    " on conflict (bucket_id, name) do update set owner = excluded.owner,"
    " owner_id = excluded.owner_id, metadata = excluded.metadata, updated_at = now(),"
    " last_accessed_at = now()";

std::string etag_of(std::string_view data) {
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size(), nullptr, 0);
    std::string out = "\"";
    for (unsigned char b : hash) {
        out += fmt::format("{:02x}", b);
    }
    return out + "\"";
}

std::string mime_type_of(const std::string& content_type) {
    std::string type = content_type.substr(0, content_type.find(';'));
    while (!type.empty() && type.back() == ' ') {
        type.pop_back();
    }
    return type;
}

}  // namespace

boost::asio::awaitable<http::Response> Api::upload(const http::Request& request,
                                                   const auth::Caller& caller,
                                                   std::string_view tail, bool upsert) {
    const bool anonymous = caller.role == "anon";
    auto ref = parse_object_ref(tail);
    if (!ref) {
        co_return error_reply(ref.error());
    }
    auto body = read_upload_body(request);
    if (!body) {
        co_return error_reply(body.error());
    }
    const std::string mime_type = mime_type_of(body->content_type);
    db::Statement rules_query{bucket_rules_sql, {ref->bucket, mime_type}};
    auto rules = co_await pool_.query(rules_query);
    if (!rules) {
        co_return error_reply(rules.error());
    }
    if (rules->empty()) {
        co_return error_reply(core::make_error(core::Errc::not_found, "Bucket not found",
                                               "Bucket not found"));
    }
    const auto limit = std::stoull(rules->text(0, 0));
    if ((limit > 0 && body->data.size() > limit) || body->data.size() > settings_.max_upload_bytes) {
        co_return error_reply(core::make_error(core::Errc::payload_too_large, "Payload too large",
                                               "The object exceeded the maximum allowed size"));
    }
    if (rules->text(0, 1) != "true") {
        co_return error_reply(core::make_error(core::Errc::unsupported_media, "invalid_mime_type",
                                               "mime type " + mime_type + " is not supported"));
    }
    if (files_.blocked(ref->bucket, ref->name)) {
        co_return error_reply(core::make_error(core::Errc::conflict, "Duplicate",
                                               "A folder or file is in the way of this name"));
    }
    auto staged = files_.stage(body->data);
    if (!staged) {
        co_return error_reply(staged.error());
    }
    nlohmann::json metadata = {{"eTag", etag_of(body->data)},
                               {"size", body->data.size()},
                               {"contentLength", body->data.size()},
                               {"mimetype", body->content_type},
                               {"cacheControl", body->cache_control.empty()
                                                    ? std::string("no-cache")
                                                    : body->cache_control}};
    std::string sql = std::string(insert_sql) + (upsert ? upsert_clause : "") + " returning id";
    db::Transaction tx{caller.role, caller.claims_json, {{sql, {ref->bucket, ref->name,
                                                              metadata.dump()}}}};
    auto row = co_await pool_.run(std::move(tx));
    if (!row || row->empty()) {
        files_.discard(*staged);
        co_return error_reply(row ? core::make_error(core::Errc::forbidden, "Unauthorized",
                                                     "new row violates row-level security policy")
                                  : row.error(),
                              anonymous);
    }
    auto committed = files_.commit(*staged, ref->bucket, ref->name);
    if (!committed) {
        co_return error_reply(committed.error());
    }
    co_return json_reply(200, {{"Key", ref->bucket + "/" + ref->name}, {"Id", row->text(0, 0)}});
}

}  // namespace storage
