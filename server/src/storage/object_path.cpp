// Bucket ids and object names are checked before they reach SQL parameters or the disk.
#include "storage/object_path.hpp"

#include <algorithm>

#include "rest/parse/query_string.hpp"

namespace storage {

namespace {

core::Error invalid_key(std::string message) {
    // Every name problem is a bad_request with the code InvalidKey.
    return core::make_error(core::Errc::bad_request, "InvalidKey", std::move(message));
}

// Path segments decode %XX only; '+' is a literal plus in a path.
core::Result<std::string> decode_path(std::string_view text) {
    std::string out;
    // Decoding never lengthens the text, so the input size is enough to reserve.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Two characters must follow '%': "a%4" and a trailing "%" are refused.
        if (i + 2 >= text.size()) {
            return invalid_key("Invalid percent-encoding in the object path");
        }
        int high = rest::parse::hex_value(text[i + 1]);
        int low = rest::parse::hex_value(text[i + 2]);
        if (high < 0 || low < 0) {
            return invalid_key("Invalid percent-encoding in the object path");
        }
        // "%2F" decodes to '/', which validate_object_name then treats as a separator. "%00"
        // becomes a control character that it refuses.
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

// Matches the C0 controls and DEL.
bool is_control(char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

}  // namespace

bool valid_bucket_id(std::string_view bucket) {
    // A leading '.' is refused, so "." and ".." can never name a bucket folder on disk.
    if (bucket.empty() || bucket.size() > 100 || bucket.front() == '.') {
        return false;
    }
    return std::all_of(bucket.begin(), bucket.end(), [](char c) {
        // The cast to unsigned char keeps bytes above 0x7f valid for std::isalnum.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

core::Result<std::string> validate_object_name(std::string_view name) {
    if (name.empty()) {
        return invalid_key("The object name is empty");
    }
    if (name.size() > max_object_name_bytes) {
        return invalid_key("The object name is too long");
    }
    if (!rest::parse::is_clean_utf8(name) || std::any_of(name.begin(), name.end(), is_control)) {
        return invalid_key("The object name contains invalid characters");
    }
    if (name.find('\\') != std::string_view::npos) {
        return invalid_key("The object name contains invalid characters");
    }
    std::size_t start = 0;
    // Using <= makes a trailing slash produce a final empty segment. "a/", "/a", "a//b" and
    // "a/../b" are all refused; after the last segment start becomes size+1 and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return invalid_key("Invalid object name: " + std::string(name));
        }
        start = end + 1;
    }
    return std::string(name);
}

core::Result<std::string> parse_bucket(std::string_view encoded) {
    // A decoded '/' or '%' is not a bucket character, so valid_bucket_id refuses it.
    auto bucket = decode_path(encoded);
    if (!bucket) {
        return bucket.error();
    }
    if (!valid_bucket_id(*bucket)) {
        return core::make_error(core::Errc::bad_request, "InvalidBucketName",
                                "The bucket name is invalid");
    }
    return bucket;
}

core::Result<ObjectRef> parse_object_ref(std::string_view encoded) {
    // The split happens at the first raw slash before decoding. An encoded "%2F" in the bucket
    // part is refused, while in the name part it becomes a separator.
    std::size_t slash = encoded.find('/');
    if (slash == std::string_view::npos) {
        return invalid_key("The path must name a bucket and an object");
    }
    auto bucket = parse_bucket(encoded.substr(0, slash));
    if (!bucket) {
        return bucket.error();
    }
    auto decoded = decode_path(encoded.substr(slash + 1));
    if (!decoded) {
        return decoded.error();
    }
    auto name = validate_object_name(*decoded);
    if (!name) {
        return name.error();
    }
    return ObjectRef{std::move(*bucket), std::move(*name)};
}

}  // namespace storage
