// Validation of bucket ids and object names taken from request paths.
#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"

namespace storage {

/// Longest object name accepted, in bytes.
inline constexpr std::size_t max_object_name_bytes = 1024;

/// A bucket and an object name split from `<bucket>/<name>`, both decoded and validated.
struct ObjectRef {
    std::string bucket;
    std::string name;
};

/// True for 1-100 characters of letters, digits, '-', '_' and '.', not starting with '.'.
bool valid_bucket_id(std::string_view bucket);

/// Checks a decoded object name: non-empty relative segments, no "." or "..", no backslash,
/// no control characters, valid UTF-8, at most max_object_name_bytes. Errc::bad_request if not.
core::Result<std::string> validate_object_name(std::string_view name);

/// Decodes the percent-encoded `<bucket>/<name>` tail of a request path and validates both.
core::Result<ObjectRef> parse_object_ref(std::string_view encoded);

/// Decodes and validates a bucket id alone (list and remove take only the bucket).
core::Result<std::string> parse_bucket(std::string_view encoded);

}  // namespace storage
