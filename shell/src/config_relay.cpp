// Fetches the hosted /config.json with libsoup (WebKit's own HTTP library) and relays it.
#include "config_relay.hpp"

#include <libsoup/soup.h>

#include "scheme_handler.hpp"

namespace shell {
namespace {

// Applies to each fetch through the shared session.
constexpr guint kTimeoutSeconds = 10;

// Created once on first use and never freed; C++ makes the static initialisation thread-safe.
SoupSession* session() {
    static SoupSession* shared = [] {
        SoupSession* s = soup_session_new();
        soup_session_set_timeout(s, kTimeoutSeconds);
        return s;
    }();
    return shared;
}

// Holds one reference on each object until on_fetched releases them.
struct Pending {
    WebKitURISchemeRequest* request;
    SoupMessage* message;
};

void on_fetched(GObject* source, GAsyncResult* result, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    GError* error = nullptr;
    // Any HTTP status that comes with a body is relayed with that same status; only a failed
    // transfer takes the error branch.
    GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
    if (body) {
        finish_with_bytes(pending->request, body, "application/json",
                          static_cast<int>(soup_message_get_status(pending->message)));
        g_bytes_unref(body);
    } else {
        g_warning("cannot fetch /config.json from the hosted address: %s", error->message);
        webkit_uri_scheme_request_finish_error(pending->request, error);
        g_error_free(error);
    }
    // Drops the references taken in relay_config, then the record itself.
    g_object_unref(pending->message);
    g_object_unref(pending->request);
    delete pending;
}

}  // namespace

void relay_config(WebKitURISchemeRequest* request, const std::string& app_url) {
    GUri* base = g_uri_parse(app_url.c_str(), G_URI_FLAGS_NONE, nullptr);
    GUri* target =
        base ? g_uri_parse_relative(base, "/config.json", G_URI_FLAGS_NONE, nullptr) : nullptr;
    // An empty scheme when parsing fails, so neither comparison matches and no message is made.
    const char* scheme = target ? g_uri_get_scheme(target) : "";
    SoupMessage* message = nullptr;
    // Only http and https are fetched; a file address ends in the not-found error below.
    if (g_str_equal(scheme, "http") || g_str_equal(scheme, "https")) {
        message = soup_message_new_from_uri("GET", target);
    }
    if (target) {
        g_uri_unref(target);
    }
    if (base) {
        g_uri_unref(base);
    }
    if (!message) {
        GError* error =
            g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND,
                        "no hosted address to take /config.json from: %s", app_url.c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    g_message("config.json is not embedded; relaying it from %s", app_url.c_str());
    // The request is referenced so it stays alive until the async callback, which also takes over
    // the message's reference.
    auto* pending = new Pending{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), message};
    soup_session_send_and_read_async(session(), message, G_PRIORITY_DEFAULT, nullptr, on_fetched,
                                     pending);
}

}  // namespace shell
