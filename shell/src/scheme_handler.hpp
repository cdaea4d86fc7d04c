// Serves the embedded web build to WebKit on the application-local scheme.
#pragma once

#include <webkit/webkit.h>

#include <string>

#include "asset_table.hpp"

namespace shell {

/// Registers the scheme on `context`, answering from `table` (which must outlive the context),
/// and marks it secure and CORS-enabled so module scripts and secure-context APIs work. A
/// request for "/config.json" that the table lacks is relayed from `app_url`.
void register_embedded_scheme(WebKitWebContext* context, const AssetTable& table,
                              std::string app_url);

/// Finishes `request` with `body`, its MIME type and HTTP status.
void finish_with_bytes(WebKitURISchemeRequest* request, GBytes* body, const char* content_type,
                       int status);

}  // namespace shell
