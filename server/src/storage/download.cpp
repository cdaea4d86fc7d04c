// Download: the metadata row decides visibility (public bucket, or the caller's row rules),
// the file gives the bytes, with single byte ranges and ETag revalidation.
#include "storage/api.hpp"
#include "storage/byte_range.hpp"
#include "storage/object_path.hpp"
#include "storage/replies.hpp"

namespace storage {

namespace {

// The join requires a public bucket and runs outside any caller transaction. An object in a
// private bucket yields no row, and so a 404.
constexpr const char* public_object_sql =
    "select coalesce(o.metadata->>'mimetype', 'application/octet-stream'),"
    " coalesce(o.metadata->>'cacheControl', 'no-cache'), coalesce(o.metadata->>'eTag', '')"
    " from storage.objects o join storage.buckets b on b.id = o.bucket_id"
    " where b.public and o.bucket_id = $1 and o.name = $2";

// This query has no bucket check; visibility comes only from the caller's row rules inside the
// transaction below. In both queries a missing eTag reads as '', which turns off revalidation.
constexpr const char* visible_object_sql =
    "select coalesce(metadata->>'mimetype', 'application/octet-stream'),"
    " coalesce(metadata->>'cacheControl', 'no-cache'), coalesce(metadata->>'eTag', '')"
    " from storage.objects where bucket_id = $1 and name = $2";

core::Error object_not_found() {
    return core::make_error(core::Errc::not_found, "not_found", "Object not found");
}

}  // namespace

boost::asio::awaitable<http::Response> Api::download(const http::Request& request,
                                                     const auth::Caller* caller,
                                                     std::string_view tail) {
    auto ref = parse_object_ref(tail);
    if (!ref) {
        co_return error_reply(ref.error());
    }
    // A null caller selects the public query; both queries return the same three columns.
    db::Statement lookup{caller ? visible_object_sql : public_object_sql, {ref->bucket, ref->name}};
    // Placeholder value only; both branches below overwrite it.
    core::Result<db::Rows> row = core::make_error(core::Errc::internal, "", "");
    if (caller) {
        db::Transaction tx{caller->role, caller->claims_json, {lookup}, true};
        row = co_await pool_.run(std::move(tx));
    } else {
        row = co_await pool_.query(lookup);
    }
    if (!row) {
        co_return error_reply(row.error());
    }
    // A missing object and an object hidden by row rules give the same 404.
    if (row->empty()) {
        co_return error_reply(object_not_found());
    }
    http::Response response;
    response.content_type = row->text(0, 0);
    response.headers.emplace_back("Cache-Control", row->text(0, 1));
    response.headers.emplace_back("ETag", row->text(0, 2));
    response.headers.emplace_back("Accept-Ranges", "bytes");
    // Gives 304 only when the stored ETag is non-empty and If-None-Match equals it exactly. This
    // is decided before the file is touched, and the metadata headers are kept.
    if (!row->text(0, 2).empty() && request.header("if-none-match") == row->text(0, 2)) {
        response.status = 304;
        co_return response;
    }
    // A metadata row whose file is absent is also reported as not found.
    auto size = files_.size(ref->bucket, ref->name);
    if (!size) {
        co_return error_reply(object_not_found());
    }
    auto range = parse_byte_range(request.header("range"), *size);
    if (!range) {
        auto refused = error_reply(range.error());
        refused.headers.emplace_back("Content-Range", "bytes */" + std::to_string(*size));
        co_return refused;
    }
    std::uint64_t first = *range ? (*range)->first : 0;
    // The range 100-199 gives length 100; without a range the whole object is read from offset 0.
    std::uint64_t length = *range ? (*range)->last - first + 1 : *size;
    auto data = files_.read(ref->bucket, ref->name, first, length);
    if (!data) {
        co_return error_reply(data.error());
    }
    if (*range) {
        response.status = 206;
        // For example, "bytes 100-199/1200".
        response.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                           std::to_string((*range)->last) + "/" +
                                                           std::to_string(*size));
    }
    response.body = std::move(*data);
    co_return response;
}

}  // namespace storage
