// Answers the embedded copy's /config.json with the hosted deployment's own document, so the
// embedded frontend talks to the same backend as the hosted one.
#pragma once

#include <webkit/webkit.h>

#include <string>

namespace shell {

/// Fetches "/config.json" from the origin of `app_url` (http or https) and finishes `request`
/// with the status and body received; fails the request when it cannot be fetched.
void relay_config(WebKitURISchemeRequest* request, const std::string& app_url);

}  // namespace shell
