// Serves the embedded web build to WebKit on the application-local scheme.
#pragma once

#include <webkit/webkit.h>

#include "asset_table.hpp"

namespace shell {

/// Registers the scheme on `context`, answering from `table` (which must outlive the context),
/// and marks it secure and CORS-enabled so module scripts and secure-context APIs work.
void register_embedded_scheme(WebKitWebContext* context, const AssetTable& table);

}  // namespace shell
