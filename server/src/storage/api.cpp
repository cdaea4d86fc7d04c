// Routes /storage/v1 requests by method and path to the upload, download, remove and list flows.
#include "storage/api.hpp"

#include "storage/replies.hpp"

namespace storage {

namespace {

// Every route handled here begins with this prefix; a path without it gets not_found before any
// caller is identified.
constexpr std::string_view object_prefix = "/storage/v1/object/";

// Strips the prefix in place only on a match, so a failed test leaves the path unchanged for the
// next one; for example, "public/b/x.png" with "public/" becomes "b/x.png".
bool take_prefix(std::string_view& path, std::string_view prefix) {
    if (!path.starts_with(prefix)) {
        return false;
    }
    path.remove_prefix(prefix.size());
    return true;
}

}  // namespace

Api::Api(db::Pool& pool, const auth::Keys& keys, const app::Settings& settings)
    : pool_(pool), keys_(keys), settings_(settings), files_(settings.data_dir) {}

boost::asio::awaitable<http::Response> Api::handle(const http::Request& request) {
    std::string_view path = request.path;
    if (!take_prefix(path, object_prefix)) {
        co_return error_reply(core::make_error(core::Errc::not_found, "not_found", "Not found"));
    }
    const std::string& method = request.method;
    const bool read = method == "GET" || method == "HEAD";
    // Public reads are tried before auth::identify, so they need no key; download gets a null
    // caller and uses the public-bucket query.
    if (read && take_prefix(path, "public/")) {
        co_return co_await download(request, nullptr, path);
    }
    auto caller = auth::identify(request, keys_);
    if (!caller) {
        co_return error_reply(caller.error());
    }
    if (read) {
        // The "authenticated/" prefix is optional here: "authenticated/b/n" and "b/n" reach
        // download with the same tail.
        take_prefix(path, "authenticated/");
        co_return co_await download(request, &*caller, path);
    }
    // "list/" is checked before the generic POST branch; otherwise the path would go to upload as
    // the object "list/<bucket>".
    if (method == "POST" && take_prefix(path, "list/")) {
        co_return co_await list(request, *caller, path);
    }
    if (method == "POST" || method == "PUT") {
        // PUT always upserts, while POST upserts only when x-upsert is exactly "true".
        bool upsert = method == "PUT" || request.header("x-upsert").value_or("") == "true";
        co_return co_await upload(request, *caller, path, upsert);
    }
    if (method == "DELETE") {
        // For DELETE the tail is the bucket alone; the object names come from the body.
        co_return co_await remove(request, *caller, path);
    }
    co_return error_reply(
        core::make_error(core::Errc::method_not_allowed, "method_not_allowed", "Method not allowed"));
}

}  // namespace storage
