// Answers each request on the application-local scheme with a decompressed embedded file,
// logging every miss and the fallback taken.
#include "scheme_handler.hpp"

#include <gio/gio.h>

#include <string>

#include "asset_resolver.hpp"
#include "config.hpp"
#include "config_relay.hpp"

namespace shell {
namespace {

// Each miss is logged with the candidate tried after it. Every miss except the last names the next
// miss. The last names the served asset, or raises a warning when nothing was found. For misses
// {"/docs", "/docs.html"} with "/docs/index.html" served, this logs "/docs" falling back to
// "/docs.html", then "/docs.html" falling back to "/docs/index.html".
void log_fallbacks(const Resolution& resolution) {
    const auto& misses = resolution.misses;
    for (std::size_t i = 0; i < misses.size(); ++i) {
        if (i + 1 < misses.size()) {
            g_message("asset not found: %s; falling back to %s", misses[i].c_str(),
                      misses[i + 1].c_str());
        } else if (resolution.asset) {
            g_message("asset not found: %s; falling back to %s", misses[i].c_str(),
                      std::string(resolution.asset->path).c_str());
        } else {
            g_warning("asset not found: %s; no fallback left", misses[i].c_str());
        }
    }
}

void fail(WebKitURISchemeRequest* request, int code, const char* text) {
    // The error carries a G_IO_ERROR code and is freed here once the request has been finished
    // with it.
    GError* error = g_error_new_literal(G_IO_ERROR, code, text);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

/// What the scheme answers from: the embedded table, and where /config.json comes from.
struct SchemeSource {
    // Not owned: it points at the table passed to register_embedded_scheme, which must outlive the
    // context.
    const AssetTable* table;
    std::string app_url;
};

void serve_asset(WebKitURISchemeRequest* request, const AssetTable& table, const Asset& asset) {
    auto bytes = table.read(asset);
    if (!bytes) {
        g_warning("embedded asset is damaged: %s", std::string(asset.path).c_str());
        fail(request, G_IO_ERROR_FAILED, "damaged asset");
        return;
    }
    // The decompressed bytes move into a heap string, and the GBytes takes over its lifetime. The
    // free function deletes the string when the last reference is dropped, so the body stays valid
    // after this function returns.
    auto* owned = new std::string(std::move(*bytes));
    GBytes* body = g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
        owned);
    finish_with_bytes(request, body, std::string(content_type_for(asset.path)).c_str(), 200);
    // This drops only this function's reference; the memory stream built in finish_with_bytes
    // holds its own.
    g_bytes_unref(body);
}

void handle_request(WebKitURISchemeRequest* request, gpointer user_data) {
    const auto& source = *static_cast<const SchemeSource*>(user_data);
    const char* raw = webkit_uri_scheme_request_get_path(request);
    // A null path is treated as the root "/".
    std::string_view path = raw ? raw : "/";
    // The relay is used only when the table has no "/config.json" of its own, so an embedded copy
    // wins. The comparison uses the normalised path, so spellings such as "/./config.json" also
    // reach the relay.
    if (normalise_path(path) == "/config.json" && !source.table->find("/config.json")) {
        relay_config(request, source.app_url);
        return;
    }
    Resolution resolution = resolve(*source.table, path);
    log_fallbacks(resolution);
    if (!resolution.asset) {
        fail(request, G_IO_ERROR_NOT_FOUND, "not found");
        return;
    }
    serve_asset(request, *source.table, *resolution.asset);
}

}  // namespace

void finish_with_bytes(WebKitURISchemeRequest* request, GBytes* body, const char* content_type,
                       int status) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    webkit_uri_scheme_response_set_content_type(response, content_type);
    webkit_uri_scheme_response_set_status(response, status, nullptr);
    webkit_uri_scheme_request_finish_with_response(request, response);
    // The request has been finished, so this function's references to the response and the stream
    // are released.
    g_object_unref(response);
    g_object_unref(stream);
}

void register_embedded_scheme(WebKitWebContext* context, const AssetTable& table,
                              std::string app_url) {
    std::string scheme(kEmbeddedScheme);
    // The source is heap-allocated and freed by the destroy callback given to the registration, so
    // it lives exactly as long as the scheme stays registered; `app_url` is moved into it.
    auto* source = new SchemeSource{&table, std::move(app_url)};
    webkit_web_context_register_uri_scheme(
        context, scheme.c_str(), handle_request, source,
        [](gpointer p) { delete static_cast<SchemeSource*>(p); });
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace shell
