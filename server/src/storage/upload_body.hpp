// Reads an upload request body: raw bytes with headers, or multipart/form-data from a browser.
#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"
#include "http/message.hpp"

namespace storage {

/// The file bytes and the options that came with them.
struct UploadBody {
    std::string content_type;   // of the file itself
    std::string cache_control;  // "max-age=3600" form
    std::string_view data;      // points into the request body
};

/// Takes the file from `request`: the first file part of a multipart body (with its
/// `cacheControl` field), else the whole body with the content-type and cache-control headers.
core::Result<UploadBody> read_upload_body(const http::Request& request);

/// The boundary parameter of a multipart/form-data content type; empty when not multipart.
std::string multipart_boundary(std::string_view content_type);

}  // namespace storage
